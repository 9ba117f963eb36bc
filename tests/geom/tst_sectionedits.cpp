/*
 * Tests how SectionEdits reads command-line options into an Edits value, applies the changes to a
 * section, and names and describes the result in French. parsed() feeds option/value pairs to
 * parseOption, and described() prints what was read as plain numbers so it can be compared. The
 * checks cover accepted and refused option forms, an apply() that must match the Geom steps
 * chained by hand in a fixed order, an empty Edits that only normalises, range refusals raised by
 * apply(), and the proposed name and comment. A blend edit needs its other section's points set in
 * blend->points before apply(), so the tests fill them from the samples.
 */
#include "SectionEdits.h"
#include "SectionGeometry.h"

#include "SectionSamples.h"

#include <QTest>

using namespace SectionEdits;
using SectionSamples::largestShift;
using SectionSamples::section;

// Each slot named with _data gives rows to the slot of the same name, which reads them back
// through QFETCH.
class TestSectionEdits : public QObject
{
    Q_OBJECT

private slots:
    void parsesOptions_data();
    void parsesOptions();
    void refusesOptions_data();
    void refusesOptions();
    void appliesInOrder();
    void noChangeNormalises();
    void refusalsNameTheValue_data();
    void refusalsNameTheValue();
    void proposedName_data();
    void proposedName();
    void comment();
};

namespace {

// Reads options two at a time as flag and value; a last flag with no value is dropped by the loop
// bound. A flag that parseOption answers false for ends the whole test run through qFatal. A
// GeometryError thrown by parseOption passes up to the caller, and refusesOptions relies on that.
Edits parsed(const QStringList& options)
{
    Edits e;
    for (int i = 0; i + 1 < options.size(); i += 2) {
        if (!parseOption(e, options[i], options[i + 1]))
            qFatal("not an option of the changes: %s", qPrintable(options[i]));
    }
    return e;
}

// The changes as a line of plain numbers, to compare what was read.
QString described(const Edits& e)
{
    QStringList parts;
    // A missing @X position prints as "-", so "thickness 7.5 -" means that no position was given.
    const auto x = [](std::optional<double> v) { return v ? QString::number(*v) : QString("-"); };
    // Parts always come in this fixed order (blend, thickness, camber, gap, flap, points),
    // whatever order the options came in; the "any order" row expects exactly this.
    if (e.blend)
        parts << QString("blend %1 %2").arg(e.blend->other).arg(e.blend->fraction);
    if (e.thickness)
        parts << QString("thickness %1 %2").arg(e.thickness->percent).arg(x(e.thickness->x));
    if (e.camber)
        parts << QString("camber %1 %2").arg(e.camber->percent).arg(x(e.camber->x));
    if (e.gap)
        parts << QString("gap %1 %2").arg(e.gap->percent).arg(e.gap->blend);
    if (e.flap)
        parts << QString("flap %1 %2 %3").arg(e.flap->x).arg(e.flap->y).arg(e.flap->degrees);
    if (e.points)
        parts << QString("points %1").arg(*e.points);
    return parts.join("; ");
}

} // namespace

void TestSectionEdits::parsesOptions_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("expected");
    QTest::newRow("thickness") << QStringList{"--thickness", "7.5"} << "thickness 7.5 -";
    QTest::newRow("thickness at") << QStringList{"--thickness", "8@0.3"} << "thickness 8 0.3";
    QTest::newRow("camber zero") << QStringList{"--camber", "0"} << "camber 0 -";
    QTest::newRow("camber at") << QStringList{"--camber", "1.5@0.4"} << "camber 1.5 0.4";
    // Without ",LONGUEUR" the gap's blend length is read as 0.8.
    QTest::newRow("gap default blend") << QStringList{"--te-gap", "0.5"} << "gap 0.5 0.8";
    QTest::newRow("gap with blend") << QStringList{"--te-gap", "0.5,0.2"} << "gap 0.5 0.2";
    QTest::newRow("flap up") << QStringList{"--flap", "0.7,0.3,-8"} << "flap 0.7 0.3 -8";
    // Only the last comma separates the fraction, so the other section's name keeps its own comma:
    // "A,B,0.25" reads as name "A,B" and fraction 0.25.
    QTest::newRow("blend name with comma") << QStringList{"--blend", "A,B,0.25"} << "blend A,B 0.25";
    QTest::newRow("points") << QStringList{"--points", "160"} << "points 160";
    QTest::newRow("any order") << QStringList{"--points", "120", "--flap", "0.75,0.5,5", "--thickness", "7.5"}
                               << "thickness 7.5 -; flap 0.75 0.5 5; points 120";
}

