// libFuzzer target for the airfoil file reader. Any bytes are read or refused with an
// AirfoilFile::Error, never anything worse; what is read comes back from seligText as it was,
// through the text and through the UTF-8 bytes writeSelig puts on disk.
#include "AirfoilFile.h"
#include "NameRules.h"
#include "SamePoints.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const QString FileName = QStringLiteral("fuzz.dat");

[[noreturn]] void fail(const char* what, const QString& detail = {})
{
    std::fprintf(stderr, "%s\n%s\n", what, qPrintable(detail));
    std::abort();
}

void readsBack(const AirfoilFile::Airfoil& a, const QString& text)
{
    AirfoilFile::Airfoil b;
    try {
        b = AirfoilFile::parse(text, FileName);
    } catch (const AirfoilFile::Error& e) {
        fail("the written text is refused", e.message() + QLatin1Char('\n') + text.left(2000));
    }
    if (b.name != a.name)
        fail("the name changed", a.name + QStringLiteral(" -> ") + b.name);
    // seligText writes each number in the shortest form that reads back to the very same double,
    // so nothing less than equality will do.
    if (!samePoints(a.points, b.points))
        fail("the points changed", text.left(2000));
    if (b.format != AirfoilFile::Format::Selig)
        fail("the written text reads as Lednicer", text.left(2000));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text =
        AirfoilFile::decode(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    for (const AirfoilFile::BadName badName :
         {AirfoilFile::BadName::Refuse, AirfoilFile::BadName::UseFileName}) {
        AirfoilFile::Airfoil a;
        try {
            a = AirfoilFile::parse(text, FileName, badName);
        } catch (const AirfoilFile::Error& e) {
            if (badName == AirfoilFile::BadName::UseFileName && e.kind() == AirfoilFile::Error::Kind::Name)
                fail("name refused although the file's name may stand in", e.message());
            continue;
        }
        if (a.points.size() < AirfoilFile::MinimumPoints)
            fail("too few points accepted");
        if (!NameRules::whyRefused(a.name).isEmpty())
            fail("a refused name accepted", a.name);
        const QString written = AirfoilFile::seligText(a.name, a.points);
        readsBack(a, written);
        readsBack(a, AirfoilFile::decode(written.toUtf8()));
        if (AirfoilFile::seligText(a.name, a.points) != written)
            fail("seligText is not repeatable");
    }
    return 0;
}
