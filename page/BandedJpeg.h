// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIODevice>

class TRecordedPage;

// Saving a recorded page as a JPEG a band of rows at a time: the file is byte for byte the one
// that encoding the whole page as one bitmap gives, but only a few bands are ever in memory.
// While the encoder compresses one band, other threads draw the next ones and make the
// encoder's samples of them (Jpeg::makeSamples).
namespace BandedJpeg {

// The rows of one band for a page of that width and its picture height: 64, or fewer where that
// many would not fit in a few megabytes or make an eighth of a small page, in whole tiles of big
// text.
int bandRows(int width);

// Writes the page through Jpeg::Encoder, in bands of the given height (when 0, bandRows() high
// but for the first few, which are smaller so that the encoder can begin at once),
// drawn by the given number of threads besides the encoder's own (1 to 3; when 0, one where the
// samples are made in AVX2, else two where the program may run on more than two processors and
// three bands fit in 16 MB).
// Returns false, having written nothing, when the memory for the bands cannot be had; throws
// what the encoder throws.
bool write(const TRecordedPage &page, QIODevice &device, int rows = 0, int drawers = 0);

// Draws the page, writing nothing, on this thread and on each thread that a save draws on
// besides, every band on each. Which thread draws which band of a save depends on which is free
// first, and Qt loads fonts and renders their letters once per thread: after this, whichever
// draws a band has what the band's texts need.
void warmUp(const TRecordedPage &page);

} // namespace BandedJpeg