void TestSectionEdits::parsesOptions()
{
    QFETCH(QStringList, options);
    QFETCH(QString, expected);
    QCOMPARE(described(parsed(options)), expected);
}

void TestSectionEdits::refusesOptions_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("message");
    // Numbers must be written with a point; "7,5" is refused rather than read as 7.5 or as two
    // values. The message quotes the value and the expected form.
    QTest::newRow("comma decimal")
        << QStringList{"--thickness", "7,5"}
        << "Option --thickness : « 7,5 » ne se lit pas comme PCT[@X] (nombres écrits avec "
           "un point, par exemple 8 ou 8@0.3)";
    QTest::newRow("flap missing a value")
        << QStringList{"--flap", "0.75,5"}
        << "Option --flap : « 0.75,5 » ne se lit pas comme X,Y,DEG (nombres écrits "
           "avec un point, par exemple 0.75,0.5,5)";
    QTest::newRow("blend without fraction")
        << QStringList{"--blend", "E387"}
        << "Option --blend : « E387 » ne se lit pas comme AUTRE,FRACTION (nombres "
           "écrits avec un point, par exemple E387,0.3)";
    QTest::newRow("points not whole")
        << QStringList{"--points", "12.5"}
        << "Option --points : « 12.5 » ne se lit pas comme N (nombres écrits avec un "
           "point, par exemple 160)";
    QTest::newRow("not a number")
        << QStringList{"--te-gap", "nan"}
        << "Option --te-gap : « nan » ne se lit pas comme PCT[,LONGUEUR] (nombres écrits "
           "avec un point, par exemple 0.5 ou 0.5,0.2)";
    // Giving the same option a second time is refused, even with a different value.
    QTest::newRow("twice")
        << QStringList{"--camber", "1", "--camber", "2"}
        << "Option --camber donnée deux fois : chaque modification ne s'applique qu'une fois";
}

void TestSectionEdits::refusesOptions()
{
    QFETCH(QStringList, options);
    QFETCH(QString, message);
    try {
        parsed(options);
        QFAIL("accepted");
    } catch (const Geom::GeometryError& e) {
        QCOMPARE(e.message(), message);
    }
    Edits e;
    // A flag that is not one of the changes is answered false instead of throwing.
    QVERIFY(!parseOption(e, "--as", "X"));
}

// Whatever order the options come in, the changes run blend, thickness, camber, gap, flap, repanel.
void TestSectionEdits::appliesInOrder()
{
    const QVector<QPointF> rg15 = section("rg15"), e387 = section("e387");
    // The options are listed nearly in reverse of the order they are applied in, so a match with
    // byHand shows that apply() sets the order itself.
    Edits e = parsed({"--points", "140", "--flap", "0.75,0.5,5", "--te-gap", "0.4,0.3", "--camber", "1.2",
                      "--thickness", "8", "--blend", "E387,0.3"});
    // apply() blends with the points in blend->points; the test sets them here from the E387
    // sample.
    e.blend->points = e387;
    QVector<QPointF> byHand = Geom::blend(rg15, e387, 0.3);
    byHand = Geom::setThickness(byHand, 8);
    byHand = Geom::setCamber(byHand, 1.2);
    byHand = Geom::trailingEdgeGap(byHand, 0.4, 0.3);
    byHand = Geom::flap(byHand, 0.75, 0.5, 5);
    byHand = Geom::repanel(byHand, 140);
    const QVector<QPointF> result = apply(rg15, e);
    QCOMPARE(result.size(), 140);
    // The 1e-12 bound allows only rounding differences, so doing any two steps in another order
    // would fail this check.
    QVERIFY(largestShift(result, byHand) < 1e-12);
}

void TestSectionEdits::noChangeNormalises()
{
    // A section scaled by 250 and moved by (10, 3): an empty Edits must still bring it back to
    // Geom::normalised's form.
    QVector<QPointF> scaled = section("rg15");
    for (QPointF& p : scaled)
        p = p * 250 + QPointF(10, 3);
    QVERIFY(largestShift(apply(scaled, {}), Geom::normalised(scaled)) < 1e-12);
}

