/*
 * Fits a parametric spline through a profile's points, using the running straight-line distance
 * between points as the parameter. It then finds the leading edge as the point where the distance
 * from the trailing edge is greatest, and tabulates the true arc length of each interval. The
 * order in the constructor matters: the splines come first because findLeadingEdge and arcWithin
 * evaluate them. paramAtX and yAt invert x on one side of the leading edge. arcLength and
 * paramAtArcLength convert between the parameter and arc length.
 */
#include "Contour.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Geom {

namespace {

// Root of f on [lo, hi] where f changes sign: Newton steps kept inside the bracket, else bisection.
template <typename F, typename D> double solveBracketed(F f, D df, double lo, double hi, double tolerance)
{
    double flo = f(lo);
    double fhi = f(hi);
    if (flo == 0)
        return lo;
    if (fhi == 0)
        return hi;
    // The first guess is the secant point between the bracket's ends.
    double s = lo + (hi - lo) * flo / (flo - fhi);
    for (int iter = 0; iter < 100; ++iter) {
        const double fs = f(s);
        if (fs == 0)
            return s;
        // The bracket end whose sign matches the new value moves to s, so the root stays
        // bracketed.
        if ((fs < 0) == (flo < 0)) {
            lo = s;
            flo = fs;
        } else {
            hi = s;
        }
        if (std::abs(hi - lo) < tolerance)
            break;
        const double d = df(s);
        // A zero derivative yields lo, which fails the strict inside test below and so falls back
        // to bisection.
        double next = d != 0 ? s - fs / d : lo;
        if (!(next > std::min(lo, hi) && next < std::max(lo, hi)))
            next = (lo + hi) / 2;
        if (std::abs(next - s) < tolerance / 4)
            return next;
        s = next;
    }
    // After 100 steps, or once the bracket is narrower than the tolerance, its midpoint is
    // returned.
    return (lo + hi) / 2;
}

// Gauss-Legendre nodes and weights on [-1, 1].
constexpr std::array<double, 5> GaussX{0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640,
                                       0.9061798459386640};
// Five points integrate polynomials up to degree 9 exactly; the weights sum to 2, the length of
// [-1, 1].
constexpr std::array<double, 5> GaussW{0.5688888888888889, 0.4786286704993665, 0.4786286704993665,
                                       0.2369268850561891, 0.2369268850561891};

} // namespace

Contour::Contour(const QVector<QPointF>& points) : m_points(points)
{
    const int n = int(points.size());
    // Repeated points get equal parameters, so their interval has zero length.
    m_s.assign(n, 0.0);
    std::vector<double> x(n), y(n);
    for (int i = 0; i < n; ++i) {
        x[i] = points[i].x();
        y[i] = points[i].y();
        if (i > 0)
            m_s[i] = m_s[i - 1] + std::hypot(x[i] - x[i - 1], y[i] - y[i - 1]);
    }
    m_x = Spline(m_s, x);
    m_y = Spline(m_s, y);
    m_le = findLeadingEdge();
    m_arc.assign(n, 0.0);
    for (int i = 1; i < n; ++i)
        m_arc[i] = m_arc[i - 1] + arcWithin(i - 1, m_s[i - 1], m_s[i]);
}

double Contour::findLeadingEdge() const
{
    const int n = size();
    const QPointF te = trailingEdge();
    // First guess: where the distance from the trailing edge stops growing.
    int i = 2;
    for (; i < n - 2; ++i) {
        const QPointF toTe = m_points[i] - te;
        const QPointF step = m_points[i + 1] - m_points[i];
        // A negative dot product means the next step heads back toward the trailing edge. The scan
        // starts at 2 so that i - 1 below is valid.
        if (QPointF::dotProduct(toTe, step) < 0)
            break;
    }
    i = std::min(i, n - 1);
    // Two equal parameters mean a doubled point, which is taken as the leading edge.
    if (m_s[i] == m_s[i - 1])
        return m_s[i]; // a sharp (doubled) leading edge
    double s = m_s[i];
    const double tolerance = length() * 1e-13;
    for (int iter = 0; iter < 60; ++iter) {
        const QPointF chord = at(s) - te;
        const QPointF d1 = tangent(s), d2 = second(s);
        const double res = QPointF::dotProduct(chord, d1);
        // Newton's method on g(s) = (P(s) - te)·P'(s), which is zero where the distance from the
        // trailing edge is stationary; this is g'(s).
        const double slope = QPointF::dotProduct(d1, d1) + QPointF::dotProduct(chord, d2);
        if (slope == 0)
            break;
        // The step is capped at 2% of |chord.x + chord.y| so it cannot jump to another stationary
        // point: a chord of (200, 5) allows 4.1 per step.
        const double limit = 0.02 * std::abs(chord.x() + chord.y());
        const double ds = std::clamp(-res / slope, -limit, limit);
        s += ds;
        if (std::abs(ds) < tolerance)
            return s;
    }
    // No convergence: the point of the loop farthest from the trailing edge.
    int far = 0;
    // Squared distances are compared, and a tie keeps the earlier point.
    for (int k = 1; k < n; ++k) {
        if (QPointF::dotProduct(m_points[k] - te, m_points[k] - te) >
            QPointF::dotProduct(m_points[far] - te, m_points[far] - te))
            far = k;
    }
    return m_s[far];
}

