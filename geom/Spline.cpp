/*
 * Splits the knots into runs wherever the parameter repeats and solves each run for the slope at
 * every knot. Each evaluation then finds its interval with interval(), builds that interval's
 * Hermite cubic with piece(), and returns the value, slope or second derivative of that cubic.
 * Slopes in m_d are fixed once the constructor has solved every run.
 */
#include "Spline.h"

#include <algorithm>

namespace Geom {

Spline::Spline(std::vector<double> t, std::vector<double> v) : m_t(std::move(t)), m_v(std::move(v))
{
    const int n = int(m_t.size());
    m_d.assign(n, 0.0);
    int first = 0;
    // A run ends at a repeated parameter or at the end. For t = {0, 1, 1, 2} this gives runs 0–1
    // and 2–3, each solved alone, so the slope may change at the doubled knot.
    for (int i = 1; i <= n; ++i) {
        if (i == n || m_t[i] == m_t[i - 1]) {
            solveRun(first, i - 1);
            first = i;
        }
    }
}

void Spline::solveRun(int first, int last)
{
    const int n = last - first + 1;
    // One knot keeps slope 0, and two knots share the slope of the chord between them.
    if (n < 2)
        return;
    const double* t = m_t.data() + first;
    const double* v = m_v.data() + first;
    double* d = m_d.data() + first;
    if (n == 2) {
        d[0] = d[1] = (v[1] - v[0]) / (t[1] - t[0]);
        return;
    }
    // Tridiagonal system on the knot slopes: b (below), a (diagonal), c (above), d (right side).
    std::vector<double> a(n), b(n), c(n);
    for (int i = 1; i < n - 1; ++i) {
        const double hm = t[i] - t[i - 1], hp = t[i + 1] - t[i];
        b[i] = hp;
        a[i] = 2 * (hm + hp);
        c[i] = hm;
        d[i] = 3 * ((v[i + 1] - v[i]) * hm / hp + (v[i] - v[i - 1]) * hp / hm);
    }
    // Zero third derivative: the end intervals are parabolas.
    a[0] = 1;
    c[0] = 1;
    // This row reads d0 + d1 = 2 (v1 − v0) / h, which holds when the first piece is a parabola.
    // The last row mirrors it.
    d[0] = 2 * (v[1] - v[0]) / (t[1] - t[0]);
    b[n - 1] = 1;
    a[n - 1] = 1;
    d[n - 1] = 2 * (v[n - 1] - v[n - 2]) / (t[n - 1] - t[n - 2]);
    // Thomas elimination with no pivoting: d starts as the right side and ends as the slopes. Each
    // inner row's diagonal 2(hm + hp) is twice the sum of its off-diagonals.
    for (int k = 1; k < n; ++k) {
        c[k - 1] /= a[k - 1];
        d[k - 1] /= a[k - 1];
        a[k] -= b[k] * c[k - 1];
        d[k] -= b[k] * d[k - 1];
    }
    d[n - 1] /= a[n - 1];
    for (int k = n - 2; k >= 0; --k)
        d[k] -= c[k] * d[k + 1];
}

int Spline::interval(double t) const
{
    const int n = int(m_t.size());
    // This is the last knot not after t. The clamp sends t before the first knot to interval 0,
    // and t at or past the last knot to n − 2.
    int i = int(std::upper_bound(m_t.begin(), m_t.end(), t) - m_t.begin()) - 1;
    i = std::clamp(i, 0, n - 2);
    // Only an end reached by extrapolation can be a doubled knot: use the interval next to it.
    if (m_t[i + 1] == m_t[i] && n > 2)
        i = i == 0 ? 1 : i - 1;
    return i;
}

Spline::Piece Spline::piece(double t) const
{
    const int i = interval(t);
    const double h = m_t[i + 1] - m_t[i];
    const double u = (t - m_t[i]) / h;
    const double c1 = h * m_d[i] - m_v[i + 1] + m_v[i];
    const double c2 = h * m_d[i + 1] - m_v[i + 1] + m_v[i];
    return {i, h, u, c1, c2};
}

double Spline::value(double t) const
{
    if (m_t.size() < 2)
        return m_v.empty() ? 0.0 : m_v.front();
    const auto [i, h, u, c1, c2] = piece(t);
    // At u = 0 this gives v_i, and at u = 1 it gives v_i+1.
    return u * m_v[i + 1] + (1 - u) * m_v[i] + (u - u * u) * ((1 - u) * c1 - u * c2);
}

double Spline::slope(double t) const
{
    if (m_t.size() < 2)
        return 0;
    const auto [i, h, u, c1, c2] = piece(t);
    // At u = 0 this is (v_i+1 − v_i + c1) / h, which is d_i, so each piece meets its knot slopes.
    return (m_v[i + 1] - m_v[i] + (1 - 4 * u + 3 * u * u) * c1 + u * (3 * u - 2) * c2) / h;
}

double Spline::second(double t) const
{
    if (m_t.size() < 2)
        return 0;
    const auto [i, h, u, c1, c2] = piece(t);
    return ((6 * u - 4) * c1 + (6 * u - 2) * c2) / (h * h);
}

} // namespace Geom
