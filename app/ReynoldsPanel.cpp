#include "ReynoldsPanel.h"

#include "Conversions.h"
#include "DataSource.h"
#include "DbError.h"
#include "PolarStore.h"
#include "ReynoldsDialog.h"
#include "Twips.h"
#include "UserDialogs.h"
#include "WorkingReynolds.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using Twips::named;
using Twips::place;

namespace {

QString tip(const QString& caption, const QString& source)
{
    return caption + QStringLiteral(" — ") + source;
}

} // namespace

ReynoldsPanel::ReynoldsPanel(QWidget* frame, const QList<QLineEdit*>& valueBoxes, DataSource& characteristics,
                             UserDialogs& dialogs, std::function<double()> chordMm)
    : QObject(frame),
      m_boxes(valueBoxes),
      m_source(characteristics),
      m_dialogs(dialogs),
      m_chordMm(std::move(chordMm)),
      m_reynolds(WorkingReynolds::FiguresReynolds)
{
    LabelReynolds = named(new QLabel(WorkingReynolds::label(m_reynolds), frame), QStringLiteral("LabelReynolds"));
    LabelReynolds->setAlignment(Qt::AlignCenter);
    LabelReynolds->setStyleSheet(
        QStringLiteral("QLabel { color: #00ff00; background: black; font-weight: bold; font-size: 8pt; }"));
    LabelReynolds->setToolTip(QStringLiteral("Nombre de Reynolds de travail : les caractéristiques sont montrées, "
                                             "classées et filtrées à ce nombre de Reynolds"));
    place(LabelReynolds, 60, 5370, 1500, 285);
    CommandReynolds = named(new QPushButton(QStringLiteral("Choisir…"), frame), QStringLiteral("CommandReynolds"));
    CommandReynolds->setToolTip(QStringLiteral("Choisir le nombre de Reynolds de travail, ou le calculer d'après la "
                                               "vitesse et la corde du modèle"));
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
    m_reynolds = WorkingReynolds::FiguresReynolds;
    if (m_source.isOpen()) {
        try {
            m_reynolds = WorkingReynolds::reynolds(m_source.database());
        } catch (const DbError&) {
            // An unreadable setting is the collection's figures; the next read says what is wrong.
        }
    }
    LabelReynolds->setText(WorkingReynolds::label(m_reynolds));
    show();
}

void ReynoldsPanel::show()
{
    const bool own = m_reynolds == WorkingReynolds::FiguresReynolds;
    const QStringList fields = PolarStore::valueFields();
    QString name;
    if (m_source.isOpen() && m_source.hasCurrentRow())
        name = m_source.field(QStringLiteral("Nom")).toString();
    if (name.isEmpty()) {
        LabelSource->clear();
        for (QLineEdit* box : std::as_const(m_boxes))
            box->setReadOnly(!own);
        return;
    }
    try {
        const QSqlDatabase db = m_source.database();
        if (own) {
            const QStringList typed = PolarStore::typedFields(db, name);
            for (int i = 0; i < m_boxes.size(); ++i) {
                // Back from another Reynolds number: the collection's value again in its box.
                if (m_boxes[i]->isReadOnly())
                    m_boxes[i]->setText(FieldText(m_source.field(fields[i])));
                m_boxes[i]->setReadOnly(false);
                m_boxes[i]->setToolTip(
                    tip(fields[i], typed.contains(fields[i])
                                       ? QStringLiteral("valeur saisie")
                                       : WorkingReynolds::Source{WorkingReynolds::Source::Collection}.text()));
            }
            LabelSource->setText(typed.isEmpty() ? QString()
                                                 : QStringLiteral("Valeurs saisies : %1").arg(typed.join(QStringLiteral(", "))));
            return;
        }
        const WorkingReynolds::AtReynolds at = WorkingReynolds::at(db, name, m_reynolds);
        const std::optional<double> values[] = {at.values.alpha,    at.values.cm0,   at.values.czmax,
                                                at.values.czAtFmax, at.values.cxAtFmax, at.values.cxmin,
                                                at.values.czAtCxmin, at.values.fmax};
        const QString source = at.source.text();
        for (int i = 0; i < m_boxes.size(); ++i) {
            m_boxes[i]->setReadOnly(true);
            m_boxes[i]->setText(values[i] ? FieldText(*values[i]) : QString());
            m_boxes[i]->setToolTip(tip(fields[i], QStringLiteral("%1 : %2").arg(WorkingReynolds::label(m_reynolds), source)));
        }
        LabelSource->setText(source.left(1).toUpper() + source.mid(1));
    } catch (const DbError& e) {
        LabelSource->setText(e.message());
    }
}

void ReynoldsPanel::choose()
{
    if (m_dialog) {
        m_dialog->raise();
        return;
    }
    m_dialog = new ReynoldsDialog(m_reynolds, m_chordMm ? m_chordMm() : 0, LabelReynolds->window());
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_dialog, &QDialog::accepted, this, [this] { apply(m_dialog->reynolds()); });
    m_dialog->open();
}

void ReynoldsPanel::apply(double reynolds)
{
    try {
        WorkingReynolds::setReynolds(m_source.database(), reynolds);
    } catch (const DbError& e) {
        m_dialogs.message(QStringLiteral("Le nombre de Reynolds de travail n'a pas été changé :\n%1").arg(e.message()),
                          QStringLiteral("Profils"), UserDialogs::Icon::Warning);
        return;
    }
    reload();
    emit reynoldsChanged(m_reynolds);
}
