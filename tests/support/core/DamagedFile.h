#pragma once

// Pages of a collection file found and destroyed as a failing disk, or another program, would:
// the pages of a table or an index (SQLite's dbstat), the rowids a table's leaf page holds (read
// from the page itself), and the page overwritten or the file cut short. Header only: a test
// that uses it links SQLite.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <sqlite3.h>

namespace DamagedFile {

inline QByteArray bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline int pageSize(const QString& path)
{
    const QByteArray header = bytes(path).left(100);
    const int size = (quint8(header[16]) << 8) | quint8(header[17]);
    return size == 1 ? 65536 : size;
}

// The pages of a table's or an index's b-tree of the given kind ("leaf", "internal"), in order.
inline QList<int> pages(const QString& path, const QString& object, const QString& kind = QStringLiteral("leaf"))
{
    QList<int> out;
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(h, "SELECT pageno FROM dbstat WHERE name = ?1 AND pagetype = ?2 ORDER BY pageno", -1, &s,
                           nullptr);
        const QByteArray o = object.toUtf8(), k = kind.toUtf8();
        sqlite3_bind_text(s, 1, o.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, k.constData(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(s) == SQLITE_ROW)
            out.append(sqlite3_column_int(s, 0));
        sqlite3_finalize(s);
    }
    sqlite3_close(h);
    return out;
}

inline quint64 varint(const QByteArray& b, int& at)
{
    quint64 v = 0;
    for (int i = 0; i < 9; ++i) {
        const quint8 c = quint8(b[at++]);
        if (i == 8)
            return (v << 8) | c;
        v = (v << 7) | (c & 0x7f);
        if (!(c & 0x80))
            break;
    }
    return v;
}

// The rowids of the cells of a table's leaf page (SQLite's file format: a cell is the payload's
// size then the rowid, both varints).
inline QList<qint64> rowids(const QString& path, int page)
{
    const int size = pageSize(path);
    const QByteArray p = bytes(path).mid(qint64(page - 1) * size, size);
    const int header = page == 1 ? 100 : 0;
    QList<qint64> out;
    if (p.size() != size || quint8(p[header]) != 0x0d)
        return out;
    const int cells = (quint8(p[header + 3]) << 8) | quint8(p[header + 4]);
    for (int i = 0; i < cells; ++i) {
        int at = (quint8(p[header + 8 + 2 * i]) << 8) | quint8(p[header + 9 + 2 * i]);
        varint(p, at);
        out.append(qint64(varint(p, at)));
    }
    return out;
}

// What another program's commit changes first: a connection open on the file reads it again.
inline void bumpCounter(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return;
    f.seek(24);
    QByteArray c = f.read(4);
    const quint32 v = ((quint8(c[0]) << 24) | (quint8(c[1]) << 16) | (quint8(c[2]) << 8) | quint8(c[3])) + 1;
    c = QByteArray(1, char(v >> 24)) + char(v >> 16) + char(v >> 8) + char(v);
    f.seek(24);
    f.write(c);
}

// Overwrites a page with random bytes, as a failing disk would.
inline void destroy(const QString& path, int page, quint32 seed)
{
    const int size = pageSize(path);
    QByteArray noise(size, '\0');
    QRandomGenerator random(seed);
    for (char& c : noise)
        c = char(random.bounded(256));
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return;
    f.seek(qint64(page - 1) * size);
    f.write(noise);
}

inline void cut(const QString& path, qint64 size)
{
    QFile f(path);
    f.resize(size);
}

} // namespace DamagedFile
