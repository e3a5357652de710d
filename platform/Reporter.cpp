// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Reporter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Puts errors, messages and questions to the user in modal boxes, or hands them to a callback
// installed in their place. Each kind has its own slot, a function-local static returned by
// reference, so that a setter writes the very object its showing function tests. While a slot is
// empty the real box opens and blocks until it is closed; a filled slot is called instead, and for
// questions its return value is the answer.
Reporter::Sink &errorSink()
{
    static Reporter::Sink sink;
    return sink;
}

Reporter::Sink &messageSink()
{
    static Reporter::Sink sink;
    return sink;
}

Reporter::QuestionSink &questionSink()
{
    static Reporter::QuestionSink sink;
    return sink;
}

Reporter::ChoiceSink &choiceSink()
{
    static Reporter::ChoiceSink sink;
    return sink;
}

void showBox(QMessageBox::Icon icon, const QString &text)
{
    // With no active window the parent is null, and the box stands as a top-level window of its
    // own.
    QMessageBox box(icon, QCoreApplication::applicationName(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    // Errors name files and repeat what was typed: shown as they are, never taken for markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

namespace Reporter {

QString errorText(const QString &message)
{
    // The emptiness test comes first because back() needs a character. "Chyba" gains a stop, while
    // texts ending in ".", "!" or ")" stay as they are, their codes being no higher than the
    // stop's.
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void showError(const QString &message)
{
    const QString text = errorText(message);
    if (errorSink())
        errorSink()(text);
    else
        showBox(QMessageBox::Critical, text);
}

void showMessage(const QString &text)
{
    if (messageSink())
        messageSink()(text);
    else
        showBox(QMessageBox::NoIcon, text);
}

bool ask(const QString &question)
{
    if (questionSink())
        return questionSink()(question);
    QMessageBox box(QMessageBox::Question, QCoreApplication::applicationName(), question,
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    box.setDefaultButton(QMessageBox::No);
    // Escape counts as No, so only an explicit Yes gives true.
    return box.exec() == QMessageBox::Yes;
}

Choice askToSave(const QString &question)
{
    if (choiceSink())
        return choiceSink()(question);
    QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(), question,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    // Only the captions change: exec() still returns the standard button values that the switch
    // tests.
    box.button(QMessageBox::Save)->setText(QStringLiteral("Uložit"));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("Zahodit"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Zrušit"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return Choice::Save;
    case QMessageBox::Discard:
        return Choice::Discard;
    // Cancel, Escape and closing the window all end here.
    default:
        return Choice::Cancel;
    }
}

void setErrorSink(Sink sink)
{
    // The earlier sink is replaced, not stacked; whatever the new one captures by reference must
    // outlive its stay here.
    errorSink() = std::move(sink);
}

void setMessageSink(Sink sink)
{
    messageSink() = std::move(sink);
}

void setQuestionSink(QuestionSink sink)
{
    questionSink() = std::move(sink);
}

void setChoiceSink(ChoiceSink sink)
{
    choiceSink() = std::move(sink);
}

} // namespace Reporter
