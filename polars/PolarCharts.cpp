/*
 * Turns polars into chart curves, a rich-text legend and CSV text for the polar window. Curve
 * colours cycle through eight fixed ones, and shade derives lighter-to-darker variants of one
 * colour for curves that go with it. draw rebuilds a chart's series on every call but keeps its
 * two value axes, fitting them to the points or to a given x range. usefulDragRange gives that
 * range for Cz(Cx). csv flattens polars into one line per point under a fixed header.
 */
#include "PolarCharts.h"

#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>

namespace PolarCharts {

namespace {

// Axis ends on round values a little beyond the data.
void fitAxis(QValueAxis* axis, double low, double high)
{
    // Catches equal or reversed ends: 0.5..0.5 becomes -0.5..1.5 before the margin, so the axis
    // always has a span.
    if (!(high > low)) {
        low -= 1;
        high += 1;
    }
    // Five per cent of the span on each side: 0..10 is set as -0.5..10.5, then applyNiceNumbers
    // moves the ends and ticks to round values.
    const double margin = (high - low) * 0.05;
    axis->setRange(low - margin, high + margin);
    axis->applyNiceNumbers();
}

QString number(double v)
{
    // Up to eight significant digits; 'g' switches to exponent form for very large or very small
    // values.
    return QString::number(v, 'g', 8);
}

} // namespace

QColor colour(int index)
{
    static const QColor colours[] = {QColor(0, 90, 170),  QColor(220, 110, 0), QColor(0, 140, 60),
                                     QColor(150, 40, 160), QColor(0, 160, 170), QColor(120, 80, 30),
                                     QColor(220, 40, 120), QColor(90, 90, 90)};
    // The index wraps modulo eight: index 10 gives the third colour.
    return colours[index % int(std::size(colours))];
}

QColor shade(const QColor& colour, int index, int count)
{
    // From lighter to darker: far enough from the colour to be told apart, near enough to be seen
    // as its.
    const double t = count > 1 ? -0.55 + 1.0 * index / (count - 1) : -0.5;
    // Negative t mixes toward white (1.0) and positive t toward black (0.0), with |t| as the
    // share. For count 3, t is -0.55, -0.05 and 0.45: 55% toward white, nearly the colour itself,
    // then 45% toward black. A lone shade uses -0.5.
    const double toward = t < 0 ? 1.0 : 0.0;
    // Each channel moves to c + (toward − c)·|t|, clamped to 0..1: red 0.5 at t = -0.2 becomes 0.5
    // + 0.5·0.2 = 0.6.
    const auto mix = [&](double c) { return std::clamp(c + (toward - c) * std::abs(t), 0.0, 1.0); };
    return QColor::fromRgbF(float(mix(colour.redF())), float(mix(colour.greenF())), float(mix(colour.blueF())));
}

QString legend(const QList<Curve>& curves)
{
    QStringList items;
    // The label is HTML-escaped and its spaces made non-breaking, so an item never wraps inside
    // itself, only at the wider gaps between items.
    for (const Curve& c : curves)
        items.append(QStringLiteral("<span style=\"color:%1\">%2</span>&nbsp;%3")
                         .arg(c.colour.name(), c.dashed ? QStringLiteral("╍╍") : QStringLiteral("■"),
                              c.label.toHtmlEscaped().replace(QLatin1Char(' '), QStringLiteral("&nbsp;"))));
    return items.join(QStringLiteral(" &nbsp; "));
}

void draw(QChartView* view, const QList<Curve>& curves, const QString& xTitle, const QString& yTitle,
          std::optional<std::pair<double, double>> xRange)
{
    QChart* chart = view->chart();
    // The series are rebuilt from nothing on each call; removeAllSeries also deletes the old ones.
    chart->removeAllSeries();
    // The axes are made once and kept: an axis taken off a chart and deleted leaves its labels
    // drawn on it.
    const auto axis = [chart](Qt::Orientation orientation, Qt::Alignment alignment, const QString& title) {
        const QList<QAbstractAxis*> made = chart->axes(orientation);
        // The first axis of that orientation is reused if it is a QValueAxis; otherwise a new one
        // is made with labels to three significant digits.
        auto* a = made.isEmpty() ? nullptr : qobject_cast<QValueAxis*>(made.first());
        if (!a) {
            a = new QValueAxis;
            a->setLabelFormat(QStringLiteral("%.3g"));
            chart->addAxis(a, alignment);
        }
        a->setTitleText(title);
        return a;
    };
    QValueAxis* x = axis(Qt::Horizontal, Qt::AlignBottom, xTitle);
    QValueAxis* y = axis(Qt::Vertical, Qt::AlignLeft, yTitle);
    // Bounds of the points that count; the flag first lets the first such point set all four.
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    bool first = true;
    for (const Curve& c : curves) {
        auto* line = new QLineSeries;
        line->setName(c.label);
        // A dashed curve stays behind the others: without its points' markers.
        line->setPointsVisible(!c.dashed);
        QPen pen(c.colour);
        pen.setWidthF(1.6);
        if (c.dashed)
            pen.setStyle(Qt::DashLine);
        line->setPen(pen);
        for (const QPointF& q : c.points) {
            line->append(q);
            // Only the points within the x range asked for set the y range.
            if (xRange && (q.x() < xRange->first || q.x() > xRange->second))
                continue;
            xmin = first ? q.x() : std::min(xmin, q.x());
            xmax = first ? q.x() : std::max(xmax, q.x());
            ymin = first ? q.y() : std::min(ymin, q.y());
            ymax = first ? q.y() : std::max(ymax, q.y());
            first = false;
        }
        chart->addSeries(line);
        line->attachAxis(x);
        line->attachAxis(y);
        // The mark is a separate red scatter series of a single point, on the same axes as its
        // curve.
        if (c.mark) {
            auto* dot = new QScatterSeries;
            dot->setMarkerSize(9);
            dot->setColor(QColor(200, 0, 0));
            dot->setBorderColor(QColor(200, 0, 0));
            dot->append(*c.mark);
            chart->addSeries(dot);
            dot->attachAxis(x);
            dot->attachAxis(y);
        }
    }
    // With no point counted, all four bounds stay 0 and fitAxis widens them to -1..1 before the
    // margin.
    if (xRange)
        fitAxis(x, xRange->first, xRange->second);
    else
        fitAxis(x, xmin, xmax);
    fitAxis(y, ymin, ymax);
    chart->legend()->hide();
}

// For each non-empty polar, low is its smallest Cx and high its largest Cx among the points at or
// below the angle of its largest Cz, capped at 4·low. Polars then combine by min and max. E.g.
// smallest Cx 0.01 and pre-stall largest 0.06 give 0.01..0.04. With no points at all the result is
// 0..0.
std::pair<double, double> usefulDragRange(const QList<QList<PolarStore::Point>>& polars)
{
    double low = 0, high = 0;
    bool any = false;
    for (const QList<PolarStore::Point>& points : polars) {
        if (points.isEmpty())
            continue;
        const auto top = std::max_element(points.begin(), points.end(),
                                          [](const PolarStore::Point& a, const PolarStore::Point& b) { return a.cz < b.cz; });
        double polarLow = points.first().cx;
        for (const PolarStore::Point& p : points)
            polarLow = std::min(polarLow, p.cx);
        double polarHigh = polarLow;
        for (const PolarStore::Point& p : points)
            if (p.alpha <= top->alpha)
                polarHigh = std::max(polarHigh, p.cx);
        polarHigh = std::min(polarHigh, 4 * polarLow);
        low = any ? std::min(low, polarLow) : polarLow;
        high = any ? std::max(high, polarHigh) : polarHigh;
        any = true;
    }
    return {low, high};
}

QByteArray csv(const QList<PolarStore::StoredPolar>& polars)
{
    QByteArray out = "profil,Re,Ncrit,Mach,alpha,Cz,Cx,Cdp,Cm,XtrHaut,XtrBas\n";
    for (const PolarStore::StoredPolar& polar : polars) {
        QString name = polar.name;
        // A name holding a comma or a quote is quoted with its inner quotes doubled: a"b becomes
        // "a""b".
        if (name.contains(QLatin1Char(',')) || name.contains(QLatin1Char('"')))
            name = QLatin1Char('"') + name.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
        // A Reynolds number of 0 or below leaves the field empty, but the column stays, so every
        // line has eleven fields in the header's order.
        const QString reynolds = polar.reynolds > 0 ? number(polar.reynolds) : QString();
        for (const PolarStore::Point& p : polar.points) {
            const QStringList fields = {name,           reynolds,         number(polar.ncrit), number(polar.mach),
                                        number(p.alpha), number(p.cz),     number(p.cx),        number(p.cdp),
                                        number(p.cm),    number(p.xtrTop), number(p.xtrBottom)};
            out += fields.join(QLatin1Char(',')).toUtf8() + '\n';
        }
    }
    return out;
}

} // namespace PolarCharts
