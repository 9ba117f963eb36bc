// The template as a DXF R12 drawing, written with dxflib.

#include "TemplateCanvas.h"
#include "TemplateFiles.h"
#include "TemplateLayout.h"

#include <QFile>
#include <QTemporaryDir>
#include <dl_dxf.h>
#include <memory>

namespace {

using Layer = TemplateCanvas::Layer;

// The names must match the layers declared in writeTables; Outline falls through to CONTOUR.
const char* layerName(Layer layer)
{
    switch (layer) {
    case Layer::Marks:
        return "REPERES";
    case Layer::Text:
        return "TEXTE";
    case Layer::Outline:
        break;
    }
    return "CONTOUR";
}

// Arial's ascent and capital height, in ems: DXF places a text by its baseline and sizes it by
// its capitals.
constexpr double Ascent = 1854.0 / 2048;
constexpr double CapHeight = 1467.0 / 2048;

// The template's millimetres with y upwards, as drawings are.
class DxfCanvas : public TemplateCanvas
{
public:
    // Writes each call as entities straight into the open ENTITIES section; pen colour and dashes
    // are ignored, entities taking their layer's colour and linetype, and clip keeps the base
    // class's empty version.
    DxfCanvas(DL_Dxf& dxf, DL_WriterA& out) : m_dxf(dxf), m_out(out) {}

    void path(Layer layer, const QVector<QPointF>& points, bool closed, const Pen&) override
    {
        const DL_Attributes attributes(layerName(layer), 256, -1, "BYLAYER", 1.0);
        // An open two-point path becomes a LINE; any other becomes a POLYLINE with one vertex per
        // point, flagged closed when closed is set.
        if (points.size() == 2 && !closed) {
            m_dxf.writeLine(m_out,
                            DL_LineData(points[0].x(), -points[0].y(), 0, points[1].x(), -points[1].y(), 0),
                            attributes);
            return;
        }
        m_dxf.writePolyline(m_out, DL_PolylineData(int(points.size()), 0, 0, closed ? 1 : 0), attributes);
        for (const QPointF& p : points)
            m_dxf.writeVertex(m_out, DL_VertexData(p.x(), -p.y(), 0, 0));
        m_dxf.writePolylineEnd(m_out);
    }

    void text(Layer layer, const QPointF& topLeft, const QString& text, double points, bool) override
    {
        // em is the point size in millimetres: 10 points gives 3.528 mm, so the baseline lies 3.19
        // mm below topLeft and the text height is 2.53 mm.
        const double em = points * 25.4 / 72;
        const double x = topLeft.x(), y = -(topLeft.y() + Ascent * em);
        // R12 texts are in the drawing's code page, declared as ANSI_1252.
        const std::string bytes = text.toLatin1().toStdString();
        m_dxf.writeText(m_out,
                        DL_TextData(x, y, 0, x, y, 0, CapHeight * em, 1, 0, 0, 0, bytes, "STANDARD", 0),
                        DL_Attributes(layerName(layer), 256, -1, "BYLAYER", 1.0));
    }

private:
    DL_Dxf& m_dxf;
    DL_WriterA& m_out;
};

// Tables go in the order viewport, line types, layers, styles, view, UCS, application IDs; each
// count passed to a table header equals the entries written after it, so both must change
// together.
void writeTables(DL_Dxf& dxf, DL_WriterA& out)
{
    out.sectionTables();
    dxf.writeVPort(out);
    out.tableLinetypes(1);
    dxf.writeLinetype(out, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
    out.tableEnd();
    // Colours a cutter's software can tell apart: green to cut, blue and red to engrave.
    out.tableLayers(4);
    dxf.writeLayer(out, DL_LayerData("0", 0), DL_Attributes("", 7, -1, "CONTINUOUS", 1.0));
    dxf.writeLayer(out, DL_LayerData("CONTOUR", 0), DL_Attributes("", 3, -1, "CONTINUOUS", 1.0));
    dxf.writeLayer(out, DL_LayerData("REPERES", 0), DL_Attributes("", 5, -1, "CONTINUOUS", 1.0));
    dxf.writeLayer(out, DL_LayerData("TEXTE", 0), DL_Attributes("", 1, -1, "CONTINUOUS", 1.0));
    out.tableEnd();
    out.tableStyle(1);
    // DxfCanvas::text names this STANDARD style.
    dxf.writeStyle(out, DL_StyleData("STANDARD", 0, 0.0, 1.0, 0.0, 0, 2.5, "arial.ttf", ""));
    out.tableEnd();
    dxf.writeView(out);
    dxf.writeUcs(out);
    out.tableAppid(1);
    dxf.writeAppid(out, "ACAD");
    out.tableEnd();
    out.sectionEnd();
}

} // namespace

namespace TemplateFiles {

void writeDxf(const TemplateLayout& layout, const QString& path)
{
    save(path, dxfBytes(path, [&](TemplateCanvas& canvas) { layout.drawWhole(canvas); }));
}

// dxflib writes to a named file, so the drawing goes to a temporary file whose bytes are read
// back; the folder and its file are removed when dir leaves scope.
QByteArray dxfBytes(const QString& path, const Drawing& draw)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        cannotWrite(path, QStringLiteral("pas de dossier temporaire"));
    const QString draft = dir.filePath(QStringLiteral("gabarit.dxf"));
    {
        // The inner scope destroys the writer after close, so the draft is complete before it is
        // read.
        DL_Dxf dxf;
        std::unique_ptr<DL_WriterA> out(dxf.out(QFile::encodeName(draft).constData(), DL_Codes::AC1009));
        if (!out)
            cannotWrite(path, QStringLiteral("le dessin DXF n'a pas pu être commencé"));
        dxf.writeHeader(*out);
        // writeHeader leaves the HEADER section open for these two variables; sectionEnd then
        // closes it.
        out->dxfString(9, "$INSUNITS");
        out->dxfInt(70, 4); // millimetres
        out->dxfString(9, "$DWGCODEPAGE");
        out->dxfString(3, "ANSI_1252");
        out->sectionEnd();
        writeTables(dxf, *out);
        out->sectionBlocks();
        dxf.writeBlock(*out, DL_BlockData("*Model_Space", 0, 0.0, 0.0, 0.0));
        dxf.writeEndBlock(*out, "*Model_Space");
        dxf.writeBlock(*out, DL_BlockData("*Paper_Space", 0, 0.0, 0.0, 0.0));
        dxf.writeEndBlock(*out, "*Paper_Space");
        out->sectionEnd();
        out->sectionEntities();
        DxfCanvas canvas(dxf, *out);
        draw(canvas);
        out->sectionEnd();
        out->dxfEOF();
        out->close();
    }
    QFile file(draft);
    if (!file.open(QIODevice::ReadOnly))
        cannotWrite(path, file.errorString());
    return file.readAll();
}

} // namespace TemplateFiles
