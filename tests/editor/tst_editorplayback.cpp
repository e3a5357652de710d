// SPDX-License-Identifier: GPL-3.0-or-later
// "Přehrát" plays the drill step by step on the drawing, and the animation saved as WebP plays
// the same frames.
#include "EditorFixture.h"

#include "drill/DrillAnimation.h"
#include "editor/AnimationFile.h"
#include "editor/DrillPlayer.h"
#include "support/NoLeakedWindows.h"
#include "support/ReporterRecorder.h"

#include <QSignalSpy>
#include <QStatusBar>

#include <webp/demux.h>

namespace {

// Two players: a pass from the first to the second (step 1), then the second runs with the ball
// up the rink (step 2); a cone without a step stands throughout.
Drill twoSteps()
{
    Drill drill = Drill::blank();
    drill.fileName = QStringLiteral("dva-kroky");
    drill.text = {QStringLiteral("Dva kroky")};
    Panel &panel = drill.panels.first();
    // The tests address markers by these positions: 0 is the passer, 1 the receiver, 2 the ball
    // and 3 the cone. Inserting one in between would shift the checks onto the wrong item.
    panel.markers.append(Marker::single(Shape::Attacker, {5, 30}));
    panel.markers.append(Marker::single(Shape::Attacker, {15, 30}));
    panel.markers.append(Marker::single(Shape::Ball, {5.8, 29.4}));
    panel.markers.append(Marker::single(Shape::Cone, {10, 20}));
    // The last value is the step number, and 0 stands for a move without one. The unnumbered run
    // is appended last on purpose: the animated frames put it first, so their order can be told
    // from the order of the drill.
    panel.moves.append({MoveKind::Pass, {{5, 30}, {15, 30}}, 1});
    panel.moves.append({MoveKind::Dribble, {{15, 30}, {15, 14}}, 2});
    panel.moves.append({MoveKind::Run, {{10, 22}, {10, 26}}, 0});
    return drill;
}

struct Decoded {
    QList<QImage> frames;
    QList<int> timestamps;
    // Stays at -1 when the decoder could not be opened, because 0 is a real loop count that means
    // endless repeating.
    int loops = -1;
};

// Decodes the frames one after another into images of their own. Bytes that cannot be opened give
// an empty result with loops at -1, and a frame that fails ends the loop with the earlier ones
// kept, so callers have to check the number of frames.
Decoded decodeWebP(const QByteArray &bytes)
{
    Decoded decoded;
    // Only points into the byte array without copying it, so the bytes must outlive the decoder.
    WebPData data{reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size())};
    WebPAnimDecoderOptions options;
    // Fills in the defaults and so has to come before the colour mode is set, which it would
    // otherwise overwrite.
    WebPAnimDecoderOptionsInit(&options);
    options.color_mode = MODE_RGBA;
    WebPAnimDecoder *decoder = WebPAnimDecoderNew(&data, &options);
    if (!decoder)
        return decoded;
    WebPAnimInfo info;
    WebPAnimDecoderGetInfo(decoder, &info);
    decoded.loops = int(info.loop_count);
    while (WebPAnimDecoderHasMoreFrames(decoder)) {
        uint8_t *pixels = nullptr;
        int timestamp = 0;
        if (!WebPAnimDecoderGetNext(decoder, &pixels, &timestamp))
            break;
        // The pixel buffer belongs to the decoder and is reused for the next frame, while this
        // QImage constructor merely wraps it. Without copy() the stored images would all look into
        // that one buffer and dangle once the decoder is deleted. The format matches MODE_RGBA
        // chosen above.
        decoded.frames.append(
            QImage(pixels, int(info.canvas_width), int(info.canvas_height), QImage::Format_RGBA8888)
                .copy());
        decoded.timestamps.append(timestamp);
    }
    WebPAnimDecoderDelete(decoder);
    return decoded;
}

} // namespace

class TestEditorPlayback : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function, so a window left open is reported against the
    // test that left it.
    void cleanup() { QVERIFY(noWindowLeaked()); }

    void animationDrawsStepsInOrder();
    void playbackStepsForwardAndBack();
    void playbackRunsOnItsOwnAndLeavesTheDrillAlone();
    void nothingToPlayIsSaid();
    void exportedAnimationDecodesToItsFrames();
};

