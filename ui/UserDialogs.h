#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QWidget;

// Everything the program asks or tells the user, and the end of the program. The program uses
// the Qt boxes; tests play the user with a scripted implementation.
class UserDialogs
{
public:
    enum class Icon { None, Information, Warning, Critical, Question };

    virtual ~UserDialogs() = default;
    // A message with an OK button.
    virtual void message(const QString& text, const QString& title = {}, Icon icon = Icon::Information) = 0;
    // A question with the buttons Yes and No; true for Yes.
    virtual bool askYesNo(const QString& text, const QString& title, Icon icon, bool defaultYes) = 0;
    // A question with buttons that say what they do; the index of the button chosen, -1 when
    // the box was closed without a choice.
    virtual int choose(const QString& text, const QString& title, Icon icon, const QStringList& buttons,
                       int defaultButton) = 0;
    // An input box; nullopt when cancelled.
    virtual std::optional<QString> input(const QString& prompt, const QString& title, const QString& proposed) = 0;
    // Files to read, or one file to write; empty when cancelled.
    virtual QStringList openFiles(const QString& title, const QString& filter) = 0;
    virtual QString saveFile(const QString& title, const QString& proposed, const QString& filter) = 0;
    // Ends the program once the current event is handled.
    virtual void endProgram(int exitCode) = 0;

    // How far a long task is, with a button to cancel it.
    class Progress
    {
    public:
        virtual ~Progress() = default;
        // done steps out of the total; false once the user has cancelled.
        virtual bool step(int done, const QString& text) = 0;
    };
    // The progress of a task of total steps; it goes away with the returned object. By default
    // nothing is shown and the task cannot be cancelled.
    virtual std::unique_ptr<Progress> progress(const QString& title, const QString& cancelText, int total);
};

// Installs Qt's own French words for its standard boxes and buttons, whatever the system's
// language: the program speaks French everywhere. False when the translations are missing.
bool installFrenchTranslations();

class QtUserDialogs : public UserDialogs
{
public:
    explicit QtUserDialogs(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }
    // How long a task runs before its progress box shows, in milliseconds (500 unless set).
    void setProgressDelay(int milliseconds) { m_progressDelay = milliseconds; }

    void message(const QString& text, const QString& title, Icon icon) override;
    bool askYesNo(const QString& text, const QString& title, Icon icon, bool defaultYes) override;
    int choose(const QString& text, const QString& title, Icon icon, const QStringList& buttons,
               int defaultButton) override;
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& proposed) override;
    QStringList openFiles(const QString& title, const QString& filter) override;
    QString saveFile(const QString& title, const QString& proposed, const QString& filter) override;
    void endProgram(int exitCode) override;
    std::unique_ptr<Progress> progress(const QString& title, const QString& cancelText, int total) override;

private:
    QWidget* m_parent = nullptr;
    int m_progressDelay = 500;
};
