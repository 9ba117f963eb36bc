// libFuzzer target for the collection file. Any bytes, written as Profils.mdb, are opened and
// read to the end as the main window reads them: every point through the table cursor, the list
// of names, every characteristics row field by field, each profile's points as the commands read
// them, and its drawing. A file that cannot be opened or read is refused with a DbError, never
// anything worse; a value that is not a finite number never reaches a command as a number.
#include "DataSource.h"
#include "DataSourcePoints.h"
#include "Database.h"
#include "DbError.h"
#include "ImageSurface.h"
#include "PointValues.h"
#include "ProfileDrawing.h"
#include "ProfileStore.h"
#include "Statements.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<QTemporaryDir> folder;

[[noreturn]] void fail(const char* what, const QString& detail = {})
{
    std::fprintf(stderr, "%s\n%s\n", what, qPrintable(detail));
    std::abort();
}

void readAll(const QString& path)
{
    DataSource points(QStringLiteral("Data_Profils")), names(QStringLiteral("Data_Temp")),
        characteristics(QStringLiteral("Data_TypeProfil"));
    points.setDatabaseName(path);
    points.setRecordSource(Statements::allPoints());
    points.refresh();
    for (int i = 0; i < 100000 && !points.eof(); ++i) {
        for (int f = 0; f < points.fieldCount(); ++f)
            points.field(f);
        points.moveNext();
    }
    characteristics.setDatabaseName(path);
    characteristics.setRecordSource(Statements::typeProfilTable());
    characteristics.refresh();
    for (int i = 0; i < 100000 && !characteristics.eof(); ++i) {
        for (int f = 0; f < characteristics.fieldCount(); ++f) {
            const QVariant v = characteristics.field(f);
            if (characteristics.isNumeric(f) && !v.isNull() && !PointValues::number(v))
                fail("a characteristic that is not a number read as one");
        }
        characteristics.moveNext();
    }
    names.setDatabaseName(path);
    names.setRecordSource(Statements::profileNames());
    names.refresh();
    const QSqlDatabase db = Database::open(path);
    ImageSurface screen(QSize(200, 160));
    for (const QString& name : DataSource::profileNames(db)) {
        try {
            for (const QPointF& p : ProfileStore::points(db, name))
                if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
                    fail("a point that is not a number passed on", name);
        } catch (const ProfileStore::UnreadablePoints&) {
        }
        DataSourcePoints drawn(points, characteristics);
        DrawSettings settings;
        settings.listText = name;
        drawProfile(screen, drawn, settings);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    folder = std::make_unique<QTemporaryDir>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = QDir(folder->path()).filePath(QStringLiteral("Profils.mdb"));
    for (const QString& stale : {path, path + QStringLiteral("-journal")})
        QFile::remove(stale);
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            fail("cannot write the input");
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    try {
        readAll(path);
    } catch (const DbError&) {
    }
    Database::close(path);
    return 0;
}
