// The display controls of the main window and the pointer readout over the plot.

#include "Profils.h"

#include "Conversions.h"
#include "CurrentProfile.h"
#include "PlotWidget.h"
#include "ProfileDrawing.h"

#include <QLineEdit>

// The sum goes through text and back, so in a comma locale a fractional value loses its
// fraction. A thickness that is not a number as a whole counts by its leading number, as the
// drawing reads it: "12 %" steps to 13, an empty box to 1. Setting the text redraws when the
// value is above 0 (redrawAtThickness).
void Profils::changeThickness(int step)
{
    const QString text = Text3->text();
    const double sum = StrictNumber(text).value_or(LeadingNumber(text)) + step;
    Text3->setText(NumberText(LeadingNumber(NumberText(sum))));
}

void Profils::redrawAtThickness()
{
    if (LeadingNumber(Text3->text()) > 0)
        m_profile->draw();
}

void Profils::widenLine()
{
    PlotSurface& plot = Frame1->surface();
    plot.setLineWidth(plot.lineWidth() + 1);
    m_profile->draw();
}

void Profils::narrowLine()
{
    PlotSurface& plot = Frame1->surface();
    if (plot.lineWidth() > 1)
        plot.setLineWidth(plot.lineWidth() - 1);
    m_profile->draw();
}

// Text7 inverts the drawing's placing with the thickness the drawing reads, so that the
// pointer on a point drawn from (X, Y) reads X and Y. With a factor of 0 every point lies on
// the centre line and there is no height to read.
void Profils::showPointer(double x, double y)
{
    Text5->setText(PatternText(float(x) / 10.0f));
    const double K = PlotFrame::thicknessFactor(LeadingNumber(Text3->text()));
    Text7->setText(K != 0 ? PatternText((y - PlotFrame::PlotHeight / 2.0) / K) : QString());
}
