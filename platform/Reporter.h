// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

// The two kinds of box the program shows, both captioned with the program's name: the default
// error box for errors raised by the platform, and the plain message box for the program's own
// checks. Tests install sinks that keep the texts instead of showing boxes.
namespace Reporter {

using Sink = std::function<void(const QString &text)>;
using QuestionSink = std::function<bool(const QString &text)>;

// The answers to a question about unsaved changes.
enum class Choice { Save, Discard, Cancel };
using ChoiceSink = std::function<Choice(const QString &text)>;

// The error box's text: the message with a full stop added when the code of its last character
// is above that of the full stop.
QString errorText(const QString &message);

// Shows errorText(message) in a box with an error icon and an OK button.
void showError(const QString &message);

// Shows the text in a plain box with an OK button.
void showMessage(const QString &text);

// Asks the question in a box with Yes and No buttons (No the default); true for Yes.
bool ask(const QString &question);

// Asks about unsaved changes in a box with the buttons "Uložit", "Zahodit" and "Zrušit" (Save
// the default, Escape cancels).
Choice askToSave(const QString &question);

// A sink receives the text that would have been shown (for errors, after errorText).
// An empty sink restores the real boxes.
void setErrorSink(Sink sink);
void setMessageSink(Sink sink);
// A question sink receives the question and gives the answer.
void setQuestionSink(QuestionSink sink);
void setChoiceSink(ChoiceSink sink);

} // namespace Reporter
