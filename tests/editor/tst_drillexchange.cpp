// SPDX-License-Identifier: GPL-3.0-or-later
// A drill passed on as one file: exported from one coach's editor, imported into another's
// catalogue, and hostile files refused with nothing written.
#include "EditorFixture.h"

#include "drill/DrillBundle.h"
#include "drill/DrillFile.h"
#include "editor/DrillExchange.h"
#include "editor/DrillSaver.h"
#include "support/DamagedDrawing.h"
#include "support/NoLeakedWindows.h"
#include "support/ReporterRecorder.h"

#include <QAction>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenuBar>
#include <QTemporaryDir>

namespace {

// Drives the editor's real menu entries, with lambdas in place of the file choosers and a recorder
// that collects the reported errors. One test exports a drill and imports it twice into a
// catalogue where its name is taken; the other imports altered files and compares the folder's
// listing before and after. Both start from the drill built here, and the bytes that
// DrillSaver::contents gives for it serve as the expected files or as the material to alter. The
// choosers are set through static functions and outlive a test, so cleanup has to clear them.
Drill twoOnOne()
{
    Drill drill = Drill::blank();
    drill.fileName = QStringLiteral("utok-2na1");
    drill.text = {QStringLiteral("Útok dva na jednoho"), QStringLiteral("Rychle do brány.")};
    drill.panels[0].markers.append(Marker::single(Shape::Attacker, {5, 30}));
    drill.panels[0].markers.append(Marker::single(Shape::Defender, {10, 20}));
    return drill;
}

// Triggers the window's menu entry of that text, as a click on it does.
void trigger(QWidget &window, const QString &text)
{
    // The text must match exactly, with its ampersand and the single ellipsis character.
    for (QAction *action : window.findChildren<QAction *>()) {
        if (action->text() == text) {
            action->trigger();
            return;
        }
    }
    // QFAIL returns from this helper only; the calling test goes on to its own checks.
    QFAIL(qPrintable(QStringLiteral("no menu entry %1").arg(text)));
}

// A file of one drill whose object has one key changed.
QByteArray bundleWith(const QString &key, const QJsonValue &value)
{
    const Drill drill = twoOnOne();
    // The drawing comes first in this list, and toJson is given the files in the same order.
    const QList<QByteArray> files = DrillSaver::contents(drill);
    QJsonObject object = DrillBundle::toJson({drill.fileName, files[0], files[1], files[2]});
    // Inserting under a key that exists replaces its value. The rest of the drill stays valid, so
    // a refusal can be put down to this one key.
    object.insert(key, value);
    // An empty bundle supplies the outer object just as the program writes it; then the list of
    // drills is put in.
    QJsonObject file = QJsonDocument::fromJson(DrillBundle::write({})).object();
    file.insert(QStringLiteral("cviceni"), QJsonArray{object});
    return QJsonDocument(file).toJson();
}

} // namespace

class TestDrillExchange : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void exportedDrillImportsElsewhere();
    void hostileFilesAreRefused_data();
    void hostileFilesAreRefused();
};

// Qt Test runs this after every test function and every data row, failed ones too. The choosers
// capture the test's locals by reference, and those are gone by now, so a chooser left set must
// not be called again.
void TestDrillExchange::cleanup()
{
    DrillExchange::setExportChooser({});
    DrillExchange::setImportChooser({});
    QVERIFY(noWindowLeaked());
}

