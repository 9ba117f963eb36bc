/*
 * Writes the shipped-polars text file from a collection, reads it back, and stores what it holds
 * in a collection. text writes each name's stored polar at the requested Reynolds number and Ncrit
 * as a conditions line and then one row per point. Reader parses that text line by line: one
 * index, shared by next, fail and polar, both walks the lines and gives the line number for
 * errors. From the points, Reader draws the characteristics the way a run does. load and
 * loadWithPolars store each file in its own write transaction. addShipped builds a fresh starter
 * collection in a temporary folder and copies into the open collection the polars it lacks.
 */
#include "ShippedFigures.h"

#include "Analysis.h"
#include "Characteristics.h"
#include "DbError.h"
#include "Database.h"
#include "ProfileStore.h"
#include "StarterCollection.h"
#include "WriteTransaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <future>
#include <vector>

namespace ShippedFigures {

namespace {

// Each key includes its trailing space, so a bare "polaire" line is rejected by read as an unknown
// line, while "polaire " followed only by spaces reaches nameAfter's missing-name check.
constexpr auto PolarKey = "polaire ";
constexpr auto WithoutKey = "sans-polaire ";

// XFoil's own precision for each column of its polar file: nothing read from it is lost.
QString row(const PolarStore::Point& p)
{
    // Fixed notation with 3, 4, 5, 5, 4, 4 and 4 decimals. The column order must match the fields
    // array in Reader::polar, which reads them back.
    const auto f = [](double v, int decimals) { return QString::number(v, 'f', decimals); };
    return f(p.alpha, 3) + QLatin1Char(' ') + f(p.cz, 4) + QLatin1Char(' ') + f(p.cx, 5) + QLatin1Char(' ') +
           f(p.cdp, 5) + QLatin1Char(' ') + f(p.cm, 4) + QLatin1Char(' ') + f(p.xtrTop, 4) + QLatin1Char(' ') +
           f(p.xtrBottom, 4);
}

QString number(double v)
{
    // 'g' with ten significant digits drops trailing zeros and uses no exponent below 1e10: 200000
    // gives "200000", 0.5 gives "0.5". This is what numberAt reads back.
    return QString::number(v, 'g', 10);
}

QString conditionsLine(const PolarStore::StoredPolar& p)
{
    // Each key here is one that Reader::polar accepts. "alpha" is followed by three numbers (from,
    // to, step), e.g. "Re 200000 Ncrit 9 Mach 0 alpha -6 16 0.5 iterations 100".
    QString line = QStringLiteral("Re %1 Ncrit %2 Mach %3 alpha %4 %5 %6 iterations %7")
                       .arg(number(p.reynolds), number(p.ncrit), number(p.mach), number(p.alphaFrom),
                            number(p.alphaTo), number(p.alphaStep))
                       .arg(p.iterations);
    if (!p.xfoilVersion.isEmpty())
        line += QStringLiteral(" xfoil ") + p.xfoilVersion;
    // Written in UTC, ISO format, so that Reader parses it with Qt::ISODate. An invalid date
    // writes no key, so the reader leaves the polar undated.
    if (p.date.isValid())
        line += QStringLiteral(" date ") + p.date.toUTC().toString(Qt::ISODate);
    line += QStringLiteral(" incidences %1").arg(p.requestedPoints);
    // Only a positive count is written. When the key is absent, the reader leaves rejectedPoints
    // as StoredPolar sets it.
    if (p.rejectedPoints > 0)
        line += QStringLiteral(" rejetees %1").arg(p.rejectedPoints);
    return line;
}

bool same(double a, double b)
{
    // Relative tolerance of 1e-9 times the larger of 1 and |a|. At Re 200000, values up to 0.0002
    // apart count as the same; near zero, the tolerance is 1e-9 absolute.
    return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(a));
}

// m_index is the index of the next unread line. After next() it is therefore the 1-based number of
// m_line, which is what fail reports.
class Reader
{
public:
    Reader(const QByteArray& text, const QString& fileName) : m_lines(QString::fromUtf8(text).split(QLatin1Char('\n'))), m_file(fileName) {}

