// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/AnimationFile.h"

#include "drill/DrillAnimation.h"
#include "drill/DrillPicture.h"
#include "drill/Palette.h"
#include "platform/Errors.h"

#include <QPainter>

#include <webp/encode.h>
#include <webp/mux.h>

#include <memory>

namespace {

// Turns a drill into an animated WebP held in memory. The animation is sampled at even fractions
// of a step, each sample is painted into an image with its own display time, and encode feeds
// these to libwebp, turning the times into running timestamps. A libwebp call that reports failure
// ends in an EPlatformError, so bytes are returned only after the whole sequence has been
// assembled.
QImage frameImage(const Drill &drill)
{
    QImage image(DrillPicture::Size * AnimationFile::Scale, QImage::Format_RGBA8888);
    // A new QImage has uninitialised pixels, and the painting leaves the paper to its caller.
    image.fill(Palette::Paper);
    QPainter painter(&image);
    painter.scale(AnimationFile::Scale, AnimationFile::Scale);
    DrillPicture::paint(painter, drill);
    return image;
}

[[noreturn]] void encoderFailed(const char *what)
{
    throw EPlatformError(
        QStringLiteral("Animaci se nepodařilo vytvořit (%1).").arg(QLatin1StringView(what)));
}

// Frees the encoder also when encoderFailed throws halfway through.
struct EncoderDelete {
    void operator()(WebPAnimEncoder *encoder) const { WebPAnimEncoderDelete(encoder); }
};

} // namespace

namespace AnimationFile {

QList<Frame> frames(const Drill &drill)
{
    const DrillAnimation animation(drill);
    const int count = animation.stepCount() * FramesPerStep;
    QList<Frame> list;
    list.append({frameImage(animation.at(0)), StartMilliseconds});
    // Starts at 1 because the opening position is already in the list; the last i lands exactly on
    // stepCount().
    for (int i = 1; i <= count; ++i)
        list.append({frameImage(animation.at(double(i) / FramesPerStep)), FrameMilliseconds});
    // Without steps the opening frame is also the last, and this replaces its start time.
    list.last().milliseconds = EndMilliseconds;
    return list;
}

QByteArray encode(const Drill &drill)
{
    const QList<Frame> all = frames(drill);
    const QSize size = all.first().image.size();
    WebPAnimEncoderOptions options;
    if (!WebPAnimEncoderOptionsInit(&options))
        encoderFailed("WebPAnimEncoderOptionsInit");
    // Zero means repeat endlessly.
    options.anim_params.loop_count = 0;
    options.anim_params.bgcolor = 0xffffffff;
    const std::unique_ptr<WebPAnimEncoder, EncoderDelete> encoder(
        WebPAnimEncoderNew(size.width(), size.height(), &options));
    if (!encoder)
        encoderFailed("WebPAnimEncoderNew");
    WebPConfig config;
    if (!WebPConfigInit(&config))
        encoderFailed("WebPConfigInit");
    // Without loss, and fast: the drawings are flat colours, which lossless coding packs well.
    config.lossless = 1;
    config.method = 1;
    // In lossless mode quality sets the compression effort, not the fidelity.
    config.quality = 30;
    int timestamp = 0;
    for (const Frame &frame : all) {
        WebPPicture picture;
        if (!WebPPictureInit(&picture))
            encoderFailed("WebPPictureInit");
        // Must be set before the import, so that the pixels are stored as ARGB, which lossless
        // coding works on, rather than converted to YUV.
        picture.use_argb = 1;
        picture.width = size.width();
        picture.height = size.height();
        const bool imported = WebPPictureImportRGBA(&picture, frame.image.constBits(),
                                                    int(frame.image.bytesPerLine()));
        const bool added =
            imported && WebPAnimEncoderAdd(encoder.get(), &picture, timestamp, &config);
        // Freed before the check, since throwing first would leak the picture's pixels.
        WebPPictureFree(&picture);
        if (!added)
            encoderFailed(WebPAnimEncoderGetError(encoder.get()));
        // A timestamp is when a frame starts, so durations of 500 and 40 would put the first three
        // frames at 0, 500 and 540.
        timestamp += frame.milliseconds;
    }
    // The null frame closes the sequence; its timestamp gives the last frame its duration.
    if (!WebPAnimEncoderAdd(encoder.get(), nullptr, timestamp, nullptr))
        encoderFailed(WebPAnimEncoderGetError(encoder.get()));
    WebPData data;
    WebPDataInit(&data);
    if (!WebPAnimEncoderAssemble(encoder.get(), &data))
        encoderFailed(WebPAnimEncoderGetError(encoder.get()));
    // QByteArray copies the data, so libwebp's buffer can be cleared afterwards.
    QByteArray bytes(reinterpret_cast<const char *>(data.bytes), qsizetype(data.size));
    WebPDataClear(&data);
    return bytes;
}

} // namespace AnimationFile
