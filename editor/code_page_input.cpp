#include "editor/code_page_input.h"

#include "data/ansi_text.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

#include <algorithm>
#include <utility>

namespace tessaryn::editor {

namespace {

bool CodePageHoldsCharacter(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return true;
    // The rest of the code page (0x80..0x9F) is scattered over Unicode: ask the conversion.
    const std::string utf8 = QString::fromUcs4(&c, 1).toStdString();
    return AnsiToUtf8(Utf8ToAnsi(utf8)) == utf8;
}

// Whether a key press brings text, as the text controls themselves decide: a printable
// character, a formatting or private-use one, or a surrogate pair, but nothing typed with
// Control (a shortcut), unless with Alt too (AltGr on some keyboards).
bool BringsText(const QKeyEvent *event)
{
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const QChar c = text.at(0);
    if (c.category() == QChar::Other_Format)
        return true;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    return c.isPrint() || c.category() == QChar::Other_PrivateUse ||
           (c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
}

} // namespace

bool CodePageHolds(const QString &text)
{
    const QList<uint> characters = text.toUcs4(); // a lone surrogate comes out as U+FFFD
    return std::all_of(characters.begin(), characters.end(),
                       [](uint c) { return CodePageHoldsCharacter(static_cast<char32_t>(c)); });
}

QString CodePageText(const QString &text, bool &dropped)
{
    dropped = false;
    QString kept;
    kept.reserve(text.size());
    for (const uint c : text.toUcs4()) {
        const auto character = static_cast<char32_t>(c);
        if (CodePageHoldsCharacter(character))
            kept += QString::fromUcs4(&character, 1);
        else
            dropped = true;
    }
    return kept;
}

CodePageValidator::CodePageValidator(QObject *parent, int maxLength, QStringList names)
    : QValidator(parent), maxLength_(maxLength), names_(std::move(names))
{
}

QValidator::State CodePageValidator::validate(QString &input, int &) const
{
    if (names_.contains(input))
        return Acceptable;
    if (maxLength_ >= 0 && input.size() > maxLength_)
        return Invalid;
    // A tab or a line break pasted into one line is no part of a name.
    if (std::any_of(input.begin(), input.end(), [](QChar c) { return c.unicode() < 0x20; }))
        return Invalid;
    return CodePageHolds(input) ? Acceptable : Invalid;
}

EntryTextBox::EntryTextBox(int typedLimit, QWidget *parent) : QPlainTextEdit(parent), typedLimit_(typedLimit)
{
    setTabChangesFocus(true);
}

QString EntryTextBox::Admit(const QString &incoming)
{
    QString text = incoming;
    // A pasted line break stays one character, as a typed one is; a tab is no character an
    // entry's text holds.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    // Other control characters (a bell, an escape) are no text either: they are left out.
    const qsizetype pasted = text.size();
    text.removeIf([](QChar c) { return IsDroppedControl(c.unicode()); });
    bool dropped = false;
    text = CodePageText(text, dropped);
    dropped = dropped || text.size() != pasted;

    // Every character the code page holds is one UTF-16 unit, so sizes here count characters.
    const qsizetype kept = toPlainText().size() - textCursor().selectedText().size();
    const qsizetype room = std::max<qsizetype>(typedLimit_ - kept, 0);
    if (text.size() > room) {
        text.truncate(room);
        dropped = true;
    }
    if (dropped)
        emit inputRejected();
    return text;
}

void EntryTextBox::keyPressEvent(QKeyEvent *event)
{
    // Tab and Shift+Tab have moved the focus before they get here; with a modifier they are
    // still no text, so they go on to the window.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        event->ignore();
        return;
    }
    const bool lineBreak = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!lineBreak && !BringsText(event)) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    const QString typed = lineBreak ? QStringLiteral("\n") : event->text();
    const QString admitted = Admit(typed);
    if (admitted == typed)
        QPlainTextEdit::keyPressEvent(event);
    else if (!admitted.isEmpty())
        insertPlainText(admitted);
    event->accept();
}

void EntryTextBox::inputMethodEvent(QInputMethodEvent *event)
{
    const QString committed = event->commitString();
    if (committed.isEmpty()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    const QString admitted = Admit(committed);
    if (admitted == committed) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent held(event->preeditString(), event->attributes());
    held.setCommitString(admitted, event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&held);
    event->accept();
}

void EntryTextBox::insertFromMimeData(const QMimeData *source)
{
    if (source == nullptr || !source->hasText())
        return;
    const QString admitted = Admit(source->text());
    if (!admitted.isEmpty()) {
        insertPlainText(admitted);
        ensureCursorVisible();
    }
}

} // namespace tessaryn::editor
