#pragma once

#include "Controls.h"
#include "Profils.h"
#include "ScriptedDialogs.h"
#include "TestCollection.h"

#include <QComboBox>
#include <QtTest>
#include <memory>

// A main window on a throw-away collection, with the user played by a script. A test's fixture
// fills the collection and makes its folder the working folder (collection.enter()) in its
// constructor; the test then opens the window.
struct MainWindowFixture
{
    TestCollection collection;
    ScriptedDialogs dialogs;
    std::unique_ptr<Profils> window;

    // Opens the window in the working folder as the program does at start, loading and activating
    // it without showing it.
    Profils& open(Printers* printers = nullptr)
    {
        window = std::make_unique<Profils>(dialogs);
        if (printers)
            window->setPrinters(printers);
        window->Form_Load();
        window->Form_Activate();
        return *window;
    }
    // The same, showing the window: its first showing activates it. The name list loses the
    // focus, as it does once the user works elsewhere.
    Profils& show()
    {
        window = std::make_unique<Profils>(dialogs);
        window->Form_Load();
        window->show();
        if (!QTest::qWaitFor([this] { return !nameList()->currentText().isEmpty(); }))
            qWarning("the window showed no profile");
        nameList()->clearFocus();
        return *window;
    }
    Profils& w() { return *window; }
    QComboBox* nameList() const { return control<QComboBox>(*window, QStringLiteral("DBCombo1")); }
    // Makes a profile current in the name list, as the user does (chooseProfile).
    void pick(const QString& name) { chooseProfile(*window, name); }
};
