// The commands that change the collection: delete, rename, add, copy, import, export and the
// modified copy.

#include "CollectionChanges.h"

#include "CurrentProfile.h"

#include "AirfoilExchange.h"
#include "DataSource.h"
#include "Database.h"
#include "DbError.h"
#include "ModifyProfileWindow.h"
#include "ProfileNames.h"
#include "ProfileStore.h"
#include "Statements.h"
#include "UserDialogs.h"

#include <QRegularExpression>
#include <QWidget>

namespace {

// Delete, rename and edit leave the reserved profile alone; only its exact name counts.
bool mayChange(const QString& listText)
{
    return !ProfileNames::isReserved(listText);
}


// The questions of an import: a progress box when there are several files, and what to do
// with a name the collection already holds.
class DialogsImportListener : public AirfoilExchange::Listener
{
public:
    DialogsImportListener(UserDialogs& dialogs, const QSqlDatabase& db, int files) : m_dialogs(dialogs), m_db(db)
    {
        if (files > 1)
            m_progress = m_dialogs.progress(QStringLiteral("Importer"), QStringLiteral("Annuler"), files);
    }
    bool progress(int done, int, const QString& fileName) override
    {
        return !m_progress || m_progress->step(done, QStringLiteral("Fichier ") + fileName);
    }
    AirfoilExchange::Decision existing(const QString& name, const QString& fileName) override
    {
        using Kind = AirfoilExchange::Decision::Kind;
        // The reserved profile cannot be replaced: only another name is asked for.
        if (!ProfileNames::isReserved(name, ProfileNames::Match::IgnoringCapitals)) {
            const int choice = m_dialogs.choose(
                QStringLiteral("Fichier %1 : le profil %2 existe déjà.\n"
                               "Le remplacer (ses points et ses caractéristiques), ou importer le fichier sous un "
                               "autre nom ?")
                    .arg(fileName, name),
                QStringLiteral("Importer"), UserDialogs::Icon::Question,
                {QStringLiteral("Remplacer"), QStringLiteral("Autre nom"), QStringLiteral("Annuler")}, 1);
            if (choice == 0)
                return {Kind::Replace, {}};
            if (choice != 1)
                return {Kind::Skip, {}};
        }
        const auto answer = m_dialogs.input(QStringLiteral("Nom du Profil"), QStringLiteral("Fichier ") + fileName,
                                            ProfileStore::freeName(m_db, name));
        if (!answer || answer->trimmed().isEmpty())
            return {Kind::Skip, {}};
        return {Kind::Rename, answer->trimmed()};
    }
    void done() { m_progress.reset(); }

private:
    UserDialogs& m_dialogs;
    QSqlDatabase m_db;
    std::unique_ptr<UserDialogs::Progress> m_progress;
};

} // namespace

// A file name proposed for a profile: its name without the characters that Windows, macOS or
// Linux refuse in a file name, without the dots and blanks Windows drops at the end, and with
// one ".dat".
QString ExportFileName(const QString& name)
{
    static const QRegularExpression refused(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f\\x7f]"));
    static const QRegularExpression datEnd(QStringLiteral("\\.dat$"), QRegularExpression::CaseInsensitiveOption);
    QString file = name.trimmed();
    file.replace(refused, QStringLiteral("_"));
    file.remove(datEnd);
    while (file.endsWith(QLatin1Char('.')) || file.endsWith(QLatin1Char(' ')))
        file.chop(1);
    while (file.startsWith(QLatin1Char('.')))
        file.remove(0, 1);
    return (file.isEmpty() ? QStringLiteral("profil") : file) + QStringLiteral(".dat");
}

CollectionChanges::CollectionChanges(UserDialogs& dialogs, CurrentProfile& profile, QWidget* window)
    : QObject(window), m_dialogs(dialogs), m_profile(profile), m_window(window)
{
}

