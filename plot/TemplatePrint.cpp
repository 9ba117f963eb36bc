/*
 * Drives a printer through the steps of a drawing: setUp, then one paperStep for each outline
 * point, then finish, or abandon. All coordinates are in the printer page's W × H plot units,
 * scaled to the paper's size in centimetres, so the template comes out full size. Failures during
 * set-up are caught step by step. The user hears about them only once per drawing, because
 * drawingBegins clears m_printerFailed. setUp computes m_chord, m_x0 and the paper size, and
 * paperStep and finish depend on those values.
 */
#include "TemplatePrint.h"

#include "Colours.h"
#include "Conversions.h"
#include "PrinterPage.h"
#include "Printers.h"

#include <exception>

namespace {

constexpr double W = PlotFrame::PlotWidth;
constexpr double H = PlotFrame::PlotHeight;

// The only message this file sends through the failure callback.
const QString NotConnected = QStringLiteral("Imprimante non connectée");

} // namespace

TemplatePrint::TemplatePrint(Printers& printers, std::function<TemplateOptions()> options,
                             std::function<void(const QString&)> failed)
    : m_printers(printers), m_options(std::move(options)), m_failed(std::move(failed))
{
}

void TemplatePrint::drawingBegins()
{
    m_printerFailed = false;
}

// Reports the failure at most once until the next drawingBegins.
void TemplatePrint::failed()
{
    if (m_printerFailed)
        return;
    m_printerFailed = true;
    if (m_failed)
        m_failed(NotConnected);
}

// A step of the set-up that fails is passed over: the user is told once, and the steps after
// it still run.
template <typename Step> void TemplatePrint::attempt(Step step)
{
    try {
        // Only std::exception is caught. Any other thrown type passes through attempt.
        step();
    } catch (const std::exception&) {
        failed();
    }
}

bool TemplatePrint::setUp(double chord, double)
{
    const TemplateOptions options = m_options ? m_options() : TemplateOptions();
    m_chord = chord;
    // Starts the graduation on the chord line, for a drawing that passes no point before finish.
    m_lastY = H / 2;

    QStringList names;
    attempt([&] { names = m_printers.names(); });
    // The first printer that answers is made current. When the list cannot be read, it stays empty
    // and no printer is made current.
    for (const QString& name : names) {
        // A printer whose orientation cannot be read is taken all the same.
        bool answers = true;
        attempt([&] {
            const int first = m_printers.orientation(name);
            const int second = m_printers.orientation(name);
            // A printer counts as answering when its first orientation reading is 1 or its second
            // is 2.
            answers = first == 1 || second == 2;
        });
        if (answers) {
            attempt([&] { m_printers.makeCurrent(name); });
            break;
        }
    }

    attempt([&] { m_printers.page().setFontName(QStringLiteral("Arial")); });
    // Orientation 1 is used for portrait and 2 for landscape. The paper sizes are in centimetres:
    // the width is the sheet's width less 1.325 cm (21 → 19.675, 29.7 → 28.375), which matches the
    // layout's printableWidth.
    attempt([&] { m_printers.setOrientation(options.upright ? 1 : 2); });
    m_paperWidth = options.upright ? 19.675 : 28.375;
    m_paperHeight = options.upright ? 29.7 : 21;
    attempt([&] { m_printers.page().setLineStyle(0); });
    attempt([&] { m_printers.page().setLineWidth(4); });
    attempt([&] {
        PrinterPage& page = m_printers.page();
        page.setPaperSize(m_paperWidth, m_paperHeight);
        page.scale(W, H, 0, 0);
    });
    // m_x0 centres the chord. For example, a 10 cm chord in portrait covers 10/19.675 ≈ 0.508 of
    // W, so m_x0 ≈ 0.246·W.
    m_x0 = (W - m_chord * W / m_paperWidth) / 2;
    attempt([&] { m_printers.page().setCurrent(m_x0, H / 2); });

    if (m_printerFailed) {
        // Nothing of this call may reach the printer.
        try {
            // A failure while discarding is ignored. The call still returns false.
            m_printers.discardDocument();
        } catch (const std::exception&) {
        }
        return false;
    }
    return true;
}

