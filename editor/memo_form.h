#pragma once
// The memo window: shows an entry's memo with its line breaks and its bold, italic and
// underlined runs. What the user types here is never read back; the memo stays as stored.

#include <QDialog>

#include <string>

class QPushButton;
class QTextEdit;
class QWidget;

namespace tessaryn::editor {

class TMemoForm : public QDialog {
    Q_OBJECT
public:
    explicit TMemoForm(QWidget *parent = nullptr);
    ~TMemoForm() override;

    // Replaces RichEdit1's text with the memo (Windows-1252 bytes, as stored) laid out by
    // ParseMemo; the caret ends without a selection.
    void ShowMemoText(const std::string &memo);

    // Handlers, named after their control and event.
    void ExitButClick() { reject(); }

    QTextEdit *RichEdit1;
    QWidget *Panel1;
    QPushButton *ExitBut;
};

// The one memo window, set at start-up.
TMemoForm *&MemoForm();

} // namespace tessaryn::editor