void TestSectionEdits::refusalsNameTheValue_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("message");
    // These values parse without complaint and are refused only by apply(); each message names the
    // value and its allowed range.
    QTest::newRow("too thick") << QStringList{"--thickness", "60"}
                               << "Épaisseur 60 % : doit être comprise entre 0 et 50 %";
    // Zero thickness is refused as well: the range excludes 0.
    QTest::newRow("no thickness") << QStringList{"--thickness", "0"}
                                  << "Épaisseur 0 % : doit être comprise entre 0 et 50 %";
    // A hinge X of 1.2 is given as 120 % of the chord, and both ends of the range are excluded.
    QTest::newRow("hinge outside")
        << QStringList{"--flap", "1.2,0.5,5"}
        << "Position de la charnière 120 % : doit être comprise entre 0 et 100 % de la "
           "corde, bornes exclues";
    QTest::newRow("too few points") << QStringList{"--points", "10"}
                                    << "Nombre de points 10 : doit être compris entre 20 et 1000";
    // A fraction of 1.5 is given as 150 %.
    QTest::newRow("blend beyond") << QStringList{"--blend", "E387,1.5"}
                                  << "Proportion du mélange 150 % : doit être comprise entre 0 et 100 %";
}

void TestSectionEdits::refusalsNameTheValue()
{
    QFETCH(QStringList, options);
    QFETCH(QString, message);
    Edits e = parsed(options);
    // The blend gets real points here, so for "blend beyond" only the fraction's range check can
    // refuse it.
    if (e.blend)
        e.blend->points = section("e387");
    try {
        apply(section("rg15"), e);
        QFAIL("accepted");
    } catch (const Geom::GeometryError& error) {
        QCOMPARE(error.message(), message);
    }
}

void TestSectionEdits::proposedName_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("name");
    // Name letters as the rows show them: m fraction and other section for the blend, e thickness,
    // c camber, bf gap, v degrees@hinge X for the flap, n points. They follow the fixed order of
    // the changes, not the order of the options.
    QTest::newRow("thickness and camber")
        << QStringList{"--camber", "1.5", "--thickness", "8"} << "RG15 e8 c1.5";
    QTest::newRow("positions") << QStringList{"--thickness", "7.5@0.3", "--camber", "2@0.45"}
                               << "RG15 e7.5@0.3 c2@0.45";
    QTest::newRow("thin with flap") << QStringList{"--thickness", "7.5", "--flap", "0.75,0.5,5"}
                                    << "RG15 e7.5 v5@0.75";
    QTest::newRow("everything") << QStringList{"--points", "160", "--flap",  "0.7,0.3,-8",
                                               "--te-gap", "0.5", "--blend", "E387,0.3"}
                                << "RG15 m0.3 E387 bf0.5 v-8@0.7 n160";
}

void TestSectionEdits::proposedName()
{
    QFETCH(QStringList, options);
    QFETCH(QString, name);
    // The base name is passed with blanks around it, and every expected name starts with "RG15"
    // without them.
    QCOMPARE(SectionEdits::proposedName(" RG15 ", parsed(options)), name);
}

void TestSectionEdits::comment()
{
    // Camber 0 is described as symmetric and gap 0 as a closed trailing edge. The gap's default
    // blend of 0.8 shows as 80 %, and a flap of -8 becomes 8° upward. Decimals are written with a
    // comma (7,5), and the numbered steps follow the order in which apply() runs.
    const Edits e = parsed({"--points", "160", "--flap", "0.7,0.3,-8", "--te-gap", "0", "--camber", "0",
                            "--thickness", "7.5@0.3", "--blend", "E387,0.3"});
    QCOMPARE(
        SectionEdits::comment("RG15", e),
        QString("Modifié à partir du profil RG15, dans cet ordre :\n"
                "1. mélangé avec E387 à 30 % (0 % : l'original, 100 % : E387)\n"
                "2. épaisseur portée à 7,5 % de la corde, son maximum à 30 % de la corde\n"
                "3. cambrure annulée (profil symétrique)\n"
                "4. bord de fuite fermé, raccordé sur 80 % de la corde\n"
                "5. volet braqué de 8° vers le haut, charnière à 70 % de la corde et à 30 % de l'épaisseur\n"
                "6. 160 points répartis le long du contour."));
    // With no changes the comment is only the opening sentence, ending with a full stop.
    QCOMPARE(SectionEdits::comment("RG15", {}), QString("Modifié à partir du profil RG15."));
}

// No QApplication object is created for these tests.
QTEST_APPLESS_MAIN(TestSectionEdits)
#include "tst_sectionedits.moc"
