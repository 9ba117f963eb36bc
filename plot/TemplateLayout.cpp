/*
 * Lays a rib template out in millimetres and draws it on sheets of paper. The constructor checks
 * the chord and the points, converts the closed outline with place(), measures everything that
 * gets drawn, and then decides between one centred sheet and a grid of PageTiles. The drawing
 * steps are written once in drawTemplate, which takes a point-mapping function. drawWhole passes
 * the identity map. drawPage passes onPage for the chosen page, and that is either a fixed shift
 * onto one sheet or the tiles' mapping. The constructor must fill m_outline and m_base before
 * itemsExtent and namePlace are called, because both of them read those members.
 */
#include "TemplateLayout.h"

#include "Colours.h"
#include "Conversions.h"
#include "OutlineRuns.h"
#include "TemplateCanvas.h"

#include <QPainter>
#include <QPolygonF>
#include <cmath>

namespace {

using Layer = TemplateCanvas::Layer;
using Pen = TemplateCanvas::Pen;

// Ticks reach this far above and below m_base, so each graduation mark is 40 mm long in all.
constexpr double TickMm = 20;      // each half of a graduation tick
// The base drops this far below the chord line (y = 0), in the direction y grows.
constexpr double BaseDepthMm = 20; // the template base under the chord line
constexpr double BaseReachMm = 10; // and beyond each end of the chord
// Sizes of the text, in points, for the tick digits, the profile name and the chord line of text.
constexpr double LabelPoints = 10;
constexpr double NamePoints = 32;
constexpr double ChordPoints = 16;
// A trailing edge a little beyond the chord, as cambered sections have, still fits the sheet.
constexpr double FitSlackMm = 0.5;

// Returns the chord caption, with the chord in millimetres written through NumberText.
QString chordText(double chordMm)
{
    return QStringLiteral("Corde :  ") + NumberText(chordMm) + QStringLiteral(" mm");
}

// Returns the corners clockwise from the top left; a closed path through them traces the
// rectangle's border.
QVector<QPointF> rectangle(const QRectF& r)
{
    return {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
}

} // namespace

// acceptsChord rejects NaN as well, because NaN > 0 is false. The first throw below therefore
// catches NaN, zero and negative chords, and the second catches only chords above MaxChordMm.
void TemplateLayout::checkChord(double chordMm)
{
    if (acceptsChord(chordMm))
        return;
    if (!(chordMm > 0))
        throw TemplateError(
            QStringLiteral("Corde refusée : %1 mm. La corde doit être un nombre plus grand que 0.")
                .arg(NumberText(chordMm)));
    // The limit is given twice: in metres (MaxChordMm / 1000, which is 5) and in millimetres.
    throw TemplateError(QStringLiteral("Corde refusée : %1 mm. Le gabarit va jusqu'à %2 m (%3 mm).")
                            .arg(NumberText(chordMm), NumberText(MaxChordMm / 1000), NumberText(MaxChordMm)));
}

// An unlisted enum value leaves the switch and is named "A4", like A4 itself.
QString TemplateLayout::paperName(Paper paper)
{
    switch (paper) {
    case Paper::A3:
        return QStringLiteral("A3");
    case Paper::Letter:
        return QStringLiteral("Letter");
    case Paper::A4:
        break;
    }
    return QStringLiteral("A4");
}

// Tries each of the three names without regard to case. For example, "letter" gives Paper::Letter,
// and an unknown name gives nullopt.
std::optional<Paper> TemplateLayout::paperNamed(const QString& name)
{
    for (Paper p : {Paper::A4, Paper::A3, Paper::Letter}) {
        if (name.compare(paperName(p), Qt::CaseInsensitive) == 0)
            return p;
    }
    return std::nullopt;
}

TemplateLayout::TemplateLayout(RibTemplate rib, Paper paper, bool upright)
    : m_rib(std::move(rib)), m_paper(paper), m_upright(upright)
{
    // The chord is checked first, because every length computed below is a multiple of it.
    checkChord(m_rib.chordMm);
    if (m_rib.points.isEmpty())
        throw TemplateError(
            QStringLiteral("Le profil « %1 » n'a pas de points : pas de gabarit.").arg(m_rib.name.trimmed()));

    // Paper sizes in millimetres, portrait. A landscape sheet swaps the width and the height.
    const QSizeF portrait = paper == Paper::A3       ? QSizeF(297, 420)
                            : paper == Paper::Letter ? QSizeF(215.9, 279.4)
                                                     : QSizeF(210, 297);
    m_sheet = upright ? portrait : portrait.transposed();

    for (const QPointF& p : OutlineRuns::closed(m_rib.points))
        m_outline.append(place(p.x(), p.y()));
    // With a chord of 200 mm, outline points in percent, such as Y = 12, would span 2400 mm, which
    // is more than twice the chord. That case is refused here.
    const QRectF outline = QPolygonF(m_outline).boundingRect();
    // Points given in another unit than the chord would make sheets by the hundred.
    if (outline.width() > 2 * m_rib.chordMm || outline.height() > 2 * m_rib.chordMm)
        throw TemplateError(
            QStringLiteral("Le profil « %1 » n'a pas ses points en fractions de la corde : son "
                           "gabarit ferait plus de deux fois la corde.")
                .arg(m_rib.name.trimmed()));
    // The graduation is centred on the height of the last stored point, not on the chord line.
    // When that point lies on the chord line (Y = 0), m_base is 0.
    m_base = place(0, m_rib.points.last().y()).y();

    const QRectF items = itemsExtent(true);
    const QSizeF name = textSizeMm(m_rib.name, NamePoints, false);
    const QSizeF chord = textSizeMm(chordText(m_rib.chordMm), ChordPoints, false);
    // The extent stacks the name 5 mm under the labelled items, with the chord text under the
    // name.
    m_extent = items.united(QRectF(namePlace(), name))
                   .united(QRectF(namePlace() + QPointF(0, name.height()), chord));

    // One sheet when everything but the texts lies within the margins, placed as always.
    const QRectF drawn =
        itemsExtent(false).translated(m_sheet.width() / 2 - m_rib.chordMm / 2, m_sheet.height() / 2);
    const QRectF inside(MarginMm, MarginMm, m_sheet.width() - 2 * MarginMm, m_sheet.height() - 2 * MarginMm);
    if (inside.adjusted(-FitSlackMm, -FitSlackMm, FitSlackMm, FitSlackMm).contains(drawn))
        return;

    // Only a template that does not fit gets real tiles. Otherwise m_tiles keeps its default,
    // which is one page.
    m_tiles = PageTiles(m_extent, m_sheet);
}

// Maps fractions of the chord to millimetres. x = c·(1 − X) puts the leading edge (X = 0) at x =
// c, and y = −c·Y puts the upper surface above the chord line. Exact 1 and 0 give an exact 0. For
// example, with c = 200, (0.25, 0.05) maps to (150, −10).
QPointF TemplateLayout::place(double X, double Y) const
{
    const double c = m_rib.chordMm;
    return {X == 1 ? 0 : c * (1 - X), Y == 0 ? 0 : -c * Y};
}

// The outline, the base, the chord line and the graduation; the tick labels with it or not.
QRectF TemplateLayout::itemsExtent(bool withLabels) const
{
    const double c = m_rib.chordMm;
    // The tick band spans the whole chord, from TickMm above m_base to TickMm below it.
    QRectF r = QPolygonF(m_outline).boundingRect().united(QRectF(0, m_base - TickMm, c, 2 * TickMm));
    if (m_rib.base)
        r = r.united(QRectF(-BaseReachMm, 0, c + 2 * BaseReachMm, BaseDepthMm));
    if (withLabels) {
        for (int k = 0; k <= 10; ++k) {
            const QSizeF label = textSizeMm(NumberText(k), LabelPoints, true);
            // Each digit k sits under its tick at c·k/10, moved left by labelOffset. On portrait
            // A4 that offset is 0.02 × (210 − 13.25), about 3.9 mm.
            r = r.united(QRectF(QPointF(c * k / 10 - labelOffset(), m_base + TickMm), label));
        }
    }
    return r;
}

QPointF TemplateLayout::namePlace() const
{
    const QRectF items = itemsExtent(true);
    // The name starts 5 mm below the lowest item, tick labels included, at the items' left edge.
    return {items.left(), items.bottom() + 5};
}

template <typename Map>
void TemplateLayout::drawTemplate(TemplateCanvas& canvas, Map map, bool namesUnder) const
{
    const double c = m_rib.chordMm;
    // Applies the map to every point of a polyline, keeping the order.
    const auto mapped = [&](const QVector<QPointF>& points) {
        QVector<QPointF> out;
        out.reserve(points.size());
        for (const QPointF& p : points)
            out.append(map(p));
        return out;
    };
    const Pen outline{Colours::Green, m_rib.outlineMm, false};
    const Pen ticks{Colours::Green, MarkMm, true};
    const Pen chordLine{Colours::Black, MarkMm, true};

    canvas.path(Layer::Outline, mapped(m_outline), true, outline);
    if (m_rib.base) {
        // The base outline goes from the leading edge along the chord line, out BaseReachMm, down
        // BaseDepthMm, across to −BaseReachMm and back up. Closing the path runs it back along the
        // chord line to x = c.
        canvas.path(Layer::Marks,
                    mapped({{c, 0},
                            {c + BaseReachMm, 0},
                            {c + BaseReachMm, BaseDepthMm},
                            {-BaseReachMm, BaseDepthMm},
                            {-BaseReachMm, 0}}),
                    true, outline);
    }
    canvas.path(Layer::Marks, mapped({{0, 0}, {c, 0}}), false, chordLine);
    // Tick k sits at c·k/10, so 0 is at the trailing edge and 10 at the leading edge. Each tick is
    // drawn as two halves leaving m_base.
    for (int k = 10; k >= 0; --k) {
        const double x = c * k / 10;
        canvas.path(Layer::Marks, mapped({{x, m_base}, {x, m_base - TickMm}}), false, ticks);
        canvas.path(Layer::Marks, mapped({{x, m_base}, {x, m_base + TickMm}}), false, ticks);
        canvas.text(Layer::Marks, map(QPointF(x - labelOffset(), m_base + TickMm)), NumberText(k),
                    LabelPoints, true);
    }
    if (namesUnder) {
        const QPointF name = namePlace();
        canvas.text(Layer::Text, map(name), m_rib.name, NamePoints, false);
        // The chord text goes under the name, lowered by the name's measured height.
        const QPointF chord = name + QPointF(0, textSizeMm(m_rib.name, NamePoints, false).height());
        canvas.text(Layer::Text, map(chord), chordText(c), ChordPoints, false);
    }
}

void TemplateLayout::drawWhole(TemplateCanvas& canvas) const
{
    // The identity map keeps drawWhole's millimetres, with the names written under the template.
    drawTemplate(
        canvas, [](const QPointF& p) { return p; }, true);
}

// The page number is not used: every tile has the same printable area.
QRectF TemplateLayout::pageArea(int) const
{
    if (pageCount() == 1)
        return QRectF(QPointF(0, 0), m_sheet);
    return m_tiles.area();
}

QPointF TemplateLayout::onPage(int page, const QPointF& whole) const
{
    if (pageCount() == 1)
        return whole + QPointF(m_sheet.width() / 2 - m_rib.chordMm / 2, m_sheet.height() / 2);
    return m_tiles.onPage(page, whole);
}

void TemplateLayout::drawPage(int page, TemplateCanvas& canvas) const
{
    const auto map = [&](const QPointF& p) { return onPage(page, p); };
    const QRectF area = pageArea(page);
    const Pen mark{Colours::Black, MarkMm, false};
    const Pen dashed{Colours::Black, MarkMm, true};

    if (pageCount() == 1) {
        drawTemplate(canvas, map, false);
        // The texts stand at the left of the printable width, a quarter and a sixth of the
        // height above the bottom edge.
        const double left = (m_sheet.width() - printableWidth()) / 2;
        canvas.text(Layer::Text, {left, m_sheet.height() * 3 / 4}, m_rib.name, NamePoints, false);
        canvas.text(Layer::Text, {left, m_sheet.height() * 5 / 6}, chordText(m_rib.chordMm), ChordPoints,
                    false);
        if (m_rib.frame) {
            // The frame covers the printable width over the full height of the sheet, with a
            // centre cross.
            const QRectF printable(left, 0, printableWidth(), m_sheet.height());
            canvas.path(Layer::Marks, rectangle(printable), true, mark);
            canvas.path(Layer::Marks,
                        {{printable.center().x(), printable.bottom()}, {printable.center().x(), 0}}, false,
                        dashed);
            canvas.path(
                Layer::Marks,
                {{printable.left(), printable.center().y()}, {printable.right(), printable.center().y()}},
                false, dashed);
        }
        return;
    }

    // The template and the alignment crosses are clipped to the tile. The page number and the
    // frame are drawn after the clip is given an empty rectangle.
    canvas.clip(area);
    drawTemplate(canvas, map, true);
    m_tiles.drawCrosses(page, canvas);
    canvas.clip(QRectF());

    m_tiles.drawPageNumber(page, canvas);
    if (m_rib.frame) {
        canvas.path(Layer::Marks, rectangle(area), true, mark);
        canvas.path(Layer::Marks, {{area.center().x(), area.bottom()}, {area.center().x(), area.top()}},
                    false, dashed);
        canvas.path(Layer::Marks, {{area.left(), area.center().y()}, {area.right(), area.center().y()}},
                    false, dashed);
    }
}

void TemplateLayout::paintPage(QPainter& painter, int page, double unitsPerMm) const
{
    // PainterCanvas turns drawPage's millimetres into device units at unitsPerMm.
    PainterCanvas canvas(painter, unitsPerMm);
    drawPage(page, canvas);
}
