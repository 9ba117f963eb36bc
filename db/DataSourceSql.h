/*
 * Gives the data source files the SQLite connection behind a Qt database, SQL quoting of a name,
 * and whether a column's type counts as numeric.
 */
#pragma once

// Helpers shared by the files that serve each kind of data source (DataSource.h).

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlField>
#include <QString>
#include <QVariant>
#include <sqlite3.h>

namespace DataSourceSql {

inline sqlite3* nativeHandle(const QSqlDatabase& db)
{
    const QVariant v = db.driver()->handle();
    // Null when the driver's handle is missing or is not a SQLite connection, so callers must
    // check the result.
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

inline QString quotedIdentifier(const QString& name)
{
    // Doubles each inner quote, so a"b becomes "a""b".
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

inline bool isNumericType(const QSqlField& f)
{
    switch (f.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

} // namespace DataSourceSql
