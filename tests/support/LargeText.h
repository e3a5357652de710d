// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Long texts for the tests and benchmarks of word wrapping.
namespace LargeText {

// Words as a coach types them, diacritics and punctuation included, one space between them and
// none at either end: length characters of it.
QString prose(int length);

} // namespace LargeText
