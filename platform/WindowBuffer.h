// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// A window's first paint fills a buffer of four bytes a pixel that the system hands over a page
// at a time, as it is first written: for the wizard's window some 270 pages, a third of a
// millisecond before its picture can go to the screen. Made ready while the program waits for
// something else anyway (the font configuration being read), the buffer is written at once.
namespace WindowBuffer {

// For a top-level window that has been made (QWidget::create()) but not yet shown: sizes its
// backing store to the window and writes the store's buffer with the window's background. The
// first paint paints it all, as always. On a window system not known to take it, does nothing.
void prepare(QWidget &window);

} // namespace WindowBuffer
