#pragma once

#include "PageTiles.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVector>
#include <optional>
#include <stdexcept>

class QPainter;
class TemplateCanvas;

// A template that cannot be made; the message says why, for the user.
class TemplateError : public std::runtime_error
{
public:
    explicit TemplateError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};

// What a rib template shows.
struct RibTemplate
{
    QString name;            // printed as it stands
    QVector<QPointF> points; // the outline in stored order, in fractions of the chord
    double chordMm = 0;
    bool base = false;      // "Gabarit": the template base under the chord line
    bool frame = false;     // "Axes": each page's frame and centre cross
    double outlineMm = 0.3; // width of the outline and the base on paper
};

enum class Paper { A4, A3, Letter };

// The full-size rib template laid out on sheets of paper. The leading edge lies on the right,
// the upper surface above the chord line; the outline is the profile's closed outline (see
// OutlineRuns), at the chord's scale along and across the chord.
//
// When the template fits on one sheet it is centred on it as it always was: mid-chord in the
// middle of the sheet, the chord line half-way down, the name and the chord written at the left
// of the printable width. Otherwise it is cut into pages of the sheet less a margin, each
// overlapping the next by 10 mm, with alignment crosses in the overlaps and "page k / n" in a
// corner; the name and the chord are then written under the template.
//
// One layout gives the printed pages, the preview, the PDF (drawPage), the SVG and the DXF
// (drawWhole, the template in one piece).
class TemplateLayout
{
public:
    static constexpr double MaxChordMm = 5000;
    static constexpr double OverlapMm = PageTiles::OverlapMm;
    // What printers leave blank at the edges of a sheet.
    static constexpr double MarginMm = PageTiles::MarginMm;
    static constexpr double OutlineMm = 0.3;
    static constexpr double MarkMm = 0.2;

    // Throws TemplateError: a chord that is not a number above 0 and up to 5 m, a profile
    // without points, points that are not in fractions of the chord.
    TemplateLayout(RibTemplate rib, Paper paper, bool upright);

    // Whether the template takes a chord: a number above 0 and up to MaxChordMm.
    static bool acceptsChord(double chordMm) { return chordMm > 0 && chordMm <= MaxChordMm; }
    // Throws TemplateError for a chord the template refuses, saying which limit it passes.
    static void checkChord(double chordMm);
    // "A4", "A3", "Letter"; capitals ignored when read.
    static QString paperName(Paper paper);
    static std::optional<Paper> paperNamed(const QString& name);

    const RibTemplate& rib() const { return m_rib; }
    Paper paper() const { return m_paper; }
    bool upright() const { return m_upright; }
    // The sheet as it lies, in millimetres.
    QSizeF sheetMm() const { return m_sheet; }
    int columns() const { return m_tiles.columns(); }
    int rows() const { return m_tiles.rows(); }
    int pageCount() const { return m_tiles.pageCount(); }

    // Page k (from 0, left to right then top to bottom), in millimetres from the sheet's top
    // left corner.
    void drawPage(int page, TemplateCanvas& canvas) const;
    // Page k on a painter whose device has its origin at the sheet's top left corner and
    // unitsPerMm device units to the millimetre.
    void paintPage(QPainter& painter, int page, double unitsPerMm) const;

    // The template in one piece, in millimetres: x from the trailing edge (0) to the leading
    // edge (the chord), y downwards from the chord line.
    void drawWhole(TemplateCanvas& canvas) const;
    // What drawWhole covers.
    QRectF wholeExtent() const { return m_extent; }

    // Where a point of the profile (fractions of the chord) lies in drawWhole's millimetres.
    QPointF place(double X, double Y) const;
    // Where a point of drawWhole's millimetres lies on page k, in the sheet's millimetres.
    QPointF onPage(int page, const QPointF& whole) const;
    // The part of the sheet that page k prints on; the whole sheet on a template of one page.
    QRectF pageArea(int page) const;

private:
    template <typename Map> void drawTemplate(TemplateCanvas& canvas, Map map, bool namesUnder) const;
    QRectF itemsExtent(bool withLabels) const;
    double printableWidth() const { return m_sheet.width() - 13.25; }
    double labelOffset() const { return 0.02 * printableWidth(); }
    QPointF namePlace() const;

    RibTemplate m_rib;
    Paper m_paper;
    bool m_upright;
    QSizeF m_sheet;
    QVector<QPointF> m_outline; // closed, in drawWhole's millimetres
    double m_base = 0;          // height of the graduation's middle: the last point's
    QRectF m_extent;
    PageTiles m_tiles; // one page when the template fits on one sheet
};
