#pragma once

#include <QString>

class UserDialogs;

namespace PagesFile {

// Asks where to write pages (PDF, SVG or DXF), proposing name with the characters a file name
// cannot hold replaced. A path without one of these suffixes gets ".pdf". Empty when the user
// gave up.
QString ask(UserDialogs& dialogs, const QString& title, const QString& name);

} // namespace PagesFile