void TestEditorPlayback::animationDrawsStepsInOrder()
{
    const DrillAnimation animation(twoSteps());
    // Three moves give two steps, as the run without a number does not count. Positions are
    // measured in steps: 0 is the start, 1 the end of the pass and 2 the end of the dribble.
    QCOMPARE(animation.stepCount(), 2);
    const Drill start = animation.at(0);
    // Only the move without a number stands at the start.
    QCOMPARE(start.panels[0].moves.size(), 1);
    QCOMPARE(start.panels[0].moves[0].order, 0);

    // Half way through the pass: the ball is on its way, the line half drawn, no number yet.
    const Panel half = animation.at(0.5).panels[0];
    // Index 0 is the standing run and index 1 the pass being drawn; the dribble has not begun and
    // is absent.
    QCOMPARE(half.moves.size(), 2);
    QCOMPARE(half.moves[1].order, 0);
    QVERIFY(std::abs(half.moves[1].points.last().x() - 10) < 0.01);
    // Midway between the ball's start at 5.8 and the end of the pass at 15: (5.8 + 15) / 2 = 10.4.
    QVERIFY(std::abs(half.markers[2].at.x() - 10.4) < 0.01);
    QCOMPARE(half.markers[0].at, QPointF(5, 30)); // the passer stays

    // After the pass, the dribble carries the receiver and the ball up the rink.
    const Panel late = animation.at(1.75).panels[0];
    QCOMPARE(late.moves[1].order, 1);
    // Three quarters of the dribble from y 30 to y 14 are done: 30 - 0.75 * 16 = 18.
    QVERIFY(std::abs(late.markers[1].at.y() - 18) < 0.05);
    QVERIFY(std::abs(late.markers[2].at.y() - 18) < 0.05);
    const Panel end = animation.at(2).panels[0];
    QCOMPARE(end.markers[1].at, QPointF(15, 14));
    // At the end every move is there whole, with its number.
    const QList<Move> moves = twoSteps().panels[0].moves;
    // The unnumbered run comes first, then the moves by step, which is not the order in which the
    // drill holds them.
    const QList<Move> all{moves[2], moves[0], moves[1]};
    QCOMPARE(end.moves, all);
}

void TestEditorPlayback::playbackStepsForwardAndBack()
{
    EditorFixture editor;
    QVERIFY(editor.isValid());
    editor.window.document().reset(twoSteps(), QString());
    QSignalSpy frames(&editor.window.player(), &DrillPlayer::frame);
    editor.keys(&editor.canvas(), Qt::Key_F5);
    QVERIFY(editor.canvas().showsPlayback());
    // Pausing first keeps the player's own clock from moving the position between the key presses
    // below. It comes right after F5, while the first step is still playing, so Right then goes to
    // the end of that step at 1.
    editor.keys(&editor.canvas(), Qt::Key_Space);
    QVERIFY(editor.window.player().isPaused());
    // Reads the drill carried by the latest frame signal, so at least one frame must have been
    // recorded before it is called.
    const auto shown = [&] { return frames.last().first().value<Drill>(); };

    editor.keys(&editor.canvas(), Qt::Key_Right);
    QCOMPARE(editor.window.player().position(), 1.0);
    QCOMPARE(shown().panels[0].markers[1].at, QPointF(15, 30));
    // The standing run and the finished pass; the dribble joins them in the next step.
    QCOMPARE(shown().panels[0].moves.size(), 2);
    editor.keys(&editor.canvas(), Qt::Key_Right);
    QCOMPARE(editor.window.player().position(), 2.0);
    QCOMPARE(shown().panels[0].markers[1].at, QPointF(15, 14));
    QVERIFY(editor.window.statusBar()->currentMessage().contains(QStringLiteral("krok 2 z 2")));
    editor.keys(&editor.canvas(), Qt::Key_Left);
    QCOMPARE(editor.window.player().position(), 1.0);
    editor.keys(&editor.canvas(), Qt::Key_Left);
    QCOMPARE(editor.window.player().position(), 0.0);
    QCOMPARE(shown().panels[0].moves.size(), 1);

    editor.keys(&editor.canvas(), Qt::Key_Escape);
    QVERIFY(!editor.canvas().showsPlayback());
    QVERIFY(!editor.window.player().isPlaying());
    // Arrows nudge again once the playing has ended.
    QVERIFY(editor.window.document().drill() == twoSteps());
}

