#include "AirfoilExchange.h"
#include "TestCollection.h"
#include "XfoilTyped.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

// The Epaisseur and Courbure an import stores for each real airfoil file of tests/data/selig and
// tests/data/lednicer, next to what XFoil prints when it loads the stored points: "Max thickness" and "Max camber"
// over its "Chord", in percent.
class TestMeasuresXfoil : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void measures_data();
    void measures();

private:
    QString m_xfoil;
    QTemporaryDir m_dir;
    TestCollection m_collection;
    QMap<QString, QString> m_nameOf; // "selig/rg15.dat": the profile imported from it
};

namespace {

// XFoil's figures are printed with six decimals, the stored ones rounded to two decimals of a
// percent: 0.005 point apart at most, and the measures agree within 0.0001 of the chord.
constexpr double Tolerance = 0.02;

// "selig/rg15.dat"...: the files of both layouts, the Lednicer ones stored in Selig order.
QStringList files()
{
    QStringList out;
    for (const char* layout : {"selig", "lednicer"}) {
        const QDir folder(QStringLiteral(PROFILS_TEST_DATA) + "/" + layout);
        for (const QString& f : folder.entryList({"*.dat"}, QDir::Files, QDir::Name))
            out.append(QString(layout) + "/" + f);
    }
    return out;
}

// The last value XFoil printed for a label, NaN when it printed none.
double printed(const QString& output, const QString& label)
{
    const QRegularExpression re(QRegularExpression::escape(label) + "\\s*=\\s*(-?\\d+\\.\\d+)");
    double value = NAN;
    for (auto it = re.globalMatch(output); it.hasNext();)
        value = it.next().captured(1).toDouble();
    return value;
}

} // namespace

void TestMeasuresXfoil::initTestCase()
{
    m_xfoil = QStandardPaths::findExecutable("xfoil");
    if (m_xfoil.isEmpty())
        QSKIP("xfoil is not installed");
    QVERIFY(m_dir.isValid());
    // Every file imported, a name met twice under another one.
    class FreeName : public AirfoilExchange::Listener
    {
    public:
        bool progress(int, int, const QString&) override { return true; }
        AirfoilExchange::Decision existing(const QString&, const QString&) override
        {
            return {AirfoilExchange::Decision::Kind::FreeName, {}};
        }
    } listener;
    QStringList paths;
    for (const QString& file : files())
        paths.append(QStringLiteral(PROFILS_TEST_DATA) + "/" + file);
    const auto results = AirfoilExchange::importFiles(m_collection.db(), paths, listener);
    QCOMPARE(results.size(), paths.size());
    for (int i = 0; i < results.size(); ++i) {
        QVERIFY2(results[i].outcome == AirfoilExchange::Outcome::Imported, qPrintable(results[i].line));
        m_nameOf[files()[i]] = results[i].name;
    }
}

void TestMeasuresXfoil::measures_data()
{
    QTest::addColumn<QString>("file");
    QVERIFY(files().size() >= 50);
    for (const QString& f : files())
        QTest::newRow(qPrintable(f)) << f;
}

void TestMeasuresXfoil::measures()
{
    QFETCH(QString, file);
    const QString name = m_nameOf.value(file);
    QVERIFY(!name.isEmpty());
    QSqlQuery q(m_collection.db());
    q.prepare("SELECT Epaisseur, Courbure FROM TYPE_PROFILS WHERE Nom = ?");
    q.addBindValue(name);
    QVERIFY(q.exec() && q.next());
    const double epaisseur = q.value(0).toDouble(), courbure = q.value(1).toDouble();

    // The stored points written plainly: XFoil's reader refuses tabs, carriage returns and
    // headers of several lines.
    QFile out(m_dir.filePath("stored.dat"));
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write("stored\n");
    for (const QPointF& p : ProfileStore::points(m_collection.db(), name))
        out.write(QString("%1 %2\n").arg(p.x(), 0, 'f', 10).arg(p.y(), 0, 'f', 10).toLatin1());
    out.close();

    bool finished = false;
    const QString output =
        xfoilTyped(m_xfoil, QStringLiteral(XFOIL_FPE_OFF), m_dir.path(), "LOAD stored.dat\n", &finished);
    QVERIFY(finished);
    const double thickness = printed(output, "Max thickness"), camber = printed(output, "Max camber");
    const double chord = printed(output, "Chord");
    QVERIFY2(!std::isnan(thickness) && !std::isnan(camber) && chord > 0, qPrintable(output));
    QVERIFY2(qAbs(epaisseur - 100 * thickness / chord) < Tolerance,
             qPrintable(QString("Epaisseur %1 / XFoil %2").arg(epaisseur).arg(100 * thickness / chord)));
    QVERIFY2(qAbs(courbure - 100 * camber / chord) < Tolerance,
             qPrintable(QString("Courbure %1 / XFoil %2").arg(courbure).arg(100 * camber / chord)));
}

QTEST_GUILESS_MAIN(TestMeasuresXfoil)
#include "tst_measuresxfoil.moc"
