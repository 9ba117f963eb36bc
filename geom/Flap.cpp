#include "SectionGeometry.h"

#include "Contour.h"
#include "Decimal.h"
#include "GeomDetail.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace Geom {

namespace {

constexpr double MaximumDegrees = 60;

// Segments shorter than this share of a neighbour, near the hinge, are merged (as XFoil does after
// a flap): the spline through a micro segment wiggles.
constexpr double SplinterRatio = 0.2;

// A point of the new outline: the contour at s, turned about the hinge by angle (radians, positive
// turning the trailing edge down).
struct Node
{
    double s = 0;
    double angle = 0;
};

class Hinge
{
public:
    Hinge(const Contour& contour, QPointF at) : m_contour(contour), m_at(at) {}

    QPointF turned(QPointF p, double angle) const
    {
        const QPointF d = p - m_at;
        const double c = std::cos(angle), s = std::sin(angle);
        return m_at + QPointF(d.x() * c + d.y() * s, -d.x() * s + d.y() * c);
    }
    QPointF point(const Node& n) const { return turned(m_contour.at(n.s), n.angle); }
    QPointF at() const { return m_at; }

    // Foot of the normal from the hinge to the surface, starting from s.
    double foot(double s) const
    {
        const double step = 0.01 * m_contour.length();
        for (int iter = 0; iter < 60; ++iter) {
            const QPointF d = m_contour.at(s) - m_at, d1 = m_contour.tangent(s), d2 = m_contour.second(s);
            const double g = QPointF::dotProduct(d, d1);
            const double dg = QPointF::dotProduct(d1, d1) + QPointF::dotProduct(d, d2);
            if (dg <= 0)
                break;
            const double ds = std::clamp(-g / dg, -step, step);
            s += ds;
            if (std::abs(ds) < 1e-14 * m_contour.length())
                break;
        }
        return s;
    }

    // On the compressed side, the fixed point s1 and the flap point s2 that the turn brings onto
    // it: where the surfaces meet. `aft` is the direction of growing s towards the trailing edge.
    bool meeting(double footS, double angle, double aft, double& s1, double& s2) const
    {
        const double r = std::hypot(m_contour.at(footS).x() - m_at.x(), m_contour.at(footS).y() - m_at.y());
        const double start = r * std::sin(std::abs(angle) / 2) + 1e-5 * m_contour.length();
        s1 = footS - aft * start;
        s2 = footS + aft * start;
        const double step = 0.01 * m_contour.length();
        const double c = std::cos(angle), s = std::sin(angle);
        bool found = false;
        for (int iter = 0; iter < 60 && !found; ++iter) {
            const QPointF f = m_contour.at(s1) - turned(m_contour.at(s2), angle);
            if (std::hypot(f.x(), f.y()) < 1e-13) {
                found = true;
                break;
            }
            const QPointF a = m_contour.tangent(s1);
            const QPointF t = m_contour.tangent(s2);
            const QPointF b(-(t.x() * c + t.y() * s), -(-t.x() * s + t.y() * c));
            const double det = a.x() * b.y() - b.x() * a.y();
            if (det == 0)
                return false;
            const double d1 = std::clamp(-(f.x() * b.y() - b.x() * f.y()) / det, -step, step);
            const double d2 = std::clamp(-(a.x() * f.y() - f.x() * a.y()) / det, -step, step);
            s1 += d1;
            s2 += d2;
        }
        if (!found) {
            const QPointF f = m_contour.at(s1) - turned(m_contour.at(s2), angle);
            if (std::hypot(f.x(), f.y()) >= 1e-10)
                return false;
        }
        // With the hinge on this surface both ends are the hinge itself, up to rounding.
        if ((s2 - s1) * aft < 0 && std::abs(s2 - s1) < 1e-9 * m_contour.length())
            s1 = s2 = (s1 + s2) / 2;
        return true;
    }

private:
    const Contour& m_contour;
    QPointF m_at;
};

// Merges the two ends of a segment much shorter than a neighbour into their midpoint, within
// `radius` of the hinge.
void removeSplinters(QVector<QPointF>& points, QPointF hinge, double radius)
{
    const auto length = [&](int i) {
        return std::hypot(points[i + 1].x() - points[i].x(), points[i + 1].y() - points[i].y());
    };
    const auto near = [&](int i) {
        return std::hypot(points[i].x() - hinge.x(), points[i].y() - hinge.y()) < radius;
    };
    bool changed = true;
    while (changed) {
        changed = false;
        for (int i = 1; i + 2 < points.size(); ++i) {
            const double segment = length(i);
            if (segment == 0 || !(near(i) || near(i + 1)))
                continue;
            if (segment < SplinterRatio * length(i - 1) || segment < SplinterRatio * length(i + 1)) {
                points[i] = (points[i] + points[i + 1]) / 2;
                points.remove(i + 1);
                changed = true;
                break;
            }
        }
    }
}

} // namespace

