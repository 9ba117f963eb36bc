/*
 * Reads the section files shipped with the program and stores them in an empty collection.
 * dataFolder finds the data beside the installed program, else in the source tree. read parses
 * each .dat file in a case-insensitive order, leaves out broken outlines and refused names,
 * renames clashes, builds a comment and normalises the outline to a chord from 0 to 1. It then
 * measures all outlines in parallel, keeping file order. store writes the points and measured
 * characteristics in one transaction, refusing a collection that is not empty or two names that
 * fold alike.
 */
#include "ShippedSections.h"

#include "AirfoilExchange.h"
#include "AirfoilFile.h"
#include "AirfoilGeometry.h"
#include "Damage.h"
#include "Database.h"
#include "DbError.h"
#include "Decimal.h"
#include "NameRules.h"
#include "SectionGeometry.h"
#include "Statements.h"
#include "WriteTransaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <future>
#include <thread>
#include <vector>

namespace ShippedSections {

namespace {

bool holdsSections(const QString& folder)
{
    // An empty folder is refused first, since QDir with an empty path stands for the current
    // directory.
    return !folder.isEmpty() && QFileInfo(QDir(folder).filePath(QLatin1String(SectionsFolder))).isDir();
}

// The line that names the section in its file: the first header line, blanks folded.
QString headerLine(const QString& text)
{
    // Only the first non-blank line counts: if it does not read as a name, there is no header,
    // even if later lines would.
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        QString l = line.toString();
        if (l.startsWith(QChar(0xFEFF)))
            l.remove(0, 1);
        l = l.simplified();
        if (l.isEmpty())
            continue;
        return AirfoilFile::readsAsName(l) ? l : QString();
    }
    return {};
}

double orientation(QPointF a, QPointF b, QPointF c)
{
    // Twice the signed area of triangle abc; its sign tells on which side of line ab c lies. For
    // a(0,0), b(1,0), c(0,1): 1·1 − 0·0 = 1.
    return (b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x());
}

// The first two segments of the closed outline that cross each other deeper than the tolerance:
// the indexes of their first points, or -1.
std::pair<int, int> crossing(const QVector<QPointF>& loop, double tolerance)
{
    QVector<std::pair<QPointF, QPointF>> segments;
    for (int i = 0; i + 1 < loop.size(); ++i)
        segments.append({loop[i], loop[i + 1]});
    // When the last point repeats the first, the loop is already closed; otherwise a closing
    // segment is added.
    const bool open = loop.first() != loop.last();
    if (open)
        segments.append({loop.last(), loop.first()});
    const int n = int(segments.size());
    for (int i = 0; i < n; ++i) {
        const auto [a, b] = segments[i];
        const double ab = std::hypot(b.x() - a.x(), b.y() - a.y());
        // Starts at i + 2 because neighbouring segments share an end.
        for (int j = i + 2; j < n; ++j) {
            if (open && i == 0 && j == n - 1)
                continue; // they meet at the first point
            const auto [c, d] = segments[j];
            // Segments whose x ranges do not overlap cannot cross.
            if (std::max(a.x(), b.x()) < std::min(c.x(), d.x()) || std::max(c.x(), d.x()) < std::min(a.x(), b.x()))
                continue;
            const double o1 = orientation(a, b, c), o2 = orientation(a, b, d);
            const double o3 = orientation(c, d, a), o4 = orientation(c, d, b);
            // Strict products: an end lying on the other line, or collinear overlap, does not
            // count as a crossing.
            if (!(o1 * o2 < 0 && o3 * o4 < 0))
                continue;
            // How far the crossing reaches: the nearest of the four ends to the other segment's line.
            const double cd = std::hypot(d.x() - c.x(), d.y() - c.y());
            // Each orientation divided by a length is a point's distance to the other line. For
            // a(0,0), b(2,0), c(1,−0.1), d(1,1) the distances are 0.1, 1, 1, 1, so the depth is
            // 0.1.
            const double depth = std::min({std::abs(o1) / ab, std::abs(o2) / ab, std::abs(o3) / cd, std::abs(o4) / cd});
            if (depth > tolerance)
                return {i, j};
        }
    }
    return {-1, -1};
}

} // namespace

