/*
 * Stands in for the user behind UserDialogs: each dialog call first appends a Shown record, then
 * answers from the matching queue, or falls back to the caller's default, a cancel or an empty
 * result when the test left that queue empty. Progress dialogs go to progresses, and each
 * ScriptedProgress handed out writes its steps back into its own entry. A test fills the queues
 * before the action and reads shown, messages(), progresses and endedWith after it. The
 * ScriptedDialogs must outlive every progress it returns.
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
    // Defined after the class, because its body reaches progresses and cancelProgressAt, which
    // need a complete ScriptedDialogs.
    class ScriptedProgress;

public:
    // One record per dialog call, in call order. Fields a kind does not use keep their defaults,
    // so a message has defaultYes false and an empty proposed.
    struct Shown
    {
        QString kind; // "message", "question", "choice" or "input"
        QString text;
        QString title;
        Icon icon = Icon::None;
        bool defaultYes = false;
        QString proposed; // an input's proposed text; a choice's buttons, joined by '|'
    };

    QList<Shown> shown;
    QQueue<bool> yesNoAnswers;                     // empty: the default button
    QQueue<std::optional<QString>> inputAnswers;   // empty: cancelled
    QQueue<int> choiceAnswers;                     // empty: the default button
    // An empty queue makes openFiles return an empty list and saveFile an empty path.
    QQueue<QStringList> openAnswers;
    QQueue<QString> saveAnswers;
    int endedWith = -1;                            // exit code once the program was ended
    struct ProgressShown
    {
        QString title;
        QString cancelText;
        int total = 0;
        QList<int> steps;
        QStringList texts;
    };
    QList<ProgressShown> progresses;
    int cancelProgressAt = -1;                     // the step at which the user cancels

    void message(const QString& text, const QString& title, Icon icon) override
    {
        shown.append({QStringLiteral("message"), text, title, icon, false, {}});
    }
    bool askYesNo(const QString& text, const QString& title, Icon icon, bool defaultYes) override
    {
        shown.append({QStringLiteral("question"), text, title, icon, defaultYes, {}});
        // Answers are used in the order they were queued; defaultYes is the value the caller
        // passed.
        return yesNoAnswers.isEmpty() ? defaultYes : yesNoAnswers.dequeue();
    }
    int choose(const QString& text, const QString& title, Icon icon, const QStringList& buttons,
               int defaultButton) override
    {
        shown.append({QStringLiteral("choice"), text, title, icon, false, buttons.join(QLatin1Char('|'))});
        // The answer is an int in the caller's own button numbering. With none queued, the
        // caller's defaultButton comes back.
        return choiceAnswers.isEmpty() ? defaultButton : choiceAnswers.dequeue();
    }
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& proposed) override
    {
        shown.append({QStringLiteral("input"), prompt, title, Icon::None, false, proposed});
        return inputAnswers.isEmpty() ? std::nullopt : inputAnswers.dequeue();
    }
    // File choices are not recorded in shown, so shown.size() and messages() count only the four
    // dialog kinds.
    QStringList openFiles(const QString&, const QString&) override
    {
        return openAnswers.isEmpty() ? QStringList() : openAnswers.dequeue();
    }
    QString saveFile(const QString&, const QString&, const QString&) override
    {
        return saveAnswers.isEmpty() ? QString() : saveAnswers.dequeue();
    }
    void endProgram(int exitCode) override { endedWith = exitCode; }
    std::unique_ptr<Progress> progress(const QString& title, const QString& cancelText, int total) override;

    // Keeps the messages in the order they were shown and skips questions, choices and inputs.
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

class ScriptedDialogs::ScriptedProgress : public UserDialogs::Progress
{
public:
    ScriptedProgress(ScriptedDialogs& dialogs, int index) : m_dialogs(dialogs), m_index(index) {}
    bool step(int done, const QString& text) override
    {
        // The entry is looked up by index at each step rather than held by reference, because a
        // later append to progresses may reallocate the QList and leave an old reference dangling.
        ProgressShown& p = m_dialogs.progresses[m_index];
        p.steps.append(done);
        p.texts.append(text);
        // The step is logged before the answer, so the cancelling step appears in steps too.
        // cancelProgressAt is compared with the done value passed in, not with the number of
        // calls.
        return done != m_dialogs.cancelProgressAt;
    }

private:
    ScriptedDialogs& m_dialogs;
    int m_index;
};

inline std::unique_ptr<UserDialogs::Progress> ScriptedDialogs::progress(const QString& title, const QString& cancelText,
                                                                        int total)
{
    progresses.append({title, cancelText, total, {}, {}});
    // The index of the entry just appended, which this progress writes to from now on.
    return std::make_unique<ScriptedProgress>(*this, int(progresses.size()) - 1);
}
