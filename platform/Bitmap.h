#pragma once

#include <QImage>

// A new 32-bit bitmap (QImage::Format_RGB32) of the given size, its pixels not yet set; a null
// image when the memory for it cannot be had.
QImage newBitmap(int width, int height);