    // At top level, every line left by next must open a record; polar consumes the conditions line
    // and the rows after its name line.
    Figures read()
    {
        Figures figures;
        while (next()) {
            if (m_line.startsWith(QLatin1String(WithoutKey))) {
                figures.without.append(nameAfter(WithoutKey));
            } else if (m_line.startsWith(QLatin1String(PolarKey))) {
                figures.polars.append(polar(nameAfter(PolarKey)));
            } else {
                fail(QStringLiteral("« polaire NOM » ou « sans-polaire NOM » attendu"));
            }
        }
        return figures;
    }

private:
    // The next line that is neither blank nor a comment; false at the end.
    bool next()
    {
        while (m_index < m_lines.size()) {
            m_line = m_lines[m_index++];
            // Drops a trailing carriage return. Only a '#' in the first column marks a comment: an
            // indented '#' line is read as content.
            if (m_line.endsWith(QLatin1Char('\r')))
                m_line.chop(1);
            if (!m_line.trimmed().isEmpty() && !m_line.startsWith(QLatin1Char('#')))
                return true;
        }
        return false;
    }

    // Reports the line last read by next or by the row loop.
    [[noreturn]] void fail(const QString& why) const { fail(m_index, why); }
    [[noreturn]] void fail(int line, const QString& why) const
    {
        throw FormatError(QStringLiteral("Fichier %1, ligne %2 : %3.").arg(m_file).arg(line).arg(why));
    }

    QString nameAfter(const char* key) const
    {
        // Only the start and end are trimmed, so a name keeps its inner spaces.
        const QString name = m_line.mid(int(qstrlen(key))).trimmed();
        if (name.isEmpty())
            fail(QStringLiteral("nom de profil manquant"));
        return name;
    }

    // A number of a point's row, read as QString::toDouble reads it (C locale, an optional sign,
    // an exponent) but without its allocations: the rows are most of the shipped files.
    static bool rowNumber(QStringView word, double& value)
    {
        // Words of 64 characters or more, and any non-ASCII character, are refused before copying
        // into the fixed buffer.
        char buffer[64];
        if (word.size() >= qsizetype(sizeof buffer))
            return false;
        qsizetype n = 0;
        for (const QChar c : word) {
            if (c.unicode() > 0x7f)
                return false;
            buffer[n++] = char(c.unicode());
        }
        const char* begin = buffer;
        const char* end = buffer + n;
        // std::from_chars accepts no leading '+', so one is skipped here. "++" and "+-" are still
        // refused, as is a lone "+" (begin == end).
        if (begin != end && *begin == '+') {
            ++begin;
            if (begin != end && (*begin == '+' || *begin == '-'))
                return false;
        }
        const auto [stop, error] = std::from_chars(begin, end, value);
        // The whole word must be consumed: "0.12x" stops early and is refused. Infinities and NaN
        // that from_chars accepts are rejected by the caller's isfinite check.
        return error == std::errc() && stop == end && begin != end;
    }

    double numberAt(const QStringList& words, int i) const
    {
        bool ok = false;
        // An index past the last word counts as a failed read. The message then names the word
        // before it, i.e. the key or the previous number.
        const double v = i < words.size() ? words[i].toDouble(&ok) : 0;
        if (!ok || !std::isfinite(v))
            fail(QStringLiteral("nombre attendu après « %1 »").arg(words.value(i - 1)));
        return v;
    }

