// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Errors.h"
#include "platform/Handler.h"
#include "platform/Reporter.h"

#include "support/NoLeakedWindows.h"
#include "support/ReporterRecorder.h"

#include <QLineEdit>
#include <QTest>

namespace {

// A form-like object with handler methods, bound the way the program's forms bind theirs.
class Form : public QObject {
public:
    void failingHandler()
    {
        // The two counters straddle the throw: started counts the entry, and finished would move
        // only if control came back after the exception. A run that leaves 1 and 0 shows that the
        // rest of the handler was skipped.
        ++started;
        throw EConvertError(QStringLiteral("'12a' is not a valid integer value"));
        ++finished;
    }
    void goodHandler() { ++finished; }

    int started = 0;
    int finished = 0;
};

} // namespace

// Each test puts a ReporterRecorder in place before it runs a handler, then compares the texts the
// recorder collected. Errors and plain messages land in separate lists, so a test can also check
// that the other list stayed empty.
class TestHandler : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and each data row, so a leaked window is charged
    // to the row that left it.
    void cleanup() { QVERIFY(noWindowLeaked()); }

    void errorBoxAddsAFullStop_data();
    void errorBoxAddsAFullStop();
    void errorSkipsTheRestOfTheHandlerAndTheProgramGoesOn();
    void otherExceptionsAreShownToo();
    void handlerSlotIgnoresTheSignalsArguments();
    void messagesAreShownUnchanged();
};

void TestHandler::errorBoxAddsAFullStop_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    // Only the last character decides: a full stop is added when its code is above that of the
    // full stop, 0x2E. Thus "abc-" ends in 0x2D and stays, while "abc/" ends in 0x2F and gains
    // one.
    QTest::newRow("letter") << "abc"
                            << "abc.";
    QTest::newRow("full stop") << "abc."
                               << "abc.";
    QTest::newRow("ellipsis then a letter") << "...value"
                                            << "...value.";
    QTest::newRow("exclamation mark, below the full stop") << "abc!"
                                                           << "abc!";
    QTest::newRow("closing parenthesis, below") << "(abc)"
                                                << "(abc)";
    QTest::newRow("hyphen, just below") << "abc-"
                                        << "abc-";
    QTest::newRow("slash, just above") << "abc/"
                                       << "abc/.";
    QTest::newRow("digit") << "JPEG error #42"
                           << "JPEG error #42.";
    QTest::newRow("quote, below") << "file \"a\""
                                  << "file \"a\"";
    QTest::newRow("letter with a caron")
        << QStringLiteral(u"chyba č") << QStringLiteral(u"chyba č.");
    // With no last character to compare, the text stays empty instead of becoming a lone full
    // stop.
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("conversion error") << "'99999999999' is not a valid integer value"
                                      << "'99999999999' is not a valid integer value.";
}

void TestHandler::errorBoxAddsAFullStop()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);

    ReporterRecorder recorder;
    // The text is checked twice, as it arrives through a thrown exception and as errorText makes
    // it directly.
    runHandler([&] { throw EPlatformError(message); });
    QCOMPARE(recorder.errors, QStringList{shown});
    QCOMPARE(Reporter::errorText(message), shown);
}

void TestHandler::errorSkipsTheRestOfTheHandlerAndTheProgramGoesOn()
{
    ReporterRecorder recorder;
    Form form;
    runHandler([&] { form.failingHandler(); });
    QCOMPARE(form.started, 1);
    QCOMPARE(form.finished, 0);
    // This line is reached only because runHandler let nothing escape from the failing call above.
    runHandler([&] { form.goodHandler(); });
    QCOMPARE(form.finished, 1);
    QCOMPARE(recorder.errors, QStringList{"'12a' is not a valid integer value."});
    QVERIFY(recorder.messages.isEmpty());
}

void TestHandler::otherExceptionsAreShownToo()
{
    ReporterRecorder recorder;
    runHandler([] { throw std::runtime_error("disk full"); });
    // The expected text for bad_alloc is a fixed sentence, not what the exception's own what()
    // returns.
    runHandler([] { throw std::bad_alloc(); });
    QCOMPARE(recorder.errors, (QStringList{"disk full.", "Out of memory."}));
}

void TestHandler::handlerSlotIgnoresTheSignalsArguments()
{
    ReporterRecorder recorder;
    Form form;
    QLineEdit edit;
    // textChanged carries a QString while both methods take nothing. Slots run in the order they
    // were connected, so the failing one has to be connected first for this test to mean anything.
    connect(&edit, &QLineEdit::textChanged, &form, handler(&form, &Form::failingHandler));
    connect(&edit, &QLineEdit::textChanged, &form, handler(&form, &Form::goodHandler));
    edit.setText(QStringLiteral("x"));
    // The first slot's error did not keep the second from running.
    QCOMPARE(form.started, 1);
    QCOMPARE(form.finished, 1);
    QCOMPARE(recorder.errors, QStringList{"'12a' is not a valid integer value."});
}

void TestHandler::messagesAreShownUnchanged()
{
    ReporterRecorder recorder;
    // Unlike the error box, showMessage leaves a text that ends in a letter without a full stop.
    Reporter::showMessage(QStringLiteral("Spatne zadana delka treninku..."));
    Reporter::showMessage(QStringLiteral("abc"));
    QCOMPARE(recorder.messages, (QStringList{"Spatne zadana delka treninku...", "abc"}));
    QVERIFY(recorder.errors.isEmpty());
}

QTEST_MAIN(TestHandler)
#include "tst_handler.moc"
