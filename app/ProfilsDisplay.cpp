// The display controls of the main window and the pointer readout over the plot.

#include "Profils.h"

#include "Colours.h"
#include "Conversions.h"
#include "DataSource.h"
#include "Database.h"
#include "DbError.h"
#include "PlotWidget.h"
#include "ProfileDrawing.h"
#include "ProfileStore.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>

void Profils::Command1_Click()
{
    changeThickness(1);
}

void Profils::Command3_Click()
{
    changeThickness(-1);
}

// The sum goes through text and back, so in a comma locale a fractional value loses its
// fraction. A thickness that is not a number as a whole counts by its leading number, as the
// drawing reads it: "12 %" steps to 13, an empty box to 1. Setting the text redraws when the
// value is above 0 (Text3_Change).
void Profils::changeThickness(int step)
{
    const QString text = Text3->text();
    const double sum = StrictNumber(text).value_or(LeadingNumber(text)) + step;
    Text3->setText(NumberText(LeadingNumber(NumberText(sum))));
}

void Profils::Command5_Click()
{
    PlotSurface& plot = Frame1->surface();
    plot.setLineWidth(plot.lineWidth() + 1);
    DrawProfile();
}

void Profils::Command4_Click()
{
    PlotSurface& plot = Frame1->surface();
    if (plot.lineWidth() > 1)
        plot.setLineWidth(plot.lineWidth() - 1);
    DrawProfile();
}

void Profils::Option9_Click(int)
{
    DrawProfile();
}

// Text7 inverts the drawing's placing with the thickness the drawing reads, so that the
// pointer on a point drawn from (X, Y) reads X and Y. With a factor of 0 every point lies on
// the centre line and there is no height to read.
void Profils::Frame1_MouseMove(double x, double y)
{
    Text5->setText(PatternText(float(x) / 10.0f));
    const double K = PlotFrame::thicknessFactor(LeadingNumber(Text3->text()));
    Text7->setText(K != 0 ? PatternText((y - PlotFrame::PlotHeight / 2.0) / K) : QString());
}

void Profils::OverprintChosen(bool on)
{
    m_overlaid.clear();
    // The profile on the plot stays under the next ones, in the first colour.
    if (on && !DBCombo1->currentText().trimmed().isEmpty())
        m_overlaid.append({DBCombo1->currentText().trimmed(), Colours::Overlay[0]});
}

void Profils::overlayCurrentProfile(DrawSettings& settings)
{
    if (!Option4->isChecked()) {
        LabelLegende->hide();
        return;
    }
    const QString current = DBCombo1->currentText().trimmed();
    const QString folded = Database::foldName(current);
    const auto sameName = [&](const Overlaid& o) { return Database::foldName(o.name) == folded; };
    if (!current.isEmpty() && std::none_of(m_overlaid.cbegin(), m_overlaid.cend(), sameName)) {
        if (m_overlaid.size() == Colours::OverlayCount)
            m_overlaid.removeFirst();
        // The first colour no overlaid profile has.
        int colour = Colours::Overlay[0];
        for (const int c : Colours::Overlay) {
            if (std::none_of(m_overlaid.cbegin(), m_overlaid.cend(), [c](const Overlaid& o) { return o.colour == c; })) {
                colour = c;
                break;
            }
        }
        m_overlaid.append({current, colour});
    }
    QString legend;
    for (auto o = m_overlaid.begin(); o != m_overlaid.end();) {
        const bool isCurrent = sameName(*o);
        OverlaidProfile drawn{o->name, {}, o->colour};
        if (!isCurrent && Data_Profils->isOpen()) {
            // An outline that cannot be used is left out, as the drawing leaves out its points; a
            // profile deleted or renamed since leaves the picture.
            bool gone = false;
            passOver([&] {
                const QSqlDatabase db = Data_Profils->database();
                drawn.points = ProfileStore::points(db, o->name);
                gone = drawn.points.isEmpty() && !ProfileStore::exists(db, o->name);
            });
            if (gone) {
                o = m_overlaid.erase(o);
                continue;
            }
        }
        if (isCurrent)
            settings.colour = o->colour;
        else
            settings.overlaid.append(drawn);
        const QString style = isCurrent ? QStringLiteral("font-weight: bold; ") : QString();
        legend += QStringLiteral("<div style=\"%1color: %2\">&#9473;&#9473; %3</div>")
                      .arg(style, Colours::toQColor(o->colour).name(), o->name.toHtmlEscaped());
        ++o;
    }
    LabelLegende->setText(legend);
    LabelLegende->adjustSize();
    LabelLegende->setVisible(!m_overlaid.isEmpty());
}