    PolarStore::StoredPolar polar(const QString& name)
    {
        PolarStore::StoredPolar p;
        p.name = name;
        // Kept so that a missing conditions line is reported at the name's line rather than at the
        // end of the file.
        const int nameLine = m_index;
        if (!next())
            fail(nameLine, QStringLiteral("conditions de la polaire de %1 manquantes").arg(name));
        const QStringList words = m_line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool reynolds = false;
        // Words go in key/value pairs. alpha takes three values, so its extra i += 2 makes a step
        // of four: for "Re 200000 Ncrit 9 Mach 0 alpha -6 16 0.5", alpha sits at 6, its values at
        // 7 to 9, and i continues at 10. A repeated key keeps its last value.
        for (int i = 0; i < words.size(); i += 2) {
            const QString& key = words[i];
            if (key == QLatin1String("Re")) {
                p.reynolds = numberAt(words, i + 1);
                reynolds = true;
            } else if (key == QLatin1String("Ncrit")) {
                p.ncrit = numberAt(words, i + 1);
            } else if (key == QLatin1String("Mach")) {
                p.mach = numberAt(words, i + 1);
            } else if (key == QLatin1String("alpha")) {
                p.alphaFrom = numberAt(words, i + 1);
                p.alphaTo = numberAt(words, i + 2);
                p.alphaStep = numberAt(words, i + 3);
                i += 2;
            } else if (key == QLatin1String("iterations")) {
                // The int conversion truncates toward zero.
                p.iterations = int(numberAt(words, i + 1));
            } else if (key == QLatin1String("incidences")) {
                p.requestedPoints = int(numberAt(words, i + 1));
            } else if (key == QLatin1String("rejetees")) {
                p.rejectedPoints = int(numberAt(words, i + 1));
            } else if (key == QLatin1String("xfoil")) {
                // Any word is taken as the version; a missing one leaves it empty.
                p.xfoilVersion = words.value(i + 1);
            } else if (key == QLatin1String("date")) {
                p.date = QDateTime::fromString(words.value(i + 1), Qt::ISODate).toUTC();
                if (!p.date.isValid())
                    fail(QStringLiteral("date illisible « %1 »").arg(words.value(i + 1)));
            } else {
                fail(QStringLiteral("« %1 » inconnu dans les conditions").arg(key));
            }
        }
        // Re is the one required key; any other absent key keeps StoredPolar's own value.
        if (!reynolds)
            fail(QStringLiteral("nombre de Reynolds manquant"));

        Polar read;
        // Rows run until a blank line, a '#' line or the end of the file. The stopping line is not
        // consumed, so read's next() skips it.
        while (m_index < m_lines.size()) {
            QString line = m_lines[m_index];
            if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
                break;
            ++m_index;
            // Setting m_line and incrementing m_index first makes fail report this row's line.
            m_line = line;
            const QList<QStringView> v = QStringView(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (v.size() != 7)
                fail(QStringLiteral("sept nombres attendus"));
            PolarPoint pt;
            double* fields[] = {&pt.alpha, &pt.cz, &pt.cx, &pt.cxp, &pt.cm, &pt.xtrTop, &pt.xtrBottom};
            for (int k = 0; k < 7; ++k) {
                if (!rowNumber(v[k], *fields[k]) || !std::isfinite(*fields[k]))
                    fail(QStringLiteral("« %1 » n'est pas un nombre").arg(v[k]));
            }
            read.points.append(pt);
        }
        if (read.points.isEmpty())
            fail(QStringLiteral("la polaire de %1 n'a aucune incidence").arg(name));

        // The characteristics as a run draws them from its points.
        XfoilResult result;
        result.name = name;
        // toPolar carries the conditions. The points are then replaced by the file's rows, sorted
        // by alpha before the characteristics are drawn from them, and toStored turns the result
        // back into the stored form.
        result.polar = Analysis::toPolar(p);
        result.polar.points = read.points;
        sortByAlpha(result.polar.points);
        result.characteristics = characteristics(result.polar.points);
        PolarStore::StoredPolar stored = Analysis::toStored(result);
        stored.date = p.date; // an undated polar stays undated
        return stored;
    }

    QStringList m_lines;
    QString m_file;
    int m_index = 0;
    QString m_line;
};

} // namespace

QByteArray text(const QSqlDatabase& db, const QStringList& names, double reynolds, double ncrit,
                const QStringList& header)
{
    QString out;
    // Each header line becomes a "# " comment, followed by one blank line when there is any
    // header.
    for (const QString& h : header)
        out += QStringLiteral("# ") + h + QLatin1Char('\n');
    if (!header.isEmpty())
        out += QLatin1Char('\n');
    for (const QString& name : names) {
        // The first stored polar with points whose Reynolds number and Ncrit match within same's
        // tolerance is written. Mach is not compared.
        const QList<PolarStore::StoredPolar> polars = PolarStore::polars(db, name);
        const auto found = std::find_if(polars.begin(), polars.end(), [&](const PolarStore::StoredPolar& p) {
            return same(p.reynolds, reynolds) && same(p.ncrit, ncrit) && !p.points.isEmpty();
        });
        if (found == polars.end()) {
            // read() collects this line into Figures::without.
            out += QLatin1String(WithoutKey) + name + QLatin1Char('\n');
            continue;
        }
        out += QLatin1String(PolarKey) + name + QLatin1Char('\n') + conditionsLine(*found) + QLatin1Char('\n');
        for (const PolarStore::Point& p : found->points)
            out += row(p) + QLatin1Char('\n');
        // The blank line ends the rows for Reader::polar.
        out += QLatin1Char('\n');
    }
    return out.toUtf8();
}

Figures parse(const QByteArray& text, const QString& fileName)
{
    return Reader(text, fileName).read();
}

Figures read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FormatError(QStringLiteral("Fichier %1 illisible : %2.").arg(path, file.errorString()));
    // Errors name only the file's name, not its folder.
    return parse(file.readAll(), QFileInfo(path).fileName());
}