// The points and the characteristics go together or not at all. The window then shows a profile
// that exists, the first of the collection, in the list, the plot, the comment and the boxes.
void CollectionChanges::deleteProfile()
{
    if (m_profile.refusedWithoutProfile(QStringLiteral("Supprimer")))
        return;
    const QString listText = m_profile.listText();
    if (!mayChange(listText))
        return;
    if (!m_dialogs.askYesNo(QStringLiteral("Confirmez la Suppression de ") + listText, QStringLiteral("ATTENTION"),
                            UserDialogs::Icon::Critical, false))
        return;
    const QString name = listText.trimmed();
    // A point being typed into the grid would otherwise be stored after the deletion, under
    // the deleted name.
    if (!m_profile.storeTypedValues())
        return;
    try {
        ProfileStore::remove(m_profile.database(), name);
    } catch (const DbError& e) {
        m_dialogs.message(QStringLiteral("Le profil %1 n'a pas été supprimé :\n%2").arg(name, e.message()),
                          QStringLiteral("ATTENTION"), UserDialogs::Icon::Critical);
        return;
    }
    // Every source reads the collection again, so that none keeps a row of the deleted profile
    // for what is typed next.
    try {
        DataSource& points = m_profile.points();
        for (DataSource* source : {&points, &m_profile.names(), &m_profile.characteristics()})
            source->refresh();
        QString next;
        if (points.hasCurrentRow()) {
            points.moveFirst();
            next = points.field(0).toString();
        }
        m_profile.setListText(next);
        if (!next.isEmpty())
            m_profile.characteristics().findFirst(Statements::activationCriterion(next));
        m_profile.show(QStringLiteral("10"));
    } catch (const DbError& e) {
        if (!e.alreadyReported())
            emit failed(e.message());
    }
}

// The characteristics row follows the points under the new name. A name another profile
// bears, or a list text that names no profile, is refused: nothing changes.
void CollectionChanges::renameProfile()
{
    if (m_profile.refusedWithoutProfile(QStringLiteral("Renommer")))
        return;
    const QString listText = m_profile.listText();
    if (!mayChange(listText))
        return;
    const QString oldName = listText.toUpper();
    const auto answer = m_dialogs.input(QStringLiteral("Nom du Profil"), listText, oldName);
    if (!answer || answer->trimmed().isEmpty())
        return;
    const QString newName = answer->toUpper();
    if (!m_profile.storeTypedValues())
        return;
    try {
        ProfileStore::rename(m_profile.database(), oldName, newName);
        m_profile.names().refresh();
        m_profile.setListText(newName);
    } catch (const ProfileStore::Refusal& e) {
        m_dialogs.message(e.message() + QStringLiteral("\nLe profil n'a pas été renommé."), QStringLiteral("Renommer"),
                          UserDialogs::Icon::Warning);
    } catch (const CollectionBusy& e) {
        // Another program writing is no reason to end this one: nothing was changed.
        m_dialogs.message(e.message(), QStringLiteral("Renommer"), UserDialogs::Icon::Warning);
    } catch (const DbError& e) {
        emit failed(e.message());
    }
}

// A new profile starts with its characteristics row; its points are typed into the grid,
// and the name list offers it once it has some.
void CollectionChanges::addProfile()
{
    const auto answer = m_dialogs.input(QStringLiteral("Nom du Profil à ajouter"), QStringLiteral("Ajouter"), {});
    if (!answer || answer->trimmed().isEmpty())
        return;
    const QString name = answer->trimmed().toUpper();
    try {
        ProfileStore::add(m_profile.database(), name);
        m_profile.setListText(name);
        m_profile.characteristics().findFirst(Statements::activationCriterion(name));
        m_profile.draw();
        if (m_profile.editing())
            m_profile.load();
        else
            m_profile.startEditing();
    } catch (const ProfileStore::Refusal& e) {
        m_dialogs.message(e.message() + QStringLiteral("\nLe profil n'a pas été ajouté."), QStringLiteral("Ajouter"),
                          UserDialogs::Icon::Warning);
    } catch (const DbError& e) {
        if (!e.alreadyReported())
            m_dialogs.message(e.message(), QStringLiteral("Ajouter"), UserDialogs::Icon::Warning);
    }
}

