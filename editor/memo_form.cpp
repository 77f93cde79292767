#include "editor/memo_form.h"

#include "data/ansi_text.h"
#include "editor/memo_layout.h"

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

TMemoForm *&MemoForm()
{
    static TMemoForm *form = nullptr;
    return form;
}

TMemoForm::TMemoForm(QWidget *parent) : QDialog(parent)
{
    setObjectName("MemoForm");
    setWindowTitle("Memo");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(kWidth, kHeight);

    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName("RichEdit1");

    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFixedWidth(kPanelWidth);
    ExitBut = new QPushButton("Exit", Panel1);
    ExitBut->setObjectName("ExitBut");
    ExitBut->setGeometry((kPanelWidth - 43) / 2, (kHeight - 185) / 2, 43, 185);
    connect(ExitBut, &QPushButton::clicked, this, [this] { ExitButClick(); });

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(RichEdit1, 1);
    layout->addWidget(Panel1);
}

TMemoForm::~TMemoForm()
{
    if (MemoForm() == this)
        MemoForm() = nullptr;
}

void TMemoForm::ShowMemoText(const std::string &memo)
{
    const MemoLayout layout = ParseMemo(memo);

    // Each Windows-1252 byte becomes one character, so the table's positions keep pointing at
    // the characters they were written for; each line break is one position in the document.
    // (A CR LF pair inside a line also becomes one break, as it would in any text control.)
    RichEdit1->clear();
    QTextCursor cursor(RichEdit1->document());
    cursor.setCharFormat(QTextCharFormat());
    for (std::size_t i = 0; i < layout.Lines.size(); ++i) {
        if (i > 0)
            cursor.insertBlock();
        cursor.insertText(QString::fromStdString(AnsiToUtf8(layout.Lines[i])));
    }

    const int last = RichEdit1->document()->characterCount() - 1; // after the final character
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
    RichEdit1->setTextCursor(cursor);
}

} // namespace tessaryn::editor