QString dataFolder()
{
    // applicationDirPath needs an application object; without one, only the source-tree folder is
    // tried.
    if (QCoreApplication::instance()) {
        const QString installed = QDir::cleanPath(QDir(QCoreApplication::applicationDirPath())
                                                      .filePath(QStringLiteral(PROFILS_DATA_FROM_PROGRAM)));
        if (holdsSections(installed))
            return installed;
    }
    const QString source = QStringLiteral(PROFILS_SOURCE_DATA);
    return holdsSections(source) ? source : QString();
}

QString nameOf(const QString& fileName)
{
    // Only the last suffix goes: "naca 0012.v2.dat" gives "NACA 0012.V2".
    return QFileInfo(fileName).completeBaseName().toUpper();
}

QString whyBroken(const QVector<QPointF>& points)
{
    if (points.size() < Geom::MinimumPoints)
        return QStringLiteral("contour de %1 points : il en faut au moins %2")
            .arg(points.size())
            .arg(Geom::MinimumPoints);
    Geom::Measures m;
    try {
        m = Geom::measure(points);
    } catch (const Geom::GeometryError& e) {
        return QStringLiteral("contour impossible à ramener à une corde de 0 à 1 : ") + e.message();
    }
    const auto [low, high] =
        std::minmax_element(points.begin(), points.end(), [](QPointF a, QPointF b) { return a.x() < b.x(); });
    const double extent = high->x() - low->x();
    // Written as a negated <= so that a zero x extent, giving an infinite or NaN ratio, is
    // reported as broken. For a chord of 0.98 over an extent of 1, the gap of 0.02 is compared
    // with ChordTolerance.
    if (!(std::abs(m.chord / extent - 1) <= ChordTolerance))
        return QStringLiteral("contour impossible à ramener à une corde de 0 à 1 : sa corde, du bord d'attaque au "
                              "milieu du bord de fuite, mesure %1, pour une étendue de %2 le long de x")
            .arg(Decimal::significant(m.chord, 3), Decimal::significant(extent, 3));
    // The tolerance scales with the chord.
    const auto [i, j] = crossing(points, CrossingTolerance * m.chord);
    if (i >= 0)
        return QStringLiteral("contour qui se croise : le segment des points %1 et %2 coupe celui des points %3 et %4")
            .arg(i + 1)
            .arg(i + 2)
            .arg(j + 1)
            .arg(j + 2 > points.size() ? 1 : j + 2);
    return {};
}

