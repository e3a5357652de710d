// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/DrillBundle.h"
#include "platform/Catalogue.h"
#include "platform/Files.h"
#include "platform/Jpeg.h"

#include "support/DamagedDrawing.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// Checks that DrillBundle writes drills to one file and reads them back unchanged, and that it
// refuses faulty files with a fitting message. The helpers load real drills from the data folder
// of the source tree, and withKey() turns one of them into a file with a single altered key. The
// round-trip tests compare what read() returns with what write() was given. The refusal test is
// driven by a table that pairs the bytes of a file with a fragment of the expected problem.
const QString DataDir = QStringLiteral(KALIMOR_SOURCE_DIR "/data");

QByteArray shippedFile(const QString &folder, const QString &file)
{
    return Files::readAll(DataDir + u'/' + folder + u'/' + file);
}

// The three files share the drill's name and differ only in folder and extension. The values fill
// the struct by position, so their order has to follow that of its fields.
BundledDrill shipped(const QString &name)
{
    return {name, shippedFile(Catalogue::DrawingsFolder, name + QStringLiteral(".jpg")),
            shippedFile(Catalogue::TextsFolder, name + QStringLiteral(".txt")),
            shippedFile(Catalogue::DescriptionsFolder, name + QStringLiteral(".drill"))};
}

// The file of one drill, with one key of the drill's object set to value (undefined removes it).
QByteArray withKey(const QString &key, const QJsonValue &value)
{
    // Starting from a complete real drill leaves the altered key as the one thing for the reader
    // to object to.
    QJsonObject drill = DrillBundle::toJson(shipped(QStringLiteral("utok-2na1")));
    if (value.isUndefined())
        drill.remove(key);
    else
        drill.insert(key, value);
    // Writing an empty list yields the outer object with its format mark and version, so these
    // need no copy here. The insert below then replaces the empty list.
    QJsonObject file = QJsonDocument::fromJson(DrillBundle::write({})).object();
    file.insert(QStringLiteral("cviceni"), QJsonArray{drill});
    return QJsonDocument(file).toJson();
}

QString base64(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

} // namespace

// Qt Test runs the private slots as tests and takes the rows of a test from the slot of the same
// name ending in _data, so the two must be renamed together.
class TestDrillBundle : public QObject {
    Q_OBJECT

private slots:
    void shippedDrillsTravelByteForByte();
    void aDrillWithoutDescriptionTravels();
    void faultyFilesAreRefused_data();
    void faultyFilesAreRefused();
};

void TestDrillBundle::shippedDrillsTravelByteForByte()
{
    // Two drills, so that the comparison also covers their order in the list.
    const QList<BundledDrill> pack = {shipped(QStringLiteral("utok-2na1")),
                                      shipped(QStringLiteral("brankar-presun"))};
    const Result<QList<BundledDrill>> back = DrillBundle::read(DrillBundle::write(pack));
    QVERIFY2(back.ok(), qPrintable(back.problem()));
    QCOMPARE(back.value(), pack);
}

void TestDrillBundle::aDrillWithoutDescriptionTravels()
{
    BundledDrill drill = shipped(QStringLiteral("utok-2na1"));
    drill.description.clear();
    const QByteArray file = DrillBundle::write({drill});
    // A missing description has to leave its key out, not store it empty.
    QVERIFY(!file.contains("\"kresba\""));
    const Result<QList<BundledDrill>> back = DrillBundle::read(file);
    QVERIFY2(back.ok(), qPrintable(back.problem()));
    // A cleared QByteArray is null, but it compares equal to an empty one, so either would do
    // after reading.
    QCOMPARE(back.value(), QList<BundledDrill>{drill});
}

