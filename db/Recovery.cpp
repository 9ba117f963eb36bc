#include "Recovery.h"

#include "Database.h"
#include "DbError.h"
#include "PointValues.h"
#include "Schema.h"
#include "WriteTransaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVariant>
#include <sqlite3.h>

#include <functional>
#include <optional>

namespace {

using Row = QVariantList;

// One connection of SQLite's own to a file of the temporary folder, closed with it. Triggers
// and views stay off: the file is another program's.
class Connection
{
public:
    explicit Connection(const QString& path)
    {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close(m_h);
            m_h = nullptr;
            return;
        }
        sqlite3_db_config(m_h, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
        sqlite3_db_config(m_h, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    }
    ~Connection() { sqlite3_close(m_h); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    bool isOpen() const { return m_h != nullptr; }
    sqlite3* handle() const { return m_h; }

    // Runs a statement to its end, handing each row over; false when a step fails (the rows
    // before the failure were handed over).
    bool each(const QString& sql, const QVariantList& values, const std::function<void(const Row&)>& row) const
    {
        if (!m_h)
            return false;
        sqlite3_stmt* s = nullptr;
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(m_h, text.constData(), int(text.size()), &s, nullptr) != SQLITE_OK) {
            sqlite3_finalize(s);
            return false;
        }
        for (int i = 0; i < values.size(); ++i) {
            if (values[i].metaType().id() == QMetaType::QString) {
                const QByteArray v = values[i].toString().toUtf8();
                sqlite3_bind_text(s, i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_int64(s, i + 1, values[i].toLongLong());
            }
        }
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            Row r;
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                r.append(value(s, c));
            row(r);
        }
        sqlite3_finalize(s);
        return rc == SQLITE_DONE;
    }

private:
    static QVariant value(sqlite3_stmt* s, int c)
    {
        switch (sqlite3_column_type(s, c)) {
        case SQLITE_INTEGER:
            return qlonglong(sqlite3_column_int64(s, c));
        case SQLITE_FLOAT:
            return sqlite3_column_double(s, c);
        case SQLITE_TEXT:
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)),
                                     sqlite3_column_bytes(s, c));
        case SQLITE_BLOB:
            return QByteArray(static_cast<const char*>(sqlite3_column_blob(s, c)), sqlite3_column_bytes(s, c));
        default:
            return {};
        }
    }
    sqlite3* m_h = nullptr;
};

const QString PointColumns = QStringLiteral("cpteur, Nom, X, Y");

QString typeColumns()
{
    return Schema::typeProfilFields().join(QStringLiteral(", "));
}

// SQLite's own recovery through the stock shell, into a new file: false when the system has no
// shell with .recover, or it failed.
bool shellRecover(const QString& copy, const QString& recovered)
{
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty())
        return false;
    QProcess dump;
    dump.start(shell, {QStringLiteral("-readonly"), copy, QStringLiteral(".recover")});
    if (!dump.waitForFinished(600000) || dump.exitStatus() != QProcess::NormalExit)
        return false;
    const QByteArray sql = dump.readAllStandardOutput();
    if (dump.exitCode() != 0 || sql.isEmpty() || dump.readAllStandardError().contains("unknown command"))
        return false;
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(recovered).constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        sqlite3_close(h);
        return false;
    }
    sqlite3_db_config(h, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(h, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    const bool ok = sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(h);
    return ok;
}

// Reads a table by ranges of rowids, passing over a range that fails. The last rowid is asked
// of the table, then of its counter; failing both, ranges are read until many in a row are
// empty or fail after the last row found.
QList<Row> readByRanges(const Connection& c, const QString& table, const QString& columns)
{
    constexpr qint64 Range = 64;
    qint64 last = -1;
    c.each(QStringLiteral("SELECT max(rowid) FROM %1").arg(table), {},
           [&last](const Row& r) { last = r.value(0).isNull() ? 0 : r.value(0).toLongLong(); });
    if (last < 0)
        c.each(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {table},
               [&last](const Row& r) { last = r.value(0).toLongLong(); });
    QList<Row> rows;
    qint64 found = 0;
    for (qint64 from = 1; last >= 0 ? from <= last : from <= found + 1000 * Range; from += Range) {
        QList<Row> range;
        if (c.each(QStringLiteral("SELECT %1 FROM %2 WHERE rowid BETWEEN ? AND ?").arg(columns, table),
                   {from, from + Range - 1}, [&range](const Row& r) { range.append(r); })) {
            rows += range;
            if (!range.isEmpty())
                found = from + Range;
        }
    }
    return rows;
}

// A file cut short: its header still gives its size in pages, and its schema names pages past
// the cut, which keeps SQLite from reading any of it. The copy gets its missing pages back as
// zeros, which SQLite finds damaged only where a read reaches them.
void padCutFile(const QString& copy)
{
    QFile f(copy);
    if (!f.open(QIODevice::ReadWrite))
        return;
    const QByteArray header = f.read(100);
    if (header.size() < 100 || !header.startsWith("SQLite format 3"))
        return;
    const auto byte = [&header](int i) { return quint32(quint8(header[i])); };
    const quint32 pageSize = (byte(16) << 8 | byte(17)) == 1 ? 65536 : (byte(16) << 8 | byte(17));
    const quint32 pages = byte(28) << 24 | byte(29) << 16 | byte(30) << 8 | byte(31);
    const qint64 size = qint64(pageSize) * pages;
    // Only a size the header vouches for (its counter matches the file's change counter).
    const bool valid = header.mid(24, 4) == header.mid(92, 4) && pages > 0 && size < (qint64(1) << 40);
    if (valid && f.size() < size)
        f.resize(size);
}

struct Profile
{
    QString name;
    QMap<qint64, PointValues::StoredPoint> points; // by cpteur
    std::optional<Row> characteristics;
};

} // namespace

