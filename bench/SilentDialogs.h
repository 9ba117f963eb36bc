#pragma once

#include "UserDialogs.h"

// Dialogs that answer every question with its default and show nothing: the windows measured
// run as they would for a user who accepts what they propose.
class SilentDialogs : public UserDialogs
{
public:
    void message(const QString&, const QString&, Icon) override {}
    bool askYesNo(const QString&, const QString&, Icon, bool defaultYes) override { return defaultYes; }
    int choose(const QString&, const QString&, Icon, const QStringList&, int defaultButton) override
    {
        return defaultButton;
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return {}; }
    QStringList openFiles(const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
    void endProgram(int) override {}
};