void TestDrillBundle::faultyFilesAreRefused_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("problem");

    // Supplies the real JPEG that the rows for damaged drawings start from.
    const BundledDrill good = shipped(QStringLiteral("utok-2na1"));
    const auto name = [](const QString &value) { return withKey(QStringLiteral("nazev"), value); };
    QTest::newRow("a path up") << name(QStringLiteral("../utok")) << QStringLiteral("U+002F");
    QTest::newRow("a Windows path")
        << name(QStringLiteral("..\\..\\x")) << QStringLiteral("U+005C");
    QTest::newRow("an absolute path")
        << name(QStringLiteral("/etc/passwd")) << QStringLiteral("U+002F");
    QTest::newRow("a device") << name(QStringLiteral("CON")) << QStringLiteral("nemůže být");
    // Windows reserves device names regardless of case and even before an extension, so comparing
    // the whole name with LPT1 would not be enough.
    QTest::newRow("a device with extension")
        << name(QStringLiteral("lpt1.txt")) << QStringLiteral("nemůže být");
    QTest::newRow("hidden") << name(QStringLiteral(".utok")) << QStringLiteral("nemůže být");
    QTest::newRow("the blank drawing")
        << name(QStringLiteral("Empty")) << QStringLiteral("nemůže být");
    QTest::newRow("a control character")
        << name(QStringLiteral("a\u0007b")) << QStringLiteral("U+0007");
    // A null QString becomes an empty JSON string, so the key stays in the file and the name
    // itself is at fault.
    QTest::newRow("empty name") << name(QString()) << QStringLiteral("prázdný nebo příliš dlouhý");
    QTest::newRow("long name") << name(QString(201, u'a')) << QStringLiteral("příliš dlouhý");

    QTest::newRow("damaged drawing")
        << withKey(QStringLiteral("nakres"), base64(DamagedDrawing::corruptEnd(good.drawing)))
        << QStringLiteral("je poškozený");
    QTest::newRow("cut drawing") << withKey(QStringLiteral("nakres"),
                                            base64(DamagedDrawing::cut(good.drawing, 0.8)))
                                 << QStringLiteral("je poškozený");
    QTest::newRow("not a drawing")
        << withKey(QStringLiteral("nakres"), base64("GIF89a")) << QStringLiteral("je poškozený");
    // A sound JPEG one pixel too tall, 451 instead of 450, so the size is what fails and not the
    // decoding.
    QTest::newRow("larger drawing")
        << withKey(QStringLiteral("nakres"), base64(Jpeg::encode(DamagedDrawing::tall(451))))
        << QStringLiteral("nemá rozměr 240 × 450");
    QImage small(239, 450, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels; filling them makes the encoded file the same on each
    // run.
    small.fill(Qt::white);
    QTest::newRow("smaller drawing")
        << withKey(QStringLiteral("nakres"), base64(Jpeg::encode(small)))
        << QStringLiteral("nemá rozměr 240 × 450");
    // These bytes are no JPEG either, so the expected message also requires the size to be checked
    // before the decoding. Its feminine ending tells it from the message for an oversized file.
    QTest::newRow("oversized drawing")
        << withKey(QStringLiteral("nakres"),
                   base64(QByteArray(DrillBundle::MaxDrawingSize + 1, 'x')))
        << QStringLiteral("příliš velká");
    QTest::newRow("no drawing") << withKey(QStringLiteral("nakres"), QJsonValue::Undefined)
                                << QStringLiteral("chybí");
    // The asterisk is outside the base64 alphabet. Qt's default decoding skips such characters, so
    // the reader has to ask for strict decoding to notice it.
    QTest::newRow("not base64") << withKey(QStringLiteral("nakres"), QStringLiteral("*/9j"))
                                << QStringLiteral("base64");
    QTest::newRow("empty text") << withKey(QStringLiteral("text"), base64("\r\n"))
                                << QStringLiteral("prvním řádku");
    QTest::newRow("bad description") << withKey(QStringLiteral("kresba"), base64("tema: nic\n"))
                                     << QStringLiteral("nelze přečíst");

    QTest::newRow("not JSON") << QByteArray("PK\x03\x04") << QStringLiteral("JSON");
    QTest::newRow("another format") << QByteArray(R"({"format":"kalimor-plan","verze":1})")
                                    << QStringLiteral("označení formátu");
    // The list is empty as well, yet the version must be reported: it has to be checked before the
    // drills.
    QTest::newRow("newer version")
        << QByteArray(R"({"format":"kalimor-cviceni","verze":2,"cviceni":[]})")
        << QStringLiteral("novější verzí");
    QTest::newRow("no drills") << QByteArray(
                                      R"({"format":"kalimor-cviceni","verze":1,"cviceni":[]})")
                               << QStringLiteral("žádné cvičení");
    QTest::newRow("a drill that is no object")
        << QByteArray(R"({"format":"kalimor-cviceni","verze":1,"cviceni":[1]})")
        << QStringLiteral("není objekt");
    // Each of these drills is empty and would fail by itself, so the count must be checked first.
    QTest::newRow("too many drills")
        << DrillBundle::write(QList<BundledDrill>(DrillBundle::MaxDrills + 1, BundledDrill{}))
        << QStringLiteral("příliš mnoho");
    // Spaces alone are not valid JSON, so this message can only come from a size check made before
    // parsing.
    QTest::newRow("oversized file")
        << QByteArray(DrillBundle::MaxFileSize + 1, ' ') << QStringLiteral("příliš velký");
}

void TestDrillBundle::faultyFilesAreRefused()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, problem);
    const Result<QList<BundledDrill>> result = DrillBundle::read(file);
    QVERIFY(!result.ok());
    // Only a fragment is compared, which leaves the rest of the wording free; on a mismatch the
    // whole problem is printed.
    QVERIFY2(result.problem().contains(problem), qPrintable(result.problem()));
}

// No window system is needed: QImage works without a GUI application. The moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestDrillBundle)
#include "tst_drillbundle.moc"