void TestDrillExchange::exportedDrillImportsElsewhere()
{
    QTemporaryDir mail;
    QVERIFY(mail.isValid());
    const QString file = mail.filePath(QStringLiteral("utok-2na1.kalimor-cviceni"));
    const Drill drill = twoOnOne();
    const QList<QByteArray> saved = DrillSaver::contents(drill);
    {
        // The block ends the first editor and its working directory before the second is made.
        // What passes between them is the file in the mail folder.
        EditorFixture editor;
        QVERIFY(editor.isValid());
        ReporterRecorder reporter;
        editor.window.document().reset(drill, drill.fileName);
        QString proposed;
        // The chooser notes the path it was offered and answers with a name without the extension.
        // The file checked below has it, so the export must have added it.
        DrillExchange::setExportChooser([&](QWidget *, const QString &path) {
            proposed = path;
            return mail.filePath(QStringLiteral("utok-2na1"));
        });
        trigger(editor.window, QStringLiteral("&Exportovat…"));
        QCOMPARE(reporter.errors, QStringList());
        QCOMPARE(QFileInfo(proposed).fileName(), QStringLiteral("utok-2na1.kalimor-cviceni"));
        QVERIFY(QFileInfo::exists(file));
    }

    // Another coach's catalogue, which has a drill of that name already.
    EditorFixture other;
    QVERIFY(other.isValid());
    ReporterRecorder reporter;
    Drill theirs = Drill::blank();
    theirs.fileName = drill.fileName;
    theirs.text = {QStringLiteral("Jejich útok")};
    // The second fixture's folder is the working directory now, so this saves into its catalogue.
    // Their text differs from the exported drill's, so an overwrite would show in the bytes.
    QVERIFY(DrillSaver(QDir::currentPath()).save(theirs).ok());
    const QList<QByteArray> theirFiles = DrillSaver::contents(theirs);
    DrillExchange::setImportChooser([&](QWidget *, const QString &) { return file; });
    // The first import finds utok-2na1 taken and becomes utok-2na1-2; the second finds that taken
    // too and becomes utok-2na1-3.
    for (const QString &name : {QStringLiteral("utok-2na1-2"), QStringLiteral("utok-2na1-3")}) {
        trigger(other.window, QStringLiteral("&Importovat…"));
        QCOMPARE(reporter.errors, QStringList());
        const QStringList files = DrillSaver::files(name);
        // files and contents list the three files in the same order, so one index pairs a name
        // with its bytes. The bytes must equal the original's although the name has changed.
        for (int i = 0; i < files.size(); ++i)
            QCOMPARE(readFile(other.path(files[i])), saved[i]);
        QCOMPARE(other.window.document().drill().fileName, name);
        QCOMPARE(other.window.document().drill().text, drill.text);
    }
    // After both imports the drill that had the name first must still be there, byte for byte.
    const QStringList files = DrillSaver::files(drill.fileName);
    for (int i = 0; i < files.size(); ++i)
        QCOMPARE(readFile(other.path(files[i])), theirFiles[i]);
}

void TestDrillExchange::hostileFilesAreRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Zero leaves the file as long as its bytes; a larger value stretches it to that size.
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("problem");

    const QList<QByteArray> files = DrillSaver::contents(twoOnOne());
    const auto base64 = [](const QByteArray &bytes) {
        return QString::fromLatin1(bytes.toBase64());
    };
    // One byte over the limit. The file is grown on disk, so the row needs no huge array.
    QTest::newRow("oversized") << QByteArray() << qint64(DrillBundle::MaxFileSize + 1)
                               << QStringLiteral("příliš velký");
    // The damaged bytes are encoded properly, so the refusal has to come from checking the drawing
    // itself, right to its end.
    QTest::newRow("damaged drawing")
        << bundleWith(QStringLiteral("nakres"), base64(DamagedDrawing::corruptEnd(files[0])))
        << qint64(0) << QStringLiteral("je poškozený");
    // U+002F is the slash; the message is expected to name the character that a drill's name
    // cannot hold.
    QTest::newRow("path up") << bundleWith(QStringLiteral("nazev"), QStringLiteral("../kresby"))
                             << qint64(0) << QStringLiteral("U+002F");
    QTest::newRow("absolute path") << bundleWith(QStringLiteral("nazev"), QStringLiteral("/tmp/x"))
                                   << qint64(0) << QStringLiteral("U+002F");
    QTest::newRow("hidden name") << bundleWith(QStringLiteral("nazev"),
                                               QStringLiteral(".kalimor-zmena"))
                                 << qint64(0) << QStringLiteral("nemůže být");
    QTest::newRow("not a drill file")
        << QByteArray("PK\x03\x04 zip") << qint64(0) << QStringLiteral("JSON");
}

void TestDrillExchange::hostileFilesAreRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, size);
    QFETCH(QString, problem);
    QTemporaryDir mail;
    const QString file = mail.filePath(QStringLiteral("cizi.kalimor-cviceni"));
    QVERIFY(writeFile(file, bytes));
    if (size > 0)
        QVERIFY(QFile::resize(file, size));

    EditorFixture editor;
    QVERIFY(editor.isValid());
    ReporterRecorder reporter;
    // Lists the paths of the whole folder, hidden ones included, so a leftover temporary file or
    // record would show. The iterator promises no order, hence the sort.
    const auto everything = [&] {
        QStringList entries;
        QDirIterator it(editor.path(QStringLiteral(".")),
                        QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            entries.append(it.next());
        entries.sort();
        return entries;
    };
    // Taken once the window is open, so whatever the editor creates at its start is not blamed on
    // the import.
    const QStringList before = everything();
    DrillExchange::setImportChooser([&](QWidget *, const QString &) { return file; });
    trigger(editor.window, QStringLiteral("&Importovat…"));
    // Exactly one error is expected, and checking the count first makes the first() calls below
    // valid.
    QCOMPARE(reporter.errors.size(), 1);
    QVERIFY2(reporter.errors.first().contains(problem), qPrintable(reporter.errors.first()));
    QVERIFY(reporter.errors.first().startsWith(QStringLiteral("Cvičení ze souboru „")));
    QCOMPARE(everything(), before);
}

QTEST_MAIN(TestDrillExchange)
#include "tst_drillexchange.moc"