QPointF TemplatePrint::paperPlace(double X, double Y) const
{
    // Across the chord as along it: a full-size template whatever the screen's thickness value.
    const double along = X == 0 ? 0 : X * m_chord * W / m_paperWidth;
    const double across = Y == 0 ? 0 : Y * m_chord * H / m_paperHeight;
    return {m_x0 + along, H / 2 + across};
}

void TemplatePrint::paperStep(double X, double Y)
{
    const QPointF p = paperPlace(X, Y);
    PrinterPage& page = m_printers.page();
    // The jump back to the leading edge between two runs of an outline crosses mid-chord.
    if (p.x() < W / 2 && page.currentX() > W / 2)
        page.setCurrent(p.x(), p.y());
    page.lineTo(p.x(), p.y(), Colours::Green);
    // The last point's height is where finish centres the graduation.
    m_lastY = p.y();
}

void TemplatePrint::finish(const QString& listText)
{
    const TemplateOptions options = m_options ? m_options() : TemplateOptions();
    PrinterPage& page = m_printers.page();
    // oneCm is one centimetre along the paper. twoCm is two centimetres across it, used for the
    // base depth and for each half of a tick.
    const double oneCm = W / m_paperWidth;
    const double twoCm = 2 * H / m_paperHeight;
    // trailingEdge mirrors m_x0 about the centre, so the chord spans from m_x0 to W − m_x0.
    const double trailingEdge = W - m_x0;

    if (options.base) {
        // The base runs out 1 cm beyond m_x0, two centimetres across the chord line, over to 1 cm
        // beyond trailingEdge, back to the chord line, and along it to m_x0.
        page.line(m_x0, H / 2, m_x0 - oneCm, H / 2, Colours::Green);
        page.lineTo(m_x0 - oneCm, H / 2 - twoCm, Colours::Green);
        page.lineTo(trailingEdge + oneCm, H / 2 - twoCm, Colours::Green);
        page.lineTo(trailingEdge + oneCm, H / 2, Colours::Green);
        page.lineTo(m_x0, H / 2, Colours::Green);
    }
    if (options.frame) {
        page.line(0, 0, 0, H);
        page.lineTo(W, H);
        page.lineTo(W, 0);
        page.lineTo(0, 0);
        page.setLineWidth(1);
        page.setLineStyle(1);
        page.line(W / 2, 0, W / 2, H);
        page.line(W, H / 2, 0, H / 2);
    }
    // The chord line and the graduation are always drawn with line width 1 and style 1, whether or
    // not the frame set them.
    page.setLineWidth(1);
    page.setLineStyle(1);

    page.setCurrent(trailingEdge, H / 2);
    page.line(trailingEdge, H / 2, m_x0, H / 2);

    const double step = m_chord * W / (10 * m_paperWidth);
    const double base = m_lastY;
    double t = m_x0;
    // Eleven ticks, one tenth of the chord apart, start at m_x0. Their labels count down from 10
    // to 0, each 0.2 units to the right of its tick.
    for (int i = 1; i <= 11; ++i) {
        page.line(t, base, t, base + twoCm, Colours::Green);
        page.line(t, base, t, base - twoCm, Colours::Green);
        page.setCurrentX(t + 0.2);
        page.setBold(true);
        page.printText(NumberText(11 - i));
        page.setBold(false);
        t += step;
    }

    page.setFontSize(4 * H);
    page.setCurrent(W, H / 4);
    page.printText(listText);

    page.setFontName(QStringLiteral("Arial"));
    page.setBold(false);
    page.setFontSize(2 * H);
    page.setCurrent(W, H / 6);
    // The chord is kept in centimetres, so multiplying by 10 gives millimetres. For example, 12.5
    // cm is written as 125 mm.
    page.printText(QStringLiteral("Corde :  ") + NumberText(m_chord * 10) + QStringLiteral(" mm"));

    m_printers.endDocument();
}

void TemplatePrint::abandon()
{
    try {
        // Discard errors are ignored. The failure is then reported through failed(), so it is
        // reported no more than once per drawing.
        m_printers.discardDocument();
    } catch (const std::exception&) {
    }
    // A page that cannot be finished must not pass for a printed one.
    failed();
}