namespace {

// Writes a whole file's polars in one transaction, creating the tables first so that the Writer
// has them.
int store(const QSqlDatabase& db, const Figures& figures)
{
    int stored = 0;
    WriteTransaction t(db);
    PolarStore::createTables(db);
    PolarStore::Writer writer(db);
    for (const PolarStore::StoredPolar& polar : std::as_const(figures.polars)) {
        try {
            writer.store(polar, true);
            ++stored;
        } catch (const ProfileStore::Refusal&) {
            // A section the collection does not hold: nothing of its polar was written.
        }
    }
    t.commit();
    return stored;
}

Figures readForLoad(const QString& path)
{
    try {
        return read(path);
    } catch (const FormatError& e) {
        // Callers of load and loadWithPolars then handle a single exception type.
        throw DbError(e.message());
    }
}

} // namespace

int load(const QSqlDatabase& db, const QString& path)
{
    return store(db, readForLoad(path));
}

QStringList polarFiles(const QString& figuresFile)
{
    // The polars folder sits beside the figures file.
    const QDir folder(QFileInfo(figuresFile).dir().filePath(QLatin1String(PolarsFolder)));
    QList<std::pair<double, QString>> found;
    for (const QString& f : folder.entryList({QStringLiteral("re-*.txt")}, QDir::Files)) {
        bool ok = false;
        // "re-" is three characters and ".txt" is four: "re-200000.txt" gives "200000". A name
        // whose middle is not a number is skipped.
        const double re = f.mid(3, f.size() - 7).toDouble(&ok);
        if (ok)
            found.append({re, folder.filePath(f)});
    }
    // Pairs sort by Reynolds number first, so re-50000 comes before re-100000 even though their
    // names sort the other way.
    std::sort(found.begin(), found.end());
    QStringList out;
    for (const auto& f : std::as_const(found))
        out.append(f.second);
    return out;
}

int loadWithPolars(const QSqlDatabase& db, const QString& figuresFile)
{
    // The files are read at once, each on a thread of its own (the reading and the
    // characteristics drawn from the points are most of the time); the collection is written
    // from this thread.
    std::vector<std::future<Figures>> reading;
    // The figures file comes first, then the polar files in Reynolds order.
    for (const QString& file : QStringList{figuresFile} + polarFiles(figuresFile))
        reading.push_back(std::async(std::launch::async, readForLoad, file));
    int stored = 0;
    for (std::future<Figures>& figures : reading)
        stored += store(db, figures.get());
    return stored;
}

Added addShipped(const QSqlDatabase& db, const QString& dataFolder)
{
    // The shipped sections and their polars as a new collection gets them, built aside.
    QTemporaryDir aside;
    // The temporary folder and the collection built in it are removed when aside is destroyed.
    if (!aside.isValid())
        throw DbError(QStringLiteral("Impossible de créer un dossier temporaire : %1.").arg(aside.errorString()));
    const QString path = aside.filePath(QStringLiteral("Profils.mdb"));
    StarterCollection::write(path, dataFolder, loadWithPolars);
    Added added;
    try {
        // This handle lives only inside the try block, so Database::close is called after it is
        // gone on either path.
        const QSqlDatabase shipped = Database::open(path);
        WriteTransaction t(db);
        PolarStore::createTables(db);
        PolarStore::Writer writer(db);
        for (const QString& name : Analysis::profileNames(shipped)) {
            // Only names present in both collections are considered.
            if (!ProfileStore::exists(db, name))
                continue;
            // Points must be equal exactly; any difference counts the profile in otherPoints and
            // leaves it untouched.
            if (ProfileStore::points(db, name) != ProfileStore::points(shipped, name)) {
                ++added.otherPoints;
                continue;
            }
            const QList<PolarStore::StoredPolar> held = PolarStore::polars(db, name);
            bool got = false;
            for (const PolarStore::StoredPolar& polar : PolarStore::polars(shipped, name)) {
                const bool there = std::any_of(held.begin(), held.end(), [&](const PolarStore::StoredPolar& h) {
                    // Unlike same() in text, the conditions must be exactly equal, and Mach is
                    // compared too.
                    return h.reynolds == polar.reynolds && h.ncrit == polar.ncrit && h.mach == polar.mach;
                });
                if (there)
                    continue;
                writer.store(polar, false);
                ++added.polars;
                got = true;
            }
            // profiles counts those that received at least one polar.
            added.profiles += got ? 1 : 0;
        }
        t.commit();
    } catch (...) {
        // The shipped collection is closed before the exception goes on.
        Database::close(path);
        throw;
    }
    Database::close(path);
    return added;
}

} // namespace ShippedFigures
