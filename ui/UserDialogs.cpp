#include "UserDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QPushButton>
#include <QTranslator>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QStyle>
#include <QVBoxLayout>

#include <limits>

namespace {

QMessageBox::Icon toQt(UserDialogs::Icon icon)
{
    switch (icon) {
    case UserDialogs::Icon::Information:
        return QMessageBox::Information;
    case UserDialogs::Icon::Warning:
        return QMessageBox::Warning;
    case UserDialogs::Icon::Critical:
        return QMessageBox::Critical;
    case UserDialogs::Icon::Question:
        return QMessageBox::Question;
    case UserDialogs::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QString titleOr(const QString& title)
{
    return title.isEmpty() ? QApplication::applicationName() : title;
}

// A progress box that the task shows itself, from one of its steps.
class ProgressBox : public QProgressDialog
{
public:
    using QProgressDialog::QProgressDialog;
    using QProgressDialog::forceShow;
};

// Shown only when the task lasts long enough to be worth it. The box shows itself from a step
// of the task, never from a timer of its own: a question the task asks runs an event loop, and a
// timer firing there would put the box over the question, taking its clicks and its Enter until
// the task was cancelled. A question asked during the task comes above the box.
class QtProgress : public UserDialogs::Progress
{
public:
    QtProgress(QWidget* parent, const QString& title, const QString& cancelText, int total, int delay)
        : m_box(QString(), cancelText, 0, total, parent), m_delay(delay)
    {
        m_box.setWindowTitle(titleOr(title));
        m_box.setWindowModality(Qt::WindowModal);
        m_box.setMinimumDuration(std::numeric_limits<int>::max());
        m_box.setAutoClose(false);
        m_box.setAutoReset(false);
        // The box's own timer runs from its construction: stopped here, for good.
        m_box.reset();
        m_started.start();
    }
    bool step(int done, const QString& text) override
    {
        m_box.setLabelText(text);
        if (!m_box.isVisible() && !m_box.wasCanceled() && m_started.elapsed() >= m_delay)
            m_box.forceShow();
        // Once shown, the box takes the user's click on its button here.
        m_box.setValue(done);
        return !m_box.wasCanceled();
    }

private:
    ProgressBox m_box;
    int m_delay;
    QElapsedTimer m_started;
};

} // namespace

void QtUserDialogs::message(const QString& text, const QString& title, Icon icon)
{
    // A message box grows with its text; a long report (an import of many files) keeps its
    // first line above the rest, which scrolls.
    constexpr int LongText = 20;
    if (text.count(QLatin1Char('\n')) < LongText) {
        QMessageBox box(toQt(icon), titleOr(title), text, QMessageBox::Ok, m_parent);
        box.exec();
        return;
    }
    QDialog box(m_parent);
    box.setWindowTitle(titleOr(title));
    auto* layout = new QVBoxLayout(&box);
    auto* head = new QHBoxLayout;
    const QStyle::StandardPixmap pixmaps[] = {QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxInformation,
                                              QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxCritical,
                                              QStyle::SP_MessageBoxQuestion};
    if (icon != Icon::None) {
        auto* picture = new QLabel(&box);
        picture->setPixmap(box.style()->standardIcon(pixmaps[int(icon)]).pixmap(32, 32));
        head->addWidget(picture, 0, Qt::AlignTop);
    }
    const qsizetype firstEnd = text.indexOf(QLatin1Char('\n'));
    head->addWidget(new QLabel(text.left(firstEnd), &box), 1);
    layout->addLayout(head);
    auto* rest = new QPlainTextEdit(text.mid(firstEnd + 1).trimmed(), &box);
    rest->setReadOnly(true);
    rest->setLineWrapMode(QPlainTextEdit::NoWrap);
    rest->setMinimumSize(640, 360);
    layout->addWidget(rest);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    layout->addWidget(buttons);
    box.exec();
}

bool QtUserDialogs::askYesNo(const QString& text, const QString& title, Icon icon, bool defaultYes)
{
    QMessageBox box(toQt(icon), titleOr(title), text, QMessageBox::Yes | QMessageBox::No, m_parent);
    box.setDefaultButton(defaultYes ? QMessageBox::Yes : QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

int QtUserDialogs::choose(const QString& text, const QString& title, Icon icon, const QStringList& buttons,
                          int defaultButton)
{
    QMessageBox box(toQt(icon), titleOr(title), text, QMessageBox::NoButton, m_parent);
    QList<QAbstractButton*> added;
    for (int i = 0; i < buttons.size(); ++i) {
        // The last button closes the box without a choice, as Escape does.
        const auto role = i == buttons.size() - 1 ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
        QPushButton* button = box.addButton(buttons[i], role);
        added.append(button);
        if (i == defaultButton)
            box.setDefaultButton(button);
    }
    box.exec();
    return int(added.indexOf(box.clickedButton()));
}

bool installFrenchTranslations()
{
    static QTranslator words;
    if (!words.isEmpty())
        return true;
    if (!words.load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(&words);
    return true;
}

std::optional<QString> QtUserDialogs::input(const QString& prompt, const QString& title, const QString& proposed)
{
    bool ok = false;
    const QString answer = QInputDialog::getText(m_parent, titleOr(title), prompt, QLineEdit::Normal, proposed, &ok);
    if (!ok)
        return std::nullopt;
    return answer;
}

QStringList QtUserDialogs::openFiles(const QString& title, const QString& filter)
{
    return QFileDialog::getOpenFileNames(m_parent, title, {}, filter);
}

QString QtUserDialogs::saveFile(const QString& title, const QString& proposed, const QString& filter)
{
    return QFileDialog::getSaveFileName(m_parent, title, proposed, filter);
}

void QtUserDialogs::endProgram(int exitCode)
{
    QCoreApplication::exit(exitCode);
}

namespace {

class NoProgress : public UserDialogs::Progress
{
public:
    bool step(int, const QString&) override { return true; }
};

} // namespace

std::unique_ptr<UserDialogs::Progress> UserDialogs::progress(const QString&, const QString&, int)
{
    return std::make_unique<NoProgress>();
}

std::unique_ptr<UserDialogs::Progress> QtUserDialogs::progress(const QString& title, const QString& cancelText, int total)
{
    return std::make_unique<QtProgress>(m_parent, title, cancelText, total, m_progressDelay);
}
