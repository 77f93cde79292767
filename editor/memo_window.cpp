#include "editor/memo_window.h"

#include "editor/memo_layout.h"
#include "platform/accessible_names.h"
#include "platform/ansi_qstring.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

namespace tessaryn::editor {

namespace {

constexpr int kWidth = 582;
constexpr int kHeight = 283;
constexpr int kPanelWidth = 62;

// Sets exactly the run's emphasis on the selection: all three attributes are cleared first.
void ApplyMemoEmphasis(QTextCursor &cursor, const MemoRun &run)
{
    QTextCharFormat format;
    format.setFontWeight(run.Bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(run.Italic);
    format.setFontUnderline(run.Underline);
    cursor.mergeCharFormat(format);
}

} // namespace

MemoWindow::MemoWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName("memoWindow");
    setWindowTitle("Memo");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(kWidth, kHeight);

    memoText = new QTextEdit(this);
    memoText->setObjectName("memoText");
    memoText->setAccessibleName("Memo text");

    buttonPanel = new QWidget(this);
    buttonPanel->setObjectName("buttonPanel");
    buttonPanel->setFixedWidth(kPanelWidth);
    exitButton = new QPushButton("Exit", buttonPanel);
    exitButton->setObjectName("exitButton");
    exitButton->setGeometry((kPanelWidth - 43) / 2, (kHeight - 185) / 2, 43, 185);
    connect(exitButton, &QPushButton::clicked, this, [this] { ExitWindow(); });

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(memoText, 1);
    layout->addWidget(buttonPanel);
    platform::NameControlsFromCaptions(*this);
}

void MemoWindow::ShowMemoText(const std::string &memo)
{
    const MemoLayout layout = ParseMemo(memo);

    // Each Windows-1252 byte becomes one character, so the table's positions keep pointing at
    // the characters they were written for; each line break is one position in the document.
    // (A CR LF pair inside a line also becomes one break, as it would in any text control.)
    memoText->clear();
    QTextCursor cursor(memoText->document());
    cursor.setCharFormat(QTextCharFormat());
    for (std::size_t i = 0; i < layout.Lines.size(); ++i) {
        if (i > 0)
            cursor.insertBlock();
        cursor.insertText(platform::FromAnsi(layout.Lines[i]));
    }

    const int last = memoText->document()->characterCount() - 1; // after the final character
    int caret = 0;
    for (const MemoRun &run : layout.Runs) {
        const int start = std::clamp(run.Start, 0, last);
        const int end = std::clamp(run.Start + run.Length, start, last);
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        if (cursor.hasSelection())
            ApplyMemoEmphasis(cursor, run);
        caret = start;
    }
    cursor.setPosition(caret);
    memoText->setTextCursor(cursor);
}

void MemoWindow::SelectShownText(int start, int length)
{
    const int last = memoText->document()->characterCount() - 1;
    const int from = std::clamp(start, 0, last);
    QTextCursor cursor(memoText->document());
    cursor.setPosition(from);
    cursor.setPosition(std::clamp(from + std::max(length, 0), from, last), QTextCursor::KeepAnchor);
    memoText->setTextCursor(cursor);
    memoText->ensureCursorVisible();
}

} // namespace tessaryn::editor
