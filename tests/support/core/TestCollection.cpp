/*
 * Builds a collection file with the project's schema in a temporary folder, then fills and queries
 * it through the connection Database::open gives for that path. The insert helpers bind each name
 * together with Database::foldName of it and stop the test with qFatal on any SQL error. refuse
 * puts an SQLite authorizer on that connection's handle to deny the listed deletes or updates. The
 * destructor closes the connection and restores the working folder that enter changed.
 */
#include "TestCollection.h"

#include "Database.h"
#include "Schema.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlDriver>
#include <QtTest>
#include <sqlite3.h>

TestCollection::TestCollection()
{
    // Only the file and its tables are wanted; the returned connection is dropped.
    QSqlDatabase db = Schema::createFile(path());
    Q_UNUSED(db);
}

TestCollection::~TestCollection()
{
    // Closes the connection on the file before m_dir, destroyed after this body, removes the
    // folder holding it.
    Database::close(path());
    if (!m_previousDir.isEmpty())
        QDir::setCurrent(m_previousDir);
}

QString TestCollection::path() const
{
    return m_dir.filePath(QLatin1String(Schema::FileName));
}

QSqlDatabase TestCollection::db() const
{
    return Database::open(path());
}

void TestCollection::addPoints(const QString& name, const QVector<QPointF>& points)
{
    QSqlQuery q(db());
    q.prepare(QStringLiteral("INSERT INTO PROFILES (Nom, X, Y, NomPlie) VALUES (?, ?, ?, ?)"));
    // One row per point, each carrying the name and its folded form, in the given order; an empty
    // vector inserts nothing.
    for (const QPointF& p : points) {
        q.addBindValue(name);
        q.addBindValue(p.x());
        q.addBindValue(p.y());
        q.addBindValue(Database::foldName(name));
        if (!q.exec())
            qFatal("insert point: %s", qPrintable(q.lastError().text()));
    }
}

void TestCollection::addCharacteristics(const QString& name, const QVariantMap& fields)
{
    QStringList columns{QStringLiteral("Nom"), QStringLiteral("NomPlie")};
    QStringList marks{QStringLiteral("?"), QStringLiteral("?")};
    // Columns follow the map's key order, and the values are bound below in that same order, so
    // each ? meets its column: {"A": 1} gives INSERT INTO TYPE_PROFILS (Nom, NomPlie, A) VALUES
    // (?, ?, ?).
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        columns.append(it.key());
        marks.append(QStringLiteral("?"));
    }
    QSqlQuery q(db());
    q.prepare(QStringLiteral("INSERT INTO TYPE_PROFILS (%1) VALUES (%2)").arg(columns.join(", "), marks.join(", ")));
    q.addBindValue(name);
    q.addBindValue(Database::foldName(name));
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        q.addBindValue(it.value());
    if (!q.exec())
        qFatal("insert characteristics: %s", qPrintable(q.lastError().text()));
}

void TestCollection::addProfile(const QString& name, const QVector<QPointF>& points, const QVariantMap& fields)
{
    addPoints(name, points);
    addCharacteristics(name, fields);
}

QVariantList TestCollection::column(const QString& sql) const
{
    QSqlQuery q(db());
    if (!q.exec(sql))
        qFatal("query: %s", qPrintable(q.lastError().text()));
    QVariantList values;
    while (q.next())
        values.append(q.value(0));
    return values;
}

QVariant TestCollection::scalar(const QString& sql) const
{
    const QVariantList values = column(sql);
    // A query with no row gives an invalid QVariant, not a failure.
    return values.isEmpty() ? QVariant() : values.first();
}

namespace {

// Denies a statement only when both its action and its table match a refusal; table names compare
// without regard to case, and an action with no table never matches.
int authorize(void* data, int action, const char* table, const char*, const char*, const char*)
{
    const auto* refusals = static_cast<const QList<TestCollection::Refusal>*>(data);
    for (const TestCollection::Refusal& r : *refusals) {
        if (r.action == action && table && r.table.compare(table, Qt::CaseInsensitive) == 0)
            return SQLITE_DENY;
    }
    return SQLITE_OK;
}

} // namespace

void TestCollection::refuse(const QString& change, const QString& table)
{
    // Any change other than "DELETE" is taken as an update.
    m_refusals.append({change == QLatin1String("DELETE") ? SQLITE_DELETE : SQLITE_UPDATE, table.toUtf8()});
    const QVariant handle = db().driver()->handle();
    // The Qt SQLite driver gives its handle as a QVariant holding the sqlite3 pointer; setting the
    // authorizer again keeps the same list, now longer.
    sqlite3* h = *static_cast<sqlite3* const*>(handle.constData());
    sqlite3_set_authorizer(h, authorize, &m_refusals);
}

void TestCollection::enter()
{
    // Only the first call records the folder to return to, so a second enter still restores the
    // original one.
    if (m_previousDir.isEmpty())
        m_previousDir = QDir::currentPath();
    QDir::setCurrent(m_dir.path());
}

QVector<QPointF> diamond(double thickness)
{
    // With the default 0.1, h is 0.05: the widest points sit at x 0.25 and 0.5, and those at 0.75
    // sit at ±0.025.
    const double h = thickness / 2;
    return {{1, 0}, {0.75, h / 2}, {0.5, h}, {0.25, h}, {0, 0}, {0.25, -h}, {0.5, -h}, {0.75, -h / 2}, {1, 0}};
}
