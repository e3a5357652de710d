// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/BigDrawing.h"

#include <QFile>

#include <cstdio> // jpeglib.h needs size_t and FILE declared first
#include <vector>

#include <jpeglib.h>

namespace {

// One row of the picture, as libjpeg takes it.
std::vector<JSAMPLE> makeRow(int width, const QColor &left, const QColor &right)
{
    std::vector<JSAMPLE> row(size_t(width) * 3);
    for (int x = 0; x < width; ++x) {
        const QColor &colour = x < 120 ? left : x < 240 ? right : BigDrawing::backgroundColour();
        row[size_t(x) * 3] = JSAMPLE(colour.red());
        row[size_t(x) * 3 + 1] = JSAMPLE(colour.green());
        row[size_t(x) * 3 + 2] = JSAMPLE(colour.blue());
    }
    return row;
}

} // namespace

namespace BigDrawing {

QColor quadrantColour(int quadrant)
{
    static const QColor colours[] = {QColor(220, 30, 30), QColor(30, 190, 60), QColor(40, 60, 220),
                                     QColor(240, 220, 40)};
    return colours[quadrant];
}

QColor backgroundColour()
{
    return QColor(60, 60, 60);
}

bool write(const QString &path, int width, int height)
{
    std::FILE *file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file)
        return false;
    // The three kinds of row, made once: the picture is these rows repeated.
    const QColor background = backgroundColour();
    std::vector<JSAMPLE> rows[] = {makeRow(width, quadrantColour(0), quadrantColour(1)),
                                   makeRow(width, quadrantColour(2), quadrantColour(3)),
                                   makeRow(width, background, background)};

    // The default error manager ends the process on an error, which for a fixture written
    // into a temporary folder is as good as a failed test.
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 75, TRUE);
    jpeg_start_compress(&info, TRUE);
    for (int y = 0; y < height; ++y) {
        JSAMPROW row = rows[y < 225 ? 0 : y < 450 ? 1 : 2].data();
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(file) == 0;
}

} // namespace BigDrawing