namespace Recovery {

Report recover(const QString& damaged, const QString& newDir)
{
    const QString target = QDir(newDir).filePath(QLatin1String(Schema::FileName));
    if (QFileInfo::exists(target))
        throw DbError(QStringLiteral("Refusé : %1 existe déjà.").arg(Database::displayPath(target)));
    if (!QFileInfo(damaged).isFile())
        throw DbError(QStringLiteral("La collection %1 est introuvable.").arg(Database::displayPath(damaged)));
    QTemporaryDir work;
    const QString copy = work.filePath(QStringLiteral("copie.mdb"));
    // The damaged file is only ever copied; its journal comes along, so that the copy reads as
    // the file would after an interrupted change is undone.
    for (const QString& suffix : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal")}) {
        if (QFileInfo::exists(damaged + suffix) && !QFile::copy(damaged + suffix, copy + suffix))
            throw DbError(QStringLiteral("La collection %1 ne peut pas être lue.").arg(Database::displayPath(damaged)));
    }
    padCutFile(copy);
    if (!QDir().mkpath(newDir))
        throw DbError(QStringLiteral("Impossible de créer le dossier %1").arg(QDir::toNativeSeparators(newDir)));

    Report report;
    report.collection = Database::displayPath(target);
    const Connection file(copy);
    // A first read undoes, in the copy, a change the journal says was cut short.
    file.each(QStringLiteral("SELECT count(*) FROM sqlite_master"), {}, [](const Row&) {});

    // Every row that can be read, from SQLite's recovery or range by range.
    QList<Row> pointRows, typeRows;
    const QString recoveredPath = work.filePath(QStringLiteral("recuperee.db"));
    report.sqliteRecover = shellRecover(copy, recoveredPath);
    if (report.sqliteRecover) {
        const Connection recovered(recoveredPath);
        recovered.each(QStringLiteral("SELECT %1 FROM PROFILES").arg(PointColumns), {},
                       [&pointRows](const Row& r) { pointRows.append(r); });
        recovered.each(QStringLiteral("SELECT %1 FROM TYPE_PROFILS").arg(typeColumns()), {},
                       [&typeRows](const Row& r) { typeRows.append(r); });
    } else {
        pointRows = readByRanges(file, QStringLiteral("PROFILES"), PointColumns);
        typeRows = readByRanges(file, QStringLiteral("TYPE_PROFILS"), typeColumns());
    }
    // A table that reads to its end without error lost nothing.
    qint64 pointCount = -1, typeCount = -1;
    file.each(QStringLiteral("SELECT count(*), count(X), count(Y), count(Nom) FROM PROFILES NOT INDEXED"), {},
              [&pointCount](const Row& r) { pointCount = r.value(0).toLongLong(); });
    file.each(QStringLiteral("SELECT count(*), count(Commentaire), count(Nom) FROM TYPE_PROFILS NOT INDEXED"), {},
              [&typeCount](const Row& r) { typeCount = r.value(0).toLongLong(); });
    const bool pointsWhole = pointCount >= 0 && pointCount == pointRows.size();
    const bool typesWhole = typeCount >= 0 && typeCount == typeRows.size();
    report.rowsUnread = !pointsWhole || !typesWhole;

    QMap<QString, Profile> profiles; // by folded name, in that order
    const auto profileOf = [&profiles](const QVariant& name) -> Profile& {
        Profile& p = profiles[Database::foldName(name.toString())];
        if (p.name.isEmpty())
            p.name = name.toString();
        return p;
    };
    for (const Row& r : std::as_const(pointRows)) {
        if (r.value(1).metaType().id() == QMetaType::QString)
            profileOf(r.value(1)).points.insert(r.value(0).toLongLong(), {r.value(2), r.value(3)});
    }
    for (const Row& r : std::as_const(typeRows)) {
        if (r.value(0).metaType().id() == QMetaType::QString && !profileOf(r.value(0)).characteristics)
            profileOf(r.value(0)).characteristics = r;
    }
    // Names the recovery did not see, read from the name indexes as far as they go.
    for (const char* table : {"PROFILES", "TYPE_PROFILS"})
        file.each(QStringLiteral("SELECT Nom FROM %1 GROUP BY NomPlie").arg(QLatin1String(table)), {},
                  [&profileOf](const Row& r) {
                      if (r.value(0).metaType().id() == QMetaType::QString)
                          profileOf(r.value(0));
                  });

    QList<Profile> whole;
    for (auto it = profiles.begin(); it != profiles.end(); ++it) {
        Profile& p = it.value();
        if (!pointsWhole) {
            // Through the name index: a destroyed page on the way fails the read.
            QMap<qint64, PointValues::StoredPoint> read;
            const bool ok = file.each(QStringLiteral("SELECT cpteur, X, Y FROM PROFILES WHERE NomPlie = ?"), {it.key()},
                                      [&read](const Row& r) { read.insert(r.value(0).toLongLong(), {r.value(1), r.value(2)}); });
            bool same = ok;
            for (auto k = p.points.cbegin(); same && k != p.points.cend(); ++k)
                same = read.contains(k.key());
            if (!same) {
                report.lost.append(p.name + QStringLiteral(" : points illisibles (pages endommagées)"));
                continue;
            }
            p.points = read;
        }
        if (!typesWhole) {
            // Through the name index alone (an ORDER BY would walk the table): the row of the
            // smallest rowid, as the program reads it.
            std::optional<Row> row;
            qint64 first = -1;
            const bool ok = file.each(QStringLiteral("SELECT rowid, %1 FROM TYPE_PROFILS WHERE NomPlie = ?").arg(typeColumns()),
                                      {it.key()}, [&row, &first](const Row& r) {
                                          if (first < 0 || r.value(0).toLongLong() < first) {
                                              first = r.value(0).toLongLong();
                                              row = r.mid(1);
                                          }
                                      });
            if (!ok) {
                report.lost.append(p.name + QStringLiteral(" : caractéristiques illisibles (pages endommagées)"));
                continue;
            }
            p.characteristics = row;
        }
        QVector<PointValues::StoredPoint> outline;
        for (const PointValues::StoredPoint& point : std::as_const(p.points))
            outline.append(point);
        if (outline.isEmpty() && !p.characteristics) {
            report.lost.append(p.name + QStringLiteral(" : ni points ni caractéristiques lisibles"));
            continue;
        }
        if (const QString problem = PointValues::problem(p.name, outline); !problem.isEmpty()) {
            report.lost.append(problem);
            continue;
        }
        whole.append(p);
    }

    Schema::buildFile(target, [&whole](const QSqlDatabase& db) {
        WriteTransaction t(db);
        QSqlQuery point(db), row(db);
        const QStringList fields = Schema::typeProfilFields();
        QStringList marks;
        for (int i = 0; i <= fields.size(); ++i)
            marks.append(QStringLiteral("?"));
        if (!point.prepare(QStringLiteral("INSERT INTO PROFILES (Nom, X, Y, NomPlie) VALUES (?, ?, ?, ?)")) ||
            !row.prepare(QStringLiteral("INSERT INTO TYPE_PROFILS (%1, NomPlie) VALUES (%2)")
                             .arg(fields.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")))))
            throw DbError(point.lastError().text() + row.lastError().text());
        for (const Profile& p : std::as_const(whole)) {
            const QString folded = Database::foldName(p.name);
            for (const PointValues::StoredPoint& xy : p.points) {
                point.bindValue(0, p.name);
                point.bindValue(1, *PointValues::number(xy.x));
                point.bindValue(2, *PointValues::number(xy.y));
                point.bindValue(3, folded);
                if (!point.exec())
                    throw DbError(point.lastError().text());
            }
            if (!p.characteristics)
                continue;
            const Row& r = *p.characteristics;
            row.bindValue(0, p.name);
            // A characteristic that is not a number is left empty, never passed on.
            for (int i = 1; i < fields.size() - 1; ++i)
                row.bindValue(i, PointValues::numberOrEmpty(r.value(i)));
            const QVariant comment = r.value(fields.size() - 1);
            row.bindValue(fields.size() - 1,
                          comment.metaType().id() == QMetaType::QString ? comment : QVariant(QMetaType::fromType<QString>()));
            row.bindValue(fields.size(), folded);
            if (!row.exec())
                throw DbError(row.lastError().text());
        }
        point.finish();
        row.finish();
        t.commit();
    });
    for (const Profile& p : std::as_const(whole))
        report.kept.append(p.name);
    return report;
}

QString summary(const Report& report)
{
    QString text = QStringLiteral("Collection récupérée : %1 (%2 profils gardés, %3 perdus%4)")
                       .arg(report.collection)
                       .arg(report.kept.size())
                       .arg(report.lost.size())
                       .arg(report.sqliteRecover ? QStringLiteral(", par la récupération de SQLite")
                                                 : QStringLiteral(", table par table"));
    if (report.rowsUnread)
        text += QStringLiteral("\nDes pages de la collection endommagée n'ont pas pu être lues : des profils dont "
                               "il ne reste rien de lisible, pas même le nom, ne sont pas dans cette liste.");
    return text;
}

} // namespace Recovery