double Contour::paramAtX(double x, Side side) const
{
    // Candidate parameters from the leading edge outwards to the side's end.
    std::vector<double> params{m_le};
    // The upper side's parameters are taken below m_le in descending order and the lower side's
    // above it in ascending order, so both lists run from the leading edge outwards.
    if (side == Side::Upper) {
        for (int i = size() - 1; i >= 0; --i) {
            if (m_s[i] < m_le)
                params.push_back(m_s[i]);
        }
    } else {
        for (int i = 0; i < size(); ++i) {
            if (m_s[i] > m_le)
                params.push_back(m_s[i]);
        }
    }
    const auto f = [&](double s) { return m_x.value(s) - x; };
    // An x at or ahead of the leading edge's x returns the leading edge itself.
    if (f(m_le) >= 0)
        return m_le;
    for (size_t k = 1; k < params.size(); ++k) {
        if (params[k] == params[k - 1])
            continue;
        // The first interval where the spline's x reaches x brackets the root.
        if (f(params[k]) >= 0) {
            return solveBracketed(
                f, [&](double s) { return m_x.slope(s); }, params[k - 1], params[k], length() * 1e-15);
        }
    }
    // An x beyond every point on that side gives the side's end.
    return params.back();
}

double Contour::yAt(double x, Side side) const
{
    const double end = side == Side::Upper ? m_s.front() : m_s.back();
    const QPointF p = at(end);
    // Past the side's end point, y is extended along the end tangent; a vertical tangent keeps the
    // end's y.
    if (x > p.x()) {
        const QPointF d = tangent(end);
        return std::abs(d.x()) > 1e-12 ? p.y() + (x - p.x()) * d.y() / d.x() : p.y();
    }
    return m_y.value(paramAtX(x, side));
}

double Contour::arcWithin(int interval, double from, double to) const
{
    // A doubled point or an empty range adds no arc.
    if (m_s[interval + 1] == m_s[interval] || from == to)
        return 0;
    const double mid = (from + to) / 2, half = (to - from) / 2;
    double sum = 0;
    for (size_t k = 0; k < GaussX.size(); ++k) {
        const QPointF d = tangent(mid + half * GaussX[k]);
        sum += GaussW[k] * std::hypot(d.x(), d.y());
    }
    // half scales [-1, 1] onto [from, to].
    return sum * half;
}

double Contour::arcLength(double s) const
{
    const int n = size();
    if (s <= m_s.front())
        return 0;
    if (s >= m_s.back())
        return m_arc.back();
    // This is the interval holding s; the clamp keeps i + 1 a valid index.
    const int i = std::clamp(int(std::upper_bound(m_s.begin(), m_s.end(), s) - m_s.begin()) - 1, 0, n - 2);
    return m_arc[i] + arcWithin(i, m_s[i], s);
}

double Contour::paramAtArcLength(double a) const
{
    const int n = size();
    if (a <= 0)
        return m_s.front();
    if (a >= m_arc.back())
        return m_s.back();
    const int i =
        std::clamp(int(std::upper_bound(m_arc.begin(), m_arc.end(), a) - m_arc.begin()) - 1, 0, n - 2);
    // g grows with s at the curve's speed |P'|, given as its derivative, so the root inside
    // interval i is unique.
    const auto g = [&](double s) { return m_arc[i] + arcWithin(i, m_s[i], s) - a; };
    const auto dg = [&](double s) {
        const QPointF d = tangent(s);
        return std::hypot(d.x(), d.y());
    };
    return solveBracketed(g, dg, m_s[i], m_s[i + 1], length() * 1e-15);
}

} // namespace Geom