QVector<QPointF> flap(const QVector<QPointF>& loop, double hingeX, double hingeYFraction, double degrees)
{
    if (!(hingeX > 0 && hingeX < 1)) {
        throw GeometryError(QString("Position de la charnière %1 % : doit être comprise entre 0 et 100 % de "
                                    "la corde, bornes exclues")
                                .arg(Decimal::brief(hingeX * 100)));
    }
    if (!(hingeYFraction >= 0 && hingeYFraction <= 1)) {
        throw GeometryError(QString("Hauteur de la charnière %1 % : doit être comprise entre 0 (intrados) et "
                                    "100 % (extrados) de l'épaisseur")
                                .arg(Decimal::brief(hingeYFraction * 100)));
    }
    if (!(std::abs(degrees) <= MaximumDegrees)) {
        throw GeometryError(QString("Braquage %1° : doit être compris entre %2 et %3°")
                                .arg(Decimal::brief(degrees), Decimal::brief(-MaximumDegrees), Decimal::brief(MaximumDegrees)));
    }
    const QVector<QPointF> points = detail::prepare(loop);
    if (degrees == 0)
        return points;
    const Contour contour(points);
    const double upperS = contour.paramAtX(hingeX, Side::Upper);
    const double lowerS = contour.paramAtX(hingeX, Side::Lower);
    const double yUpper = contour.at(upperS).y(), yLower = contour.at(lowerS).y();
    const Hinge hinge(contour, {hingeX, yLower + hingeYFraction * (yUpper - yLower)});
    const double angle = degrees * std::numbers::pi / 180;
    const bool down = angle > 0;

    // Each surface breaks between a fixed parameter and a moving one; on the stretched side they
    // are the same point, the foot of the normal from the hinge.
    const double upperFoot = hinge.foot(upperS), lowerFoot = hinge.foot(lowerS);
    double upperFixed = upperFoot, upperMoving = upperFoot;
    double lowerFixed = lowerFoot, lowerMoving = lowerFoot;
    const bool met = down ? hinge.meeting(lowerFoot, angle, +1, lowerFixed, lowerMoving)
                          : hinge.meeting(upperFoot, angle, -1, upperFixed, upperMoving);
    const double le = contour.leadingEdge();
    const bool ordered = upperMoving <= upperFixed && upperFixed < le && le < lowerFixed &&
                         lowerFixed <= lowerMoving && upperMoving > 0 && lowerMoving < contour.length();
    if (!met || !ordered) {
        throw GeometryError(
            QString("Braquage %1° : le volet ne se raccorde pas au profil avec cette charnière")
                .arg(Decimal::brief(degrees)));
    }

    const int n = contour.size();
    const double spacing = contour.length() / (n - 1);
    const auto arc = [&](double foot, bool flapFirst) {
        // The opening on the stretched side, filled by an arc round the hinge from the foot of the
        // normal to its turned image. Where the arc is short its ends fall closer together than
        // their neighbours and the splinter check below merges them.
        QVector<Node> nodes;
        const QPointF p = contour.at(foot);
        const double r = std::hypot(p.x() - hinge.at().x(), p.y() - hinge.at().y());
        const int steps = int(1.5 * r * std::abs(angle) / spacing + 1);
        for (int k = 0; k <= steps; ++k)
            nodes.append({foot, angle * k / steps});
        if (flapFirst)
            std::reverse(nodes.begin(), nodes.end());
        return nodes;
    };
    // On the compressed side: the corner, with a point a third of the way to each neighbour (or
    // the neighbour moved there when it is already that close) so the spline keeps the corner
    // tight. fixedFirst: the fixed side comes before the flap in the loop (lower surface).
    const auto corner = [&](QVector<Node>& fixed, QVector<Node>& moving, double fixedS, double movingS,
                            bool fixedFirst) {
        const auto third = [&](Node& next, const Node& after, double breakS, double angleOf) {
            const double close = breakS + (after.s - breakS) / 3;
            if (std::abs(next.s - breakS) < std::abs(close - breakS)) {
                next = {close, angleOf};
                return std::optional<Node>();
            }
            return std::optional<Node>(Node{breakS + (next.s - breakS) / 3, angleOf});
        };
        const int m = int(moving.size());
        const std::optional<Node> fixedNode = fixedFirst
                                                  ? third(fixed.last(), fixed[fixed.size() - 2], fixedS, 0)
                                                  : third(fixed.first(), fixed[1], fixedS, 0);
        const std::optional<Node> movingNode =
            fixedFirst ? third(moving.first(), moving[std::min(1, m - 1)], movingS, angle)
                       : third(moving.last(), moving[std::max(m - 2, 0)], movingS, angle);
        QVector<Node> middle;
        if (fixedNode)
            middle.append(*fixedNode);
        middle.append({fixedS, 0});
        if (movingNode)
            middle.append(*movingNode);
        if (!fixedFirst)
            std::reverse(middle.begin(), middle.end());
        return middle;
    };

    QVector<Node> upperFlap, fixed, lowerFlap;
    for (int i = 0; i < n; ++i) {
        const double s = contour.knot(i);
        if (s < upperMoving)
            upperFlap.append({s, angle});
        else if (s > upperFixed && s < lowerFixed)
            fixed.append({s, 0});
        else if (s > lowerMoving)
            lowerFlap.append({s, angle});
    }
    if (upperFlap.isEmpty() || fixed.size() < 2 || lowerFlap.isEmpty())
        throw GeometryError(
            QString("Braquage %1° : le volet ne se raccorde pas au profil avec cette charnière")
                .arg(Decimal::brief(degrees)));
    QVector<Node> upperJoin =
        down ? arc(upperFoot, true) : corner(fixed, upperFlap, upperFixed, upperMoving, false);
    QVector<Node> lowerJoin =
        down ? corner(fixed, lowerFlap, lowerFixed, lowerMoving, true) : arc(lowerFoot, false);

    QVector<QPointF> out;
    for (const QVector<Node>* piece : {&upperFlap, &upperJoin, &fixed, &lowerJoin, &lowerFlap}) {
        for (const Node& node : *piece)
            out.append(hinge.point(node));
    }
    const double reach = std::max(std::abs(yUpper - yLower), 3 * spacing);
    removeSplinters(out, hinge.at(), reach);
    return out;
}

} // namespace Geom