Sections read(const QString& folder, QStringList taken)
{
    Sections out;
    struct Pending
    {
        QString name;
        QVector<QPointF> points;
        QString comment;
    };
    QList<Pending> pending;
    QSet<QString> names;
    // Existing names are folded, so a new name that differs only in folding still counts as taken.
    for (const QString& name : std::as_const(taken))
        names.insert(Database::foldName(name));
    QStringList files = QDir(folder).entryList({QStringLiteral("*.dat")}, QDir::Files);
    // Case-insensitive order with an exact tie-break: "A.dat" comes before "a.dat", whatever order
    // the folder lists them in.
    std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    for (const QString& file : std::as_const(files)) {
        const QString path = QDir(folder).filePath(file);
        QString text;
        AirfoilFile::Airfoil airfoil;
        try {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                throw AirfoilFile::Error(file, 0, QStringLiteral("lecture impossible : %1").arg(f.errorString()));
            text = AirfoilFile::decode(f.readAll());
            airfoil = AirfoilFile::parse(text, file, AirfoilFile::BadName::UseFileName);
        } catch (const AirfoilFile::Error& e) {
            // A file that cannot be opened or parsed is listed with its reason, and the other
            // files are still read.
            out.leftOut.append({file, QStringLiteral("refusé par la lecture des fichiers : ") + e.message()});
            continue;
        }
        const QString broken = whyBroken(airfoil.points);
        if (!broken.isEmpty()) {
            out.leftOut.append({file, broken});
            continue;
        }
        const QString base = nameOf(file);
        const QString why = NameRules::whyRefused(base);
        if (!why.isEmpty()) {
            out.leftOut.append({file, QStringLiteral("nom refusé : ") + why});
            continue;
        }
        QString name = base;
        // If "NACA0012" is taken, this tries "NACA0012 (2)", then "(3)"; the chosen name joins the
        // set, so later files avoid it too.
        for (int n = 2; names.contains(Database::foldName(name)); ++n)
            name = base + QStringLiteral(" (") + QString::number(n) + QLatin1Char(')');
        names.insert(Database::foldName(name));

        QStringList comment;
        const QString header = headerLine(text);
        if (!header.isEmpty())
            comment.append(header);
        comment.append(airfoil.otherHeader);
        QString source = QStringLiteral("Fichier %1 de la base UIUC Airfoil Coordinates Database (UIUC Applied "
                                        "Aerodynamics Group, M. Selig), %2 points.")
                             .arg(file)
                             .arg(airfoil.points.size());
        if (airfoil.duplicatesDropped > 0)
            source += QStringLiteral(" %1 point(s) répété(s) laissé(s) de côté.").arg(airfoil.duplicatesDropped);
        QVector<QPointF> points = airfoil.points;
        const QVector<QPointF> unit = AirfoilGeometry::normalised(points);
        // The source line records the file's own x range, taken before points is replaced by the
        // normalised outline.
        if (unit != points) {
            const auto [low, high] = std::minmax_element(points.begin(), points.end(),
                                                         [](QPointF a, QPointF b) { return a.x() < b.x(); });
            source += QStringLiteral(" Contour ramené à une corde de 0 à 1 (abscisses du fichier de %1 à %2).")
                          .arg(Decimal::significant(low->x(), 6), Decimal::significant(high->x(), 6));
            points = unit;
        }
        comment.append(source);
        pending.append({name, points, comment.join(QLatin1Char('\n'))});
    }
    // Measuring the outlines is most of the reading: the machine's cores share it, each profile
    // keeping its place in the order of the files.
    std::vector<ProfileStore::NewProfile> measured(size_t(pending.size()));
    // hardware_concurrency may return 0; the clamp keeps between 1 and 8 workers.
    const int workers = int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    std::vector<std::future<void>> running;
    const QList<Pending>& items = pending; // read only, by every thread
    for (int w = 0; w < workers; ++w) {
        // Worker w takes items w, w + workers and so on; with 3 workers and 7 items, worker 0
        // measures 0, 3 and 6. Each worker writes only its own slots of measured, which is sized
        // beforehand.
        running.push_back(std::async(std::launch::async, [&, w] {
            for (qsizetype i = w; i < items.size(); i += workers)
                measured[size_t(i)] = AirfoilExchange::measured(items[i].name, items[i].points, items[i].comment);
        }));
    }
    // get waits for each worker and rethrows any exception it raised.
    for (std::future<void>& r : running)
        r.get();
    for (ProfileStore::NewProfile& p : measured)
        out.profiles.append(std::move(p));
    return out;
}

void store(const QSqlDatabase& db, const QList<ProfileStore::NewProfile>& profiles)
{
    WriteTransaction t(db);
    // Checked inside the transaction, so nothing is written to a collection that already holds
    // profiles.
    if (!ProfileStore::isEmpty(db))
        throw DbError(QStringLiteral("La collection %1 n'est pas vide.").arg(Database::fileOf(db)));
    QSet<QString> names;
    QSqlQuery point(db), row(db);
    if (!point.prepare(Statements::insertPoint()) || !row.prepare(Statements::insertMeasuredCharacteristics()))
        throw DbError(point.lastError().text() + row.lastError().text());
    for (const ProfileStore::NewProfile& p : profiles) {
        const QString folded = Database::foldName(p.name);
        // Throwing here leaves the transaction uncommitted, so profiles written before the clash
        // are not kept.
        if (names.contains(folded))
            throw DbError(QStringLiteral("Deux profils portent le nom « %1 ».").arg(p.name));
        names.insert(folded);
        for (const QPointF& xy : p.points) {
            point.bindValue(0, p.name);
            point.bindValue(1, xy.x());
            point.bindValue(2, xy.y());
            // The folded name goes into NomPlie, the column the program finds names by.
            point.bindValue(3, folded);
            if (!point.exec())
                Database::fail(db, point.lastError());
        }
        row.bindValue(0, p.name);
        row.bindValue(1, p.epaisseur);
        row.bindValue(2, p.courbure);
        row.bindValue(3, p.commentaire);
        row.bindValue(4, folded);
        if (!row.exec())
            Database::fail(db, row.lastError());
    }
    // The prepared statements are finished before the commit.
    point.finish();
    row.finish();
    t.commit();
}

} // namespace ShippedSections
