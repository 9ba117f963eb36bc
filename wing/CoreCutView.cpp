/*
 * Draws a hot-wire foam cut to one common scale. setCut stores the optional cut and the four axis
 * letters, then asks for a repaint. paintEvent fits the block and the tower and face paths into
 * one uniform scale with the vertical axis flipped. It then paints, in order, the block fill, the
 * dashed tower paths, the thin sections, the thicker kerf paths, a dot at each face's leading
 * edge, a legend row along the top, and a scale bar. With no cut, or axes that are not exactly
 * four characters, only the black background is painted.
 */
#include "CoreCutView.h"

#include "Decimal.h"
#include "PointPaths.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr double Margin = 12;
constexpr double LegendRoom = 20;

const QColor Background(0, 0, 0);
const QColor BlockFill(60, 55, 30);
const QColor Text(220, 220, 220);
const QColor RootColour(90, 170, 255);
const QColor TipColour(255, 120, 90);
const QColor FirstTowerColour(110, 220, 110);
const QColor SecondTowerColour(220, 120, 230);

// A bar of a round length about a sixth of the width, in the lower right corner.
void paintScaleBar(QPainter& painter, const QRectF& area, double pixelsPerMm)
{
    // The bar's length in mm is a sixth of the width over the scale, before rounding: for example,
    // 600 px wide at 2 px/mm gives 50 mm.
    const double length = PointPaths::roundLength(area.width() / 6 / pixelsPerMm);
    const QPointF end(area.right() - Margin, area.bottom() - Margin);
    const QPointF start = end - QPointF(length * pixelsPerMm, 0);
    painter.setPen(QPen(Text, 1));
    painter.drawLine(start, end);
    painter.drawLine(start, start - QPointF(0, 4));
    painter.drawLine(end, end - QPointF(0, 4));
    const QString label = Decimal::significant(length, 6) + QStringLiteral(" mm");
    // The text box reaches 60 px left of the bar's start and is right-aligned to its end. Its
    // bottom sits 4 px above the bar, level with the tops of the ticks.
    painter.drawText(QRectF(start.x() - 60, end.y() - 20, end.x() - start.x() + 60, 16),
                     Qt::AlignRight | Qt::AlignBottom, label);
}

} // namespace

CoreCutView::CoreCutView(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(280, 160);
}

void CoreCutView::setCut(const std::optional<Foam::CoreCut>& cut, const QString& axes)
{
    m_cut = cut;
    m_axes = axes;
    update();
}

void CoreCutView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Background);
    // The legend below reads m_axes[0] to m_axes[3], so anything other than four letters draws
    // nothing at all.
    if (!m_cut || m_axes.size() != 4)
        return;
    const Foam::CoreCut& cut = *m_cut;
    painter.setRenderHint(QPainter::Antialiasing);

    // One scale for both directions, the whole of the towers' paths and the block in view.
    QRectF bounds = cut.block;
    // Bounds start from the block and grow by each tower and kerf path. The two sections are not
    // added to them.
    for (const QVector<QPointF>* points : {&cut.firstTower, &cut.secondTower, &cut.root.path, &cut.tip.path})
        bounds = PointPaths::boundsWith(*points, bounds);
    // LegendRoom is kept at the top for the legend and at the bottom for the scale bar.
    const QRectF area = QRectF(rect()).adjusted(Margin, Margin + LegendRoom, -Margin, -Margin - LegendRoom);
    // The smaller ratio makes both directions fit. For example, an area of 500×200 px and bounds
    // of 1000×200 mm give 0.5 and 1.0, so the scale is 0.5 px/mm.
    const double scale = std::min(area.width() / bounds.width(), area.height() / bounds.height());
    // Points are moved so the bounds' centre is at the origin, scaled with y negated so vertical
    // axes grow upwards, then moved to the area's centre. QTransform applies the last call first.
    QTransform t;
    t.translate(area.center().x(), area.center().y());
    t.scale(scale, -scale);
    t.translate(-bounds.center().x(), -bounds.center().y());

    // mapRect returns the bounding rectangle of the flipped block, so the fill stays a proper
    // rectangle.
    painter.fillRect(t.mapRect(cut.block), BlockFill);
    // The points are mapped through t by the polyline and the painter keeps no transform, so pen
    // widths are in pixels.
    const auto stroke = [&](const QVector<QPointF>& points, const QColor& colour, Qt::PenStyle style, double width) {
        QPen pen(colour, width, style);
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(PointPaths::polyline(points, t));
    };
    stroke(cut.firstTower, FirstTowerColour, Qt::DashLine, 1);
    stroke(cut.secondTower, SecondTowerColour, Qt::DashLine, 1);
    // The section thin and its kerf path over it: the gap between them is half the kerf.
    stroke(cut.root.section, RootColour.darker(160), Qt::SolidLine, 1);
    stroke(cut.tip.section, TipColour.darker(160), Qt::SolidLine, 1);
    stroke(cut.root.path, RootColour, Qt::SolidLine, 1.5);
    stroke(cut.tip.path, TipColour, Qt::SolidLine, 1.5);
    // Where both faces reach the leading edge, on the same line of the program.
    for (const Foam::FaceCut* face : {&cut.root, &cut.tip}) {
        painter.setPen(QPen(Text, 1));
        painter.setBrush(Text);
        // Both faces use the one leadingEdgeIndex, so each face's path needs more than that many
        // points.
        painter.drawEllipse(t.map(face->path[cut.leadingEdgeIndex]), 2.5, 2.5);
    }

    const QString first = QString(m_axes[0]) + QLatin1Char(' ') + m_axes[1];
    const QString second = QString(m_axes[2]) + QLatin1Char(' ') + m_axes[3];
    // The block's colour is lightened here because its darker fill would hardly show as a 2 px
    // legend line.
    const QList<std::pair<QColor, QString>> legend{
        {RootColour, QStringLiteral("Emplanture")},
        {TipColour, QStringLiteral("Saillant")},
        {FirstTowerColour, QStringLiteral("Tour %1").arg(first)},
        {SecondTowerColour, QStringLiteral("Tour %1").arg(second)},
        {BlockFill.lighter(200), QStringLiteral("Bloc")}};
    double x = Margin;
    const QFontMetricsF metrics(painter.font());
    for (const auto& [colour, label] : legend) {
        painter.setPen(QPen(colour, 2));
        painter.drawLine(QPointF(x, Margin + 8), QPointF(x + 18, Margin + 8));
        painter.setPen(Text);
        painter.drawText(QPointF(x + 22, Margin + 12), label);
        // Each entry takes an 18 px line, a 4 px gap, the text and 14 px before the next entry.
        x += 22 + metrics.horizontalAdvance(label) + 14;
    }
    // The bar is placed in the whole widget's corner, but its length uses the drawing's pixels per
    // mm.
    paintScaleBar(painter, QRectF(rect()), scale);
}