// The copy becomes the current profile, with what was typed into the boxes and the grid.
void CollectionChanges::copyProfile()
{
    if (m_profile.refusedWithoutProfile(QStringLiteral("Copier sous")))
        return;
    const QString from = m_profile.name();
    if (!m_profile.storeTypedValues())
        return;
    try {
        const QSqlDatabase db = m_profile.database();
        const auto answer = m_dialogs.input(QStringLiteral("Copier sous"), from, ProfileStore::freeName(db, from.toUpper()));
        if (!answer || answer->trimmed().isEmpty())
            return;
        const QString to = answer->trimmed().toUpper();
        ProfileStore::copy(db, from, to);
        m_profile.names().refresh();
        m_profile.setListText(to);
    } catch (const ProfileStore::Refusal& e) {
        m_dialogs.message(e.message() + QStringLiteral("\nLe profil n'a pas été copié."), QStringLiteral("Copier sous"),
                          UserDialogs::Icon::Warning);
        return;
    } catch (const DbError& e) {
        if (!e.alreadyReported())
            m_dialogs.message(e.message(), QStringLiteral("Copier sous"), UserDialogs::Icon::Warning);
        return;
    }
    m_profile.showChosen();
}

// Each file is one profile, stored whole or not at all; one summary tells what became of
// every file. The first profile imported becomes the current one.
void CollectionChanges::importFiles()
{
    const QStringList files = m_dialogs.openFiles(QStringLiteral("Importer"),
                                                  QStringLiteral("Profils (*.dat *.txt);;Tous les fichiers (*)"));
    // An import may replace the profile on show: what was typed for it is stored first.
    if (files.isEmpty() || !m_profile.storeTypedValues())
        return;
    QList<AirfoilExchange::Result> results;
    try {
        const QSqlDatabase db = m_profile.database();
        DialogsImportListener listener(m_dialogs, db, int(files.size()));
        results = AirfoilExchange::importFiles(db, files, listener);
        listener.done();
        m_profile.names().refresh();
    } catch (const DbError& e) {
        m_dialogs.message(e.message(), QStringLiteral("Importer"), UserDialogs::Icon::Warning);
        if (results.isEmpty())
            return;
    }
    m_dialogs.message(AirfoilExchange::totals(results) + QStringLiteral("\n\n") + AirfoilExchange::summary(results),
                      QStringLiteral("Importer"),
                      AirfoilExchange::allImported(results) ? UserDialogs::Icon::Information
                                                            : UserDialogs::Icon::Warning);
    for (const AirfoilExchange::Result& r : std::as_const(results)) {
        if (r.outcome == AirfoilExchange::Outcome::Imported) {
            m_profile.showNamed(r.name);
            break;
        }
    }
}

// The current profile as a Selig file, which XFoil, XFLR5 and the UIUC tools read.
void CollectionChanges::exportProfile()
{
    if (m_profile.refusedWithoutProfile(QStringLiteral("Exporter")))
        return;
    const QString listText = m_profile.listText();
    const QString name = listText.trimmed();
    if (!m_dialogs.askYesNo(QStringLiteral("Confirmez l'Export du Profil  ") + listText, QStringLiteral("Exporter"),
                            UserDialogs::Icon::Question, true))
        return;
    const QString path = m_dialogs.saveFile(QStringLiteral("Exporter"), ExportFileName(name),
                                            QStringLiteral("Profils Selig (*.dat);;Tous les fichiers (*)"));
    if (path.isEmpty() || !m_profile.storeTypedValues())
        return;
    try {
        m_dialogs.message(AirfoilExchange::exportProfile(m_profile.database(), name, path),
                          QStringLiteral("Exporter"), UserDialogs::Icon::Information);
    } catch (const DbError& e) {
        m_dialogs.message(e.message(), QStringLiteral("Exporter"), UserDialogs::Icon::Warning);
    } catch (const AirfoilFile::Error& e) {
        m_dialogs.message(e.message(), QStringLiteral("Exporter"), UserDialogs::Icon::Warning);
    }
}

// The window works on the points as they stand: what was typed into the grid is stored first.
// It is modal, so that the profile it started from stays the current one while it is open; a
// profile it stores joins the name list and becomes the current one.
void CollectionChanges::modifyProfile()
{
    if (m_profile.refusedWithoutProfile(QStringLiteral("Modifier le profil")) || !m_profile.storeTypedValues())
        return;
    auto* window = new ModifyProfileWindow(m_dialogs, m_profile.database(), m_profile.listText(), m_window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(Qt::ApplicationModal);
    connect(window, &ModifyProfileWindow::profileStored, this, [this](const QString& name) {
        m_profile.refreshNameList();
        m_profile.showNamed(name);
    });
    window->show();
}
