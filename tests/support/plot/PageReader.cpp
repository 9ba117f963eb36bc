/*
 * Reads PDF pages back by running the poppler command-line tools and parsing what they print. Each
 * reader takes a path, and its byte-array twin first writes the bytes to page.pdf in a temporary
 * folder. run waits at most 30 s for a tool and reports through ok whether it ended normally with
 * status 0. cupsPdfFolders finds where CUPS-PDF writes, using its configuration's Out line when
 * there is one.
 */
#include "PageReader.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <pwd.h>
#include <unistd.h>

namespace {

// Where CUPS-PDF puts the pages of this user's jobs, and those of unknown users. It takes the
// user's home from the user database, not from the environment.
QStringList cupsPdfFolders()
{
    // getpwuid can give null; the environment's home is used then.
    const passwd* user = getpwuid(getuid());
    const QString home = user ? QFile::decodeName(user->pw_dir) : QDir::homePath();
    QString out = home + QStringLiteral("/PDF");
    QFile conf(QStringLiteral("/etc/cups/cups-pdf.conf"));
    if (conf.open(QIODevice::ReadOnly)) {
        // Only the first matching line counts, and a commented-out line starting with # does not
        // match ^Out; ${HOME} in it becomes the home found above.
        static const QRegularExpression outLine(QStringLiteral("^Out\\s+(\\S.*)$"),
                                                QRegularExpression::MultilineOption);
        const QRegularExpressionMatch m = outLine.match(QString::fromUtf8(conf.readAll()));
        if (m.hasMatch())
            out = m.captured(1).trimmed().replace(QStringLiteral("${HOME}"), home);
    }
    // The anonymous spool folder is listed whether or not it exists.
    return {out, QStringLiteral("/var/spool/cups-pdf/ANONYMOUS")};
}

QString run(const QString& program, const QStringList& arguments, bool* ok = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    const bool finished = process.waitForFinished(30000);
    if (ok)
        *ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    // The output is returned even after a failure or a timeout; only ok tells them apart.
    return QString::fromUtf8(process.readAllStandardOutput());
}

template <typename Read> auto throughFile(const QByteArray& pdf, Read read)
{
    // The folder and the file are removed when this returns, after read has used the path.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.pdf"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(pdf);
    file.close();
    return read(path);
}

} // namespace

namespace PageReader {

QImage raster(const QString& pdfPath, int dotsPerInch)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("page"));
    bool ok = false;
    // Setting -aa and -aaVector to no turns off smoothing of text and of lines; -singlefile writes
    // page.ppm for the first page alone instead of one numbered file per page.
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QString::number(dotsPerInch), QStringLiteral("-aa"), QStringLiteral("no"),
         QStringLiteral("-aaVector"), QStringLiteral("no"), QStringLiteral("-singlefile"), pdfPath, out},
        &ok);
    if (!ok)
        return {};
    // RGB32 gives every pixel as a plain QRgb for isGreen and isDark.
    return QImage(out + QStringLiteral(".ppm")).convertToFormat(QImage::Format_RGB32);
}

QImage raster(const QByteArray& pdf, int dotsPerInch)
{
    return throughFile(pdf, [&](const QString& path) { return raster(path, dotsPerInch); });
}

QString text(const QString& pdfPath)
{
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
}

QString text(const QByteArray& pdf)
{
    return throughFile(pdf, [](const QString& path) { return text(path); });
}

QString textLine(const QString& pdfPath, const QString& firstWord, double fontPoints)
{
    const QString html =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdfPath, QStringLiteral("-")});
    // yMax is matched but not kept.
    static const QRegularExpression wordPattern(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"[\\d.]+\">([^<]*)</word>"));
    struct Word
    {
        double left, top, right;
        QString text;
    };
    QList<Word> words;
    for (auto it = wordPattern.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        words.append(
            {m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4)});
    }
    // Blank of Arial (and of Liberation Sans, its metric twin): 569 / 2048 of the size.
    const double blank = fontPoints * 569.0 / 2048.0;
    // The first occurrence of firstWord wins, and the line goes on while each next word's top is
    // within one point of it.
    for (int i = 0; i < words.size(); ++i) {
        if (words[i].text != firstWord)
            continue;
        QString line = words[i].text;
        for (int j = i + 1; j < words.size() && std::abs(words[j].top - words[i].top) < 1; ++j) {
            // The gap is counted in blanks. At 12 pt a blank is 12 × 569 / 2048 ≈ 3.33 points, so
            // a 10-point gap gives three spaces; overlapping words give none.
            const int blanks = std::max(0, int(std::lround((words[j].left - words[j - 1].right) / blank)));
            line += QString(blanks, QLatin1Char(' ')) + words[j].text;
        }
        return line;
    }
    return {};
}

QString textLine(const QByteArray& pdf, const QString& firstWord, double fontPoints)
{
    return throughFile(pdf, [&](const QString& path) { return textLine(path, firstWord, fontPoints); });
}

QSizeF pageSize(const QString& pdfPath)
{
    bool ok = false;
    const QString info = run(QStringLiteral("pdfinfo"), {pdfPath}, &ok);
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
    if (!ok || !m.hasMatch())
        return {};
    return {m.captured(1).toDouble(), m.captured(2).toDouble()};
}

QSet<QString> cupsPdfFiles()
{
    QSet<QString> files;
    for (const QString& folder : cupsPdfFolders()) {
        // Only files directly in the folder are listed; a missing folder adds nothing.
        for (const QFileInfo& f : QDir(folder).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files))
            files.insert(f.absoluteFilePath());
    }
    return files;
}

} // namespace PageReader