void TestEditorPlayback::playbackRunsOnItsOwnAndLeavesTheDrillAlone()
{
    EditorFixture editor;
    QVERIFY(editor.isValid());
    editor.window.document().reset(twoSteps(), QString());
    // With the cone tool chosen, a click would place a cone if the canvas took it. That gives the
    // check during playback something to catch, and the same click after Escape shows that the
    // drawing takes clicks again.
    editor.choose(Tool::Cone);
    editor.keys(&editor.canvas(), Qt::Key_F5);
    QTRY_VERIFY_WITH_TIMEOUT(editor.window.player().position() > 0.3, 3000);
    // The drawing takes no clicks while it plays.
    editor.click(3, 10);
    QVERIFY(editor.window.document().drill() == twoSteps());
    // Played through, it stays on the last frame.
    QTRY_VERIFY_WITH_TIMEOUT(editor.window.player().isPaused(), 8000);
    QCOMPARE(editor.window.player().position(), 2.0);
    editor.keys(&editor.canvas(), Qt::Key_Escape);
    editor.click(3, 10);
    // The drill's four markers and the new cone.
    QCOMPARE(editor.window.document().drill().panels[0].markers.size(), 5);
}

void TestEditorPlayback::nothingToPlayIsSaid()
{
    EditorFixture editor;
    ReporterRecorder reporter;
    QVERIFY(editor.isValid());
    // The run is drawn but gets no step number, so there is a move on the drawing and still
    // nothing to play.
    editor.choose(Tool::Run);
    editor.click(4, 30);
    editor.doubleClick(4, 20);
    editor.keys(&editor.canvas(), Qt::Key_F5);
    QVERIFY(!editor.canvas().showsPlayback());
    QVERIFY(editor.window.statusBar()->currentMessage().startsWith(QStringLiteral("Není co")));
    editor.keys(&editor.canvas(), Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(reporter.messages,
             QStringList{QStringLiteral("Animace potřebuje pohyby s čísly kroků.")});
}

void TestEditorPlayback::exportedAnimationDecodesToItsFrames()
{
    EditorFixture editor;
    ReporterRecorder reporter;
    QVERIFY(editor.isValid());
    editor.window.document().reset(twoSteps(), QString());
    QString proposed;
    // Stands in for the file dialog: it notes the path the editor proposes and sends the file to
    // the test's own folder instead.
    editor.window.setAnimationChooser([&](QWidget *, const QString &path) {
        proposed = path;
        return editor.path(QStringLiteral("animace.webp"));
    });
    editor.keys(&editor.canvas(), Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(reporter.errors, QStringList());
    QVERIFY(proposed.endsWith(QStringLiteral("dva-kroky.webp")));

    const QByteArray bytes = EditorFixture::contents(editor.path(QStringLiteral("animace.webp")));
    QVERIFY(bytes.startsWith("RIFF"));
    const Decoded decoded = decodeWebP(bytes);
    const QList<AnimationFile::Frame> expected = AnimationFile::frames(twoSteps());
    QCOMPARE(decoded.loops, 0); // for ever
    // One opening frame, then FramesPerStep frames for each of the two steps.
    QCOMPARE(decoded.frames.size(), 1 + 2 * AnimationFile::FramesPerStep);
    QCOMPARE(decoded.frames.size(), expected.size());
    int time = 0;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        // The decoder gives the time at which a frame ends, so its duration is added before the
        // comparison. Durations of 40 and 40 would be expected as 40 and 80.
        time += expected[i].milliseconds;
        QCOMPARE(decoded.timestamps[i], time);
        QCOMPARE(decoded.frames[i].size(), QSize(480, 900));
        // Pixels are compared exactly, so an encoding that loses detail would fail here.
        QVERIFY2(decoded.frames[i] == expected[i].image, qPrintable(QString::number(i)));
    }
    // The frames differ as the drill plays: the first has no pass, the last its run.
    QVERIFY(decoded.frames.first() != decoded.frames.last());
}

QTEST_MAIN(TestEditorPlayback)
#include "tst_editorplayback.moc"
