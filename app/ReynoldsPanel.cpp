/*
 * Builds the working-conditions strip beside the characteristic boxes and keeps those boxes in
 * step with it. The constructor creates the label, the button and the source line, and ties show
 * to the data source's row changes, so each new row is redrawn at the working conditions. reload
 * reads the conditions from the collection and then calls show. At the collection's own figures,
 * show leaves the boxes editable with the collection's values; otherwise it fills them read-only
 * from WorkingReynolds::at. showDoubts runs last, once the tooltips are set, and adds the orange
 * marks. choose keeps at most one dialog open, and accepting it goes through apply, which writes
 * the conditions, reloads, then emits both signals.
 */
#include "ReynoldsPanel.h"

#include "Conversions.h"
#include "DataSource.h"
#include "DbError.h"
#include "FieldCaptions.h"
#include "PolarStore.h"
#include "ReynoldsDialog.h"
#include "Twips.h"
#include "UserDialogs.h"
#include "WorkingReynolds.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

using Twips::named;
using Twips::place;

namespace {

// A box's tooltip: what the value is and its unit, then where it comes from.
QString tip(const QString& field, const QString& source)
{
    // The meaning and unit of the field come first, then its source on a new line.
    return FieldCaptions::meaning(field) + QStringLiteral(".\n") + source;
}

// Six significant digits with a decimal comma, so 0.5 gives "0,5" and 1234567 gives "1,23457e+06".
QString decimal(double value)
{
    return QString::number(value, 'g', 6).replace(QLatin1Char('.'), QLatin1Char(','));
}

// "polaire XFoil à Re 200 000, Ncrit 9, Mach 0, alpha -6° à 16° par 0,5°, calculée le 14/12/2026
// (XFoil 6.99)": the conditions the collection's own figures were computed at.
QString conditions(const PolarStore::StoredPolar& polar)
{
    // The date and the XFoil version are appended only when the stored polar has them.
    QString text = QStringLiteral("polaire XFoil à %1, Ncrit %2, Mach %3, alpha %4° à %5° par %6°")
                       .arg(WorkingReynolds::label(polar.reynolds), decimal(polar.ncrit), decimal(polar.mach),
                            decimal(polar.alphaFrom), decimal(polar.alphaTo), decimal(polar.alphaStep));
    if (polar.date.isValid())
        text += QStringLiteral(", calculée le %1").arg(polar.date.toLocalTime().toString(QStringLiteral("dd/MM/yyyy")));
    if (!polar.xfoilVersion.isEmpty())
        text += QStringLiteral(" (XFoil %1)").arg(polar.xfoilVersion);
    return text;
}

// Where a value of TYPE_PROFILS comes from: the user typed it, or the latest polar at the
// collection's figures' conditions gave it (the shipped polars are among them), or nothing.
QString collectionSource(bool typed, bool empty, const std::optional<PolarStore::StoredPolar>& polar)
{
    // This text is used only when no polar is found.
    const QString figures = QStringLiteral("%1, Ncrit %2").arg(WorkingReynolds::label(WorkingReynolds::FiguresReynolds))
                                .arg(WorkingReynolds::FiguresNcrit);
    // A typed value wins over everything else, then an empty field, then a value taken from the
    // polar.
    if (typed) {
        return polar ? QStringLiteral("Valeur tapée dans la collection, gardée à la place de celle de la %1.").arg(conditions(*polar))
                     : QStringLiteral("Valeur tapée dans la collection (aucune polaire à %1 ne la donne).").arg(figures);
    }
    if (empty) {
        return polar ? QStringLiteral("Aucune valeur : la %1 ne la donne pas.").arg(conditions(*polar))
                     : QStringLiteral("Aucune valeur : pas de polaire à %1 (Analyse > Calculer les caractéristiques).")
                           .arg(figures);
    }
    return polar ? QStringLiteral("Tirée de la %1.").arg(conditions(*polar))
                 : QStringLiteral("Caractéristiques de la collection (%1).").arg(figures);
}

} // namespace

