/*
 * Stands in for the user's dialogs in tests. Each message, question or input shown is appended to
 * shown, and each answer is taken from the front of its queue, one per call. When a queue is
 * empty, the call gets its fallback instead.
 */
#pragma once

#include "UserDialogs.h"

#include <QList>
#include <QQueue>
#include <QString>

// Plays the user: answers come from queues filled by the test, and everything the program
// said is recorded. Nothing blocks.
class ScriptedDialogs : public UserDialogs
{
public:
    struct Shown
    {
        QString kind; // "message", "question" or "input"
        QString text;
        QString title;
        Icon icon = Icon::None;
        bool defaultYes = false;
        QString proposed;
    };

    // Messages, questions and inputs, in the order they were shown; the file choosers add nothing
    // here.
    QList<Shown> shown;
    QQueue<bool> yesNoAnswers;                     // empty: the default button
    QQueue<std::optional<QString>> inputAnswers;   // empty: cancelled
    QQueue<QStringList> openAnswers;
    QQueue<QString> saveAnswers;
    int endedWith = -1;                            // exit code once the program was ended

    void message(const QString& text, const QString& title, Icon icon) override
    {
        shown.append({QStringLiteral("message"), text, title, icon, false, {}});
    }
    bool askYesNo(const QString& text, const QString& title, Icon icon, bool defaultYes) override
    {
        shown.append({QStringLiteral("question"), text, title, icon, defaultYes, {}});
        // An empty queue gives the question's own default, so a test that queued nothing gets
        // defaultYes back.
        return yesNoAnswers.isEmpty() ? defaultYes : yesNoAnswers.dequeue();
    }
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& proposed) override
    {
        shown.append({QStringLiteral("input"), prompt, title, Icon::None, false, proposed});
        return inputAnswers.isEmpty() ? std::nullopt : inputAnswers.dequeue();
    }
    QStringList openFiles(const QString&, const QString&) override
    {
        // No queued answer acts as a chooser closed without a choice: an empty list here, an empty
        // name in saveFile.
        return openAnswers.isEmpty() ? QStringList() : openAnswers.dequeue();
    }
    QString saveFile(const QString&, const QString&, const QString&) override
    {
        return saveAnswers.isEmpty() ? QString() : saveAnswers.dequeue();
    }
    void endProgram(int exitCode) override { endedWith = exitCode; }

    // Only the texts of plain messages, in order; questions and inputs are left out.
    QStringList messages() const
    {
        QStringList texts;
        for (const Shown& s : shown) {
            if (s.kind == QLatin1String("message"))
                texts.append(s.text);
        }
        return texts;
    }
};
