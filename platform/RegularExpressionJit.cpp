// SPDX-License-Identifier: GPL-3.0-or-later
// Built into every Windows program and test of the tree (an interface source of the platform
// library), so that it runs before main.
#include <QByteArray>

namespace {

// Qt keeps the stack of a regular expression's compiled matcher in a thread_local of its own. The
// MinGW C++ runtime ends the main thread's thread_locals only when its own DLL unloads, after
// Qt's, and there the process hung on its way out in every other run (under Wine), its work
// done. Any other thread that has matched one crashed as it ended (a pool's thread a while
// after): MinGW runs the thread_local's destructor on storage it has already freed. Matched
// without the compiler, a regular expression never makes that thread_local; the
// program's expressions are short, and run on short texts.
const bool regularExpressionsWithoutJit = [] {
    if (!qEnvironmentVariableIsSet("QT_ENABLE_REGEXP_JIT"))
        qputenv("QT_ENABLE_REGEXP_JIT", QByteArrayLiteral("0"));
    return true;
}();

} // namespace