ReynoldsPanel::ReynoldsPanel(QWidget* frame, const QList<QLineEdit*>& valueBoxes, DataSource& characteristics,
                             UserDialogs& dialogs, std::function<double()> chordMm)
    : QObject(frame),
      m_boxes(valueBoxes),
      m_source(characteristics),
      m_dialogs(dialogs),
      m_chordMm(std::move(chordMm))
{
    LabelReynolds = named(new QLabel(m_conditions.label(), frame), QStringLiteral("LabelReynolds"));
    LabelReynolds->setAlignment(Qt::AlignCenter);
    // A wing loading and its chord take two lines in the column's width.
    LabelReynolds->setWordWrap(true);
    LabelReynolds->setStyleSheet(
        QStringLiteral("QLabel { color: #00ff00; background: black; font-weight: bold; font-size: 7pt; }"));
    LabelReynolds->setToolTip(QStringLiteral("Conditions de travail : les caractéristiques sont montrées, classées et "
                                             "filtrées à ce nombre de Reynolds, ou le long du vol à cette charge "
                                             "alaire"));
    place(LabelReynolds, 60, 5355, 1500, 345);
    CommandReynolds = named(new QPushButton(QStringLiteral("Choisir…"), frame), QStringLiteral("CommandReynolds"));
    CommandReynolds->setToolTip(QStringLiteral("Choisir le nombre de Reynolds de travail, ou le calculer d'après la "
                                               "vitesse et la corde du modèle, ou travailler à une charge alaire"));
    place(CommandReynolds, 1620, 5355, 960, 315);
    LabelSource = named(new QLabel(frame), QStringLiteral("LabelSource"));
    LabelSource->setWordWrap(true);
    LabelSource->setStyleSheet(QStringLiteral("QLabel { font-size: 7pt; }"));
    place(LabelSource, 795, 5715, 1830, 675);
    connect(CommandReynolds, &QPushButton::clicked, this, &ReynoldsPanel::choose);
    // After the bindings have shown the row: the values at another Reynolds number go over them.
    connect(&m_source, &DataSource::currentRowChanged, this, &ReynoldsPanel::show);
}

void ReynoldsPanel::reload()
{
    // Starts from the default conditions, so a closed source leaves them too.
    m_conditions = {};
    if (m_source.isOpen()) {
        try {
            m_conditions = WorkingReynolds::conditions(m_source.database());
        } catch (const DbError&) {
            // Unreadable settings are the collection's figures; the next read says what is wrong.
        }
    }
    LabelReynolds->setText(m_conditions.label());
    // The label is updated before the boxes, so both show the same conditions.
    show();
}

void ReynoldsPanel::show()
{
    // Editable boxes only at the collection's own figures; any other Reynolds number or wing
    // loading makes them read only.
    const bool own = m_conditions.isCollectionFigures();
    const QStringList fields = PolarStore::valueFields();
    QString name;
    if (m_source.isOpen() && m_source.hasCurrentRow())
        name = m_source.field(QStringLiteral("Nom")).toString();
    // With no current row or an unnamed one, the boxes stay as they are and only their editability
    // follows the conditions; the empty AtReynolds hides every mark.
    if (name.isEmpty()) {
        LabelSource->clear();
        for (QLineEdit* box : std::as_const(m_boxes))
            box->setReadOnly(!own);
        showDoubts({});
        return;
    }
    try {
        const QSqlDatabase db = m_source.database();
        const WorkingReynolds::AtReynolds at = WorkingReynolds::at(db, name, m_conditions);
        if (own) {
            const QStringList& typed = at.typed;
            const std::optional<PolarStore::StoredPolar>& figures = at.figures;
            // This assumes m_boxes and valueFields list the same fields in the same order.
            for (int i = 0; i < m_boxes.size(); ++i) {
                // Back from another Reynolds number: the collection's value again in its box.
                if (m_boxes[i]->isReadOnly())
                    m_boxes[i]->setText(FieldText(m_source.field(fields[i])));
                m_boxes[i]->setReadOnly(false);
                // The tooltip is set anew on each show, which lets showDoubts append to it without
                // piling up lines.
                m_boxes[i]->setToolTip(tip(fields[i], collectionSource(typed.contains(fields[i]),
                                                                       m_source.field(fields[i]).isNull(), figures)));
            }
            // The line under the boxes names the typed fields, or is blank when none are typed.
            LabelSource->setText(typed.isEmpty() ? QString()
                                                 : QStringLiteral("Valeurs saisies : %1").arg(typed.join(QStringLiteral(", "))));
            showDoubts(at);
            return;
        }
        // The order must match valueFields and the boxes, because values[i] goes into box i; there
        // are eight entries.
        const std::optional<double> values[] = {at.values.alpha,    at.values.cm0,   at.values.czmax,
                                                at.values.czAtFmax, at.values.cxAtFmax, at.values.cxmin,
                                                at.values.czAtCxmin, at.values.fmax};
        const QString source = at.source.text();
        for (int i = 0; i < m_boxes.size(); ++i) {
            m_boxes[i]->setReadOnly(true);
            // A value missing at this Reynolds number empties the box instead of leaving the
            // collection's value in it.
            m_boxes[i]->setText(values[i] ? FieldText(*values[i]) : QString());
            m_boxes[i]->setToolTip(tip(
                fields[i], QStringLiteral("À %1 (Ncrit %2, Mach 0) : %3. En lecture seule : les valeurs de la collection "
                                          "sont celles de %4.")
                               .arg(m_conditions.label())
                               .arg(WorkingReynolds::FiguresNcrit)
                               .arg(source, WorkingReynolds::label(WorkingReynolds::FiguresReynolds))));
        }
        // The source text is written to read mid-sentence in the tooltip, so only its first letter
        // is uppercased here.
        LabelSource->setText(source.left(1).toUpper() + source.mid(1));
        showDoubts(at);
    } catch (const DbError& e) {
        LabelSource->setText(e.message());
        showDoubts({});
    }
}

