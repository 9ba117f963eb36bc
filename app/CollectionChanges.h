#pragma once

#include <QObject>
#include <QString>

class CurrentProfile;
class QWidget;
class UserDialogs;

// The file name proposed when a profile is exported: the profile's name made safe for every
// system, with one ".dat".
QString ExportFileName(const QString& name);

// The commands of the menus "Edition" and "Fichiers" that change the collection or take a
// profile out of it: delete, rename, add, copy, import, export, and the modified copy. Each
// stores what was typed first, and shows the profile it leaves current.
class CollectionChanges : public QObject
{
    Q_OBJECT

public:
    CollectionChanges(UserDialogs& dialogs, CurrentProfile& profile, QWidget* window);

    // After confirmation, deletes the current profile's points and characteristics together.
    void deleteProfile();
    // Renames the current profile's points and characteristics to a name asked, in capitals.
    void renameProfile();
    // Asks a name, creates the profile's characteristics row and opens the point grid for it.
    void addProfile();
    // Copies the current profile, points and characteristics, under a name asked.
    void copyProfile();
    // Reads airfoil files (Selig or Lednicer), one profile each.
    void importFiles();
    // Writes the current profile to a Selig file.
    void exportProfile();
    // Opens the window that stores a modified copy of the current profile.
    void modifyProfile();

signals:
    // A failure after which the program cannot go on.
    void failed(const QString& message);

private:
    UserDialogs& m_dialogs;
    CurrentProfile& m_profile;
    QWidget* m_window;
};
