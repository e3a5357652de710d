// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>

// Runs work(begin, end) over consecutive parts of [0, count) on up to eight threads at once,
// and returns when all are done. For memory-bound loops over big bitmaps only: the work must
// touch nothing but its own part of plain memory. Where no thread can be started, or the count
// is below minimum, it runs the whole range on the calling thread.
void inParallel(std::size_t count, std::size_t minimum,
                const std::function<void(std::size_t begin, std::size_t end)> &work);