// An orange "?" at the right end of each box whose value is doubtful, why in its tooltip; the box's
// own tooltip says it too.
void ReynoldsPanel::showDoubts(const WorkingReynolds::AtReynolds& at)
{
    const QStringList fields = PolarStore::valueFields();
    for (int i = 0; i < m_boxes.size(); ++i) {
        QLineEdit* box = m_boxes[i];
        // A mark is created the first time its box is seen and reused afterwards, one per box, as
        // a child of the box's parent.
        if (m_marks.size() <= i) {
            auto* mark = new QLabel(QStringLiteral("?"), box->parentWidget());
            mark->setObjectName(QStringLiteral("Doute") + fields[i]);
            mark->setAlignment(Qt::AlignCenter);
            mark->setStyleSheet(QStringLiteral("QLabel { color: black; background: #ffa030; font-weight: bold; }"));
            m_marks.append(mark);
        }
        QLabel* mark = m_marks[i];
        const QString why = at.doubtOf(fields[i]);
        // The side is the box height minus 4, at least 10. A 21-pixel box gives a 17-pixel square
        // set (21−17)/2 = 2 pixels down.
        const int side = std::max(10, box->height() - 4);
        // Inside the box at its right end: the boxes reach the frame's edge, and values are short.
        mark->setGeometry(box->geometry().right() - side - 1, box->y() + (box->height() - side) / 2, side, side);
        // Raised so that it draws over the box it overlaps.
        mark->raise();
        mark->setToolTip(why.isEmpty() ? QString() : QStringLiteral("Valeur douteuse : %1.").arg(why));
        mark->setVisible(!why.isEmpty());
        // This relies on show having just reset the box's tooltip; otherwise the doubt line would
        // be added once more on each call.
        if (!why.isEmpty())
            box->setToolTip(box->toolTip() + QStringLiteral("\nValeur douteuse : %1.").arg(why));
    }
}

void ReynoldsPanel::choose()
{
    // QPointer becomes null once the dialog is deleted on close, so a second click only raises the
    // open one.
    if (m_dialog) {
        m_dialog->raise();
        return;
    }
    // The chord proposed is 0 when no chord callback was given.
    m_dialog = new ReynoldsDialog(m_conditions, m_chordMm ? m_chordMm() : 0, LabelReynolds->window());
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_dialog, &QDialog::accepted, this, [this] { apply(m_dialog->conditions()); });
    // open() returns at once; the setting is written only from the accepted handler.
    m_dialog->open();
}

void ReynoldsPanel::apply(const WorkingReynolds::Conditions& conditions)
{
    // If the write fails, the user is told and m_conditions, the display and the signals are all
    // left unchanged.
    try {
        WorkingReynolds::setConditions(m_source.database(), conditions);
    } catch (const DbError& e) {
        m_dialogs.message(QStringLiteral("Les conditions de travail n'ont pas été changées :\n%1").arg(e.message()),
                          QStringLiteral("Profils"), UserDialogs::Icon::Warning);
        return;
    }
    // Reload happens before the signals, so a listener that reads conditions() gets the values
    // just written.
    reload();
    emit reynoldsChanged(m_conditions.reynolds);
    emit conditionsChanged(m_conditions);
}

// The current conditions are kept with loading and chordMm set to 0. For example, a wing loading
// of 35 at Re 100 000 becomes a plain Re 100 000.
void ReynoldsPanel::apply(double reynolds)
{
    WorkingReynolds::Conditions c = m_conditions;
    c.reynolds = reynolds;
    c.loading = 0;
    c.chordMm = 0;
    apply(c);
}
