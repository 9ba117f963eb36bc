// The menu "Analyse": the characteristics computed with XFoil, and the window "Polaire".

#include "AnalysisCommands.h"

#include "CurrentProfile.h"
#include "ReynoldsPanel.h"
#include "ShippedFigures.h"
#include "ShippedSections.h"

#include "Analysis.h"
#include "AnalysisDialog.h"
#include "AnalysisRun.h"
#include "DataSource.h"
#include "Database.h"
#include "DbError.h"
#include "PolarStore.h"
#include "PolarWindow.h"
#include "Statements.h"
#include "UserDialogs.h"

#include <QApplication>

namespace {

// The question asked once per run when profiles hold values the user typed.
QString typedQuestion(const QSqlDatabase& db, const QStringList& names, const QStringList& typed)
{
    // With one name, typed holds that same profile, so its typed fields can be listed.
    if (names.size() == 1)
        return QStringLiteral("Le profil %1 a des valeurs saisies (%2).\n"
                              "Remplacer les valeurs déjà saisies par celles du calcul ?")
            .arg(typed.first(), PolarStore::typedFields(db, typed.first()).join(QStringLiteral(", ")));
    // At most eight names are listed: eleven typed profiles show eight and an ellipsis.
    QStringList shown = typed.mid(0, 8);
    if (typed.size() > shown.size())
        shown.append(QStringLiteral("…"));
    return QStringLiteral("%1 profil(s) sur %2 ont des valeurs saisies (%3).\n"
                          "Remplacer les valeurs déjà saisies par celles du calcul ?")
        .arg(typed.size())
        .arg(names.size())
        .arg(shown.join(QStringLiteral(", ")));
}

} // namespace

// The window is the QObject parent, so these commands are destroyed with it.
AnalysisCommands::AnalysisCommands(UserDialogs& dialogs, CurrentProfile& profile, ReynoldsPanel& reynolds,
                                   QWidget* window)
    : QObject(window), m_dialogs(dialogs), m_profile(profile), m_reynolds(reynolds), m_window(window)
{
}

void AnalysisCommands::addShippedPolars()
{
    const QString title = QStringLiteral("Polaires livrées");
    if (!m_dialogs.askYesNo(QStringLiteral("Ajouter à la collection les polaires livrées avec Profils "
                                           "(Re 50 000 à 1 000 000) qui lui manquent ?\nRien de ce qu'elle "
                                           "contient n'est remplacé ; les valeurs saisies restent."),
                            title, UserDialogs::Icon::Question, true))
        return;
    // Only DbError is caught. The cursor is restored before the message, so the message is not
    // shown under a wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString said;
    UserDialogs::Icon icon = UserDialogs::Icon::Information;
    try {
        const ShippedFigures::Added added =
            ShippedFigures::addShipped(m_profile.characteristics().database(), ShippedSections::dataFolder());
        said = QStringLiteral("%1 polaire(s) livrée(s) ajoutée(s) à %2 profil(s).").arg(added.polars).arg(added.profiles);
        if (added.otherPoints > 0)
            said += QStringLiteral("\n%1 profil(s) portant le nom d'une section livrée ont d'autres points : "
                                   "laissés sans ses polaires.")
                        .arg(added.otherPoints);
    } catch (const DbError& e) {
        said = QStringLiteral("Les polaires livrées n'ont pas été ajoutées :\n%1").arg(e.message());
        icon = UserDialogs::Icon::Warning;
    }
    QApplication::restoreOverrideCursor();
    m_reynolds.show();
    m_dialogs.message(said, title, icon);
}

void AnalysisCommands::analyseProfile()
{
    // Even the whole-collection command needs a current profile.
    if (!m_profile.refusedWithoutProfile(QStringLiteral("Analyse")))
        analyse(false);
}

void AnalysisCommands::analyseCollection()
{
    if (!m_profile.refusedWithoutProfile(QStringLiteral("Analyse")))
        analyse(true);
}

void AnalysisCommands::showPolar()
{
    if (m_profile.refusedWithoutProfile(QStringLiteral("Polaire")))
        return;
    PolarWindow* window = openPolarWindow();
    window->show();
    window->raise();
}

PolarWindow* AnalysisCommands::openPolarWindow()
{
    // Built once and reused while m_polarWindow still holds it; the window deletes itself when
    // closed.
    if (!m_polarWindow) {
        auto* window = new PolarWindow(m_dialogs, m_window);
        window->setAttribute(Qt::WA_DeleteOnClose);
        m_polarWindow = window;
        // The window follows the current profile, at the working conditions.
        const auto follow = [this, window](const WorkingReynolds::Conditions& conditions) {
            window->showProfile(m_profile.database(), m_profile.name(), conditions);
        };
        // A new drawing reads the panel's current conditions, while a change of conditions passes
        // its own. The window is the context object, so both connections end when it is deleted.
        connect(&m_profile, &CurrentProfile::drawn, window, [this, follow] { follow(m_reynolds.conditions()); });
        connect(&m_reynolds, &ReynoldsPanel::conditionsChanged, window, follow);
        // Shows the current profile at once, without waiting for a signal.
        follow(m_reynolds.conditions());
    }
    return static_cast<PolarWindow*>(m_polarWindow.data());
}

