/*
 * Shows one of two HTML pages from the program's data folder in a text browser dialog. pageFile
 * resolves guide/guide.html or guide/apropos.html under ShippedSections::dataFolder, and the
 * constructor falls back to a plain-text notice when it returns empty. The guide is loaded by URL.
 * The about page is read as UTF-8, and its @VERSION@ and @DATA@ placeholders are filled in before
 * it is set as HTML.
 */
#include "HelpWindow.h"

#include "ShippedSections.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

QString HelpWindow::pageFile(Page page)
{
    const QString data = ShippedSections::dataFolder();
    if (data.isEmpty())
        return {};
    const QString file = QDir(data).filePath(page == Page::Guide ? QStringLiteral("guide/guide.html")
                                                                 : QStringLiteral("guide/apropos.html"));
    // The folder may exist without the page, so each file is checked on its own.
    return QFileInfo::exists(file) ? file : QString();
}

HelpWindow::HelpWindow(Page page, QWidget* parent) : QDialog(parent)
{
    const bool guide = page == Page::Guide;
    setObjectName(guide ? QStringLiteral("GuideWindow") : QStringLiteral("AboutWindow"));
    setWindowTitle(guide ? QStringLiteral("Guide de Profils") : QStringLiteral("À propos de Profils"));
    TextGuide = new QTextBrowser(this);
    TextGuide->setObjectName(QStringLiteral("TextGuide"));
    // Links to the web open in the user's browser; the guide's own anchors stay here.
    TextGuide->setOpenExternalLinks(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TextGuide);
    layout->addWidget(buttons);
    resize(guide ? QSize(640, 600) : QSize(560, 480));

    const QString file = pageFile(page);
    if (file.isEmpty()) {
        TextGuide->setPlainText(
            QStringLiteral("Le guide est introuvable : le dossier des données du programme (share/profils, "
                           "ou data/ des sources) n'est pas à sa place."));
        return;
    }
    if (guide) {
        // Loading through a file URL lets the guide's relative links and images resolve against
        // its own folder.
        TextGuide->setSource(QUrl::fromLocalFile(file));
        return;
    }
    // The version and the data folder are the program's own, filled in here.
    QFile about(file);
    if (!about.open(QIODevice::ReadOnly)) {
        TextGuide->setPlainText(QStringLiteral("Impossible de lire %1 : %2")
                                    .arg(QDir::toNativeSeparators(file), about.errorString()));
        return;
    }
    QString html = QString::fromUtf8(about.readAll());
    html.replace(QLatin1String("@VERSION@"), QStringLiteral(PROFILS_VERSION));
    // @DATA@ becomes the parent of the guide folder: /x/share/profils/guide/apropos.html gives
    // /x/share/profils. It is escaped so that characters such as & in the path do not break the
    // markup.
    html.replace(
        QLatin1String("@DATA@"),
        QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(file).absolutePath() + QStringLiteral("/..")))
            .toHtmlEscaped());
    TextGuide->setHtml(html);
}
