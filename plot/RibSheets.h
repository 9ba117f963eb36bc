#pragma once

#include "PageTiles.h"
#include "RibSet.h"
#include "TemplateFiles.h"
#include "TemplateLayout.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVector>

class QPainter;
class TemplateCanvas;

// Every rib of a wing panel at full size on sheets of paper, for printing, for a PDF and for a
// cutter's SVG or DXF files.
//
// Each rib is drawn in its own frame as the rib set gives it, the leading edge on the left and
// the upper surface up: its outline and its lightening holes as the cutter follows them (CONTOUR,
// moved by half the kerf), its chord line, the building board's line under its jig tabs, a cut
// line across each tab and ticks where the spar's and the stocks' faces fall (REPERES), its number
// and section inside the outline where they fit, and under it all its label, "R1  corde 250 mm
// station 0 mm" (TEXTE), followed by what the rib was left without ("sans évidement…"). The ribs are placed
// in order, R1 first, row by row inside the printable area (the sheet less TemplateLayout::MarginMm at each
// edge): left to right with GapMm between them, a new row when the next does not fit across, a new sheet when
// it does not fit under the row before. A rib that does not fit on a sheet by itself gets pages of its own,
// cut as a long template is (overlaps, alignment crosses, "R1  page k / n"), and the ribs after it begin a
// new sheet.
class RibSheets
{
public:
    static constexpr double GapMm = 5;
    static constexpr double LabelPoints = 10;

    static constexpr double InsidePoints[] = {7, 6, 5, 4};

    // Throws TemplateError: no rib, a rib without an outline, a chord the templates refuse, a rib
    // standing on its jig tabs taller than the sheet.
    RibSheets(QVector<Ribs::Rib> ribs, Paper paper, bool upright);

    const QVector<Ribs::Rib>& ribs() const { return m_ribs; }
    Paper paper() const { return m_paper; }
    bool upright() const { return m_upright; }
    // The sheet as it lies, in millimetres.
    QSizeF sheetMm() const { return m_sheet; }
    // The part of the sheet the ribs are placed in.
    QRectF printableArea() const;
    // The pages of the PDF and of the print.
    int sheetCount() const { return int(m_pages.size()); }

    // Sheet k (from 0), in millimetres from the sheet's top left corner.
    void drawSheet(int sheet, TemplateCanvas& canvas) const;
    // Sheet k on a painter whose device has its origin at the sheet's top left corner and
    // unitsPerMm device units to the millimetre.
    void paintSheet(QPainter& painter, int sheet, double unitsPerMm) const;

    // Where each rib lies: one entry per sheet it is drawn on. area is the rib with its label in
    // the sheet's millimetres (for a rib cut into pages, the part of the printable area it
    // covers); origin is where the rib's own (0, 0) lies, a point (x, y) of the rib being at
    // origin + (x, -y).
    struct Placed
    {
        int rib = 0;
        int sheet = 0;
        QRectF area;
        QPointF origin;
    };
    const QVector<Placed>& placed() const { return m_placed; }

    // The label under a rib.
    static QString label(const Ribs::Rib& rib);
    // What is engraved inside the rib: "R3  E387 71 % + MH32 29 %".
    static QString insideText(const Ribs::Rib& rib);
    // Where that text lies in the rib's drawing (x along the chord, y downwards, top left corner)
    // and its size in points; size 0 when it fits nowhere, and then the number alone is tried.
    struct Engraving
    {
        QString text;
        QPointF topLeft;
        double points = 0;
    };
    const Engraving& engraving(int rib) const { return m_engravings[rib]; }

    // The drawings a cutter gets, one file each: every sheet of placed ribs as it prints, and a
    // rib cut into pages in one piece instead, with a margin of MarginMm around it.
    int pieceCount() const { return int(m_pieces.size()); }
    QSizeF pieceMm(int piece) const;
    void drawPiece(int piece, TemplateCanvas& canvas) const;

private:
    // A sheet of placed ribs, or one page of a rib cut into pages.
    struct Page
    {
        int tiledRib = -1;
        int tilePage = 0;
        PageTiles tiles;
    };
    template <typename Map> void drawRib(int rib, TemplateCanvas& canvas, Map map) const;

    QVector<Ribs::Rib> m_ribs;
    Paper m_paper;
    bool m_upright;
    QSizeF m_sheet;
    // Each rib with its label, in its drawing's millimetres: x along the chord, y downwards,
    // the rib's (0, 0) at the origin.
    QVector<QRectF> m_extents;
    QVector<QPointF> m_labelPlaces;
    QVector<Engraving> m_engravings;
    QVector<Page> m_pages;
    QVector<Placed> m_placed;
    QVector<int> m_pieces; // the first page of each
};

namespace RibFiles {

// Writes the sheets: a PDF of every sheet; or one SVG or DXF file per piece (RibSheets::
// pieceCount), "OUT.svg" when there is one, "OUT-1.svg", "OUT-2.svg"... when there are more.
// Each file is written whole or not at all, and when one cannot be written those already
// written are removed. Returns the line telling the user what was written, and a second line
// naming the ribs left without a lightening hole when there are any. Throws TemplateError.
QString write(const RibSheets& sheets, TemplateFiles::Format format, const QString& path);

// The file of a piece of count written to path.
QString piecePath(const QString& path, int piece, int count);

} // namespace RibFiles

// The painter of the sheets' pages, for the PDF and the print (TemplateFiles::drawPages).
TemplateFiles::PagePainter sheetPainter(const RibSheets& sheets);