void AnalysisCommands::compareInPolarWindow(const QString& name)
{
    PolarWindow* window = openPolarWindow();
    // The polar at the working Reynolds number is tried first. The call without a Reynolds number
    // is made only when that first call returns false.
    window->addPolar(name, m_reynolds.reynolds()) || window->addPolar(name);
    window->show();
    window->raise();
}

// The dialog and the run do not block the window: the dialog is opened, not executed, and the
// run goes on from the event loop while the progress box tells how far it is.
void AnalysisCommands::analyse(bool wholeCollection)
{
    // Only one dialog or run at a time; m_run is cleared when a run finishes.
    if (m_run || m_dialog) {
        m_dialogs.message(QStringLiteral("Un calcul est déjà en cours."), QStringLiteral("Analyse"),
                          UserDialogs::Icon::Information);
        return;
    }
    // Said once, before anything is asked, rather than once a profile.
    if (const QString missing = Analysis::xfoilMissing(); !missing.isEmpty()) {
        m_dialogs.message(missing, QStringLiteral("Analyse"), UserDialogs::Icon::Warning);
        return;
    }
    // A false result ends the command before the dialog opens.
    if (!m_profile.storeTypedValues())
        return;
    // Captured now, so a single-profile run computes the profile that was current when the dialog
    // opened, even if the current profile changes while the dialog is open.
    const QString current = m_profile.name();
    // The polar the builder will read first is the one at the working Reynolds number.
    auto* dialog =
        new AnalysisDialog(wholeCollection, wholeCollection ? QStringLiteral("toute la collection") : current,
                           m_reynolds.reynolds(), m_window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    m_dialog = dialog;
    connect(dialog, &QDialog::accepted, this, [this, dialog, wholeCollection, current] {
        const QSqlDatabase db = m_profile.database();
        QList<XfoilJob> jobs;
        bool replace = false;
        try {
            // The dialog's selection and conditions choose the names only for the whole
            // collection; a single profile is always computed.
            const QStringList names =
                wholeCollection ? Analysis::profileNames(db, dialog->selection(), dialog->conditions()) : QStringList{current};
            if (names.isEmpty()) {
                m_dialogs.message(
                    QStringLiteral("Aucun profil à calculer : tous ont déjà des caractéristiques."),
                    QStringLiteral("Analyse"), UserDialogs::Icon::Information);
                return;
            }
            const QStringList typed = Analysis::withTypedValues(db, names);
            if (!typed.isEmpty()) {
                // 0 replaces the typed values and 1 keeps them; any other answer, including the
                // third button, ends without running.
                const int choice = m_dialogs.choose(
                    typedQuestion(db, names, typed), QStringLiteral("Analyse"), UserDialogs::Icon::Question,
                    {QStringLiteral("Remplacer les valeurs saisies"),
                     QStringLiteral("Garder les valeurs saisies"), QStringLiteral("Annuler le calcul")},
                    1);
                if (choice != 0 && choice != 1)
                    return;
                replace = choice == 0;
            }
            QStringList refused;
            // For one profile no list is passed, so a refusal is thrown rather than listed.
            jobs = Analysis::jobs(db, names, wholeCollection ? &refused : nullptr);
            if (!refused.isEmpty())
                m_dialogs.message(QStringLiteral("Ces profils ne sont pas calculés :\n") +
                                      refused.join(QLatin1Char('\n')),
                                  QStringLiteral("Analyse"), UserDialogs::Icon::Warning);
            // Every profile may have been refused; then no run starts.
            if (jobs.isEmpty())
                return;
        } catch (const DbError& e) {
            m_dialogs.message(e.message(), QStringLiteral("Analyse"), UserDialogs::Icon::Warning);
            return;
        }
        XfoilSettings settings;
        settings.jobs = dialog->jobs();
        auto* run = new AnalysisRun(m_dialogs, db, jobs, dialog->conditions(), settings, replace, this);
        m_run = run;
        // Refreshes the view as each profile is stored, but only when it is the current one under
        // Database::compareNames.
        connect(run, &AnalysisRun::profileStored, this, [this](const QString& name) {
            if (Database::compareNames(name, m_profile.name()) == 0)
                showAnalysedProfile();
        });
        connect(run, &AnalysisRun::finished, this, [this, run] {
            // Deleted later, since the run is emitting this signal. Clearing m_run lets a new
            // analysis start.
            run->deleteLater();
            m_run = nullptr;
            showAnalysedProfile();
        });
        run->start();
    });
    // open() rather than exec(), so the main window stays responsive while the dialog is up.
    dialog->open();
}

void AnalysisCommands::showAnalysedProfile()
{
    try {
        m_profile.reloadCharacteristics();
    } catch (const DbError& e) {
        // An error the store already reported is not shown a second time.
        if (!e.alreadyReported())
            m_dialogs.message(e.message(), QStringLiteral("Analyse"), UserDialogs::Icon::Warning);
        return;
    }
    // Drawing again moves the boxes to the profile's row and the polar window to its polar.
    m_profile.showChosen();
}
