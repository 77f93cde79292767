#pragma once
// Input held to what an entry's record keeps. The organiser stores text in its own code page
// (Windows-1252, data/ansi_text.h), so a character outside it would be written as "?": the
// editor refuses such characters as they are typed or pasted, and says so with a beep, so that
// what the user sees is what the file keeps.

#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <QValidator>

class QInputMethodEvent;
class QKeyEvent;
class QMimeData;

namespace tessaryn::editor {

// Whether every character of `text` is one the diary's code page holds.
bool CodePageHolds(const QString &text);

// `text` without the characters the code page lacks; `dropped` tells whether any went.
QString CodePageText(const QString &text, bool &dropped);

// A line edit's validator that refuses any text with a character the code page lacks or a
// control character (a pasted tab or line break) and,
// unless the text is one of `names` (the items of a chooser, taken whole), any text longer than
// `maxLength` characters (no limit when negative). The line edit then keeps its text and
// signals inputRejected. (A line edit's own maximum length would cut the chooser's longer items.)
class CodePageValidator final : public QValidator {
public:
    explicit CodePageValidator(QObject *parent, int maxLength = -1, QStringList names = {});
    State validate(QString &input, int &position) const override;

private:
    int maxLength_;
    QStringList names_;
};

// The text box of an entry. Tab and Shift+Tab move the focus, as in every other field; text
// typed, composed, pasted or dropped in is held to the code page, pasted tabs become spaces and
// line breaks stay single, and nothing is let in past `typedLimit` characters. A longer text
// set by the program (an entry opened from the file) is shown whole and kept: only input is
// held. Refused input is signalled by inputRejected.
class EntryTextBox final : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit EntryTextBox(int typedLimit, QWidget *parent = nullptr);

signals:
    void inputRejected();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    // What of `incoming` may replace the selection: held to the code page and to the room left.
    // Emits inputRejected when anything had to go.
    QString Admit(const QString &incoming);

    int typedLimit_;
};

} // namespace tessaryn::editor
