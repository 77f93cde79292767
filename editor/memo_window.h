#pragma once
// The memo window: shows an entry's memo with its line breaks and its bold, italic and
// underlined runs. What the user types here is never read back; the memo stays as stored.

#include <QDialog>

#include <string>

class QPushButton;
class QTextEdit;
class QWidget;

namespace tessaryn::editor {

class MemoWindow : public QDialog {
    Q_OBJECT
public:
    explicit MemoWindow(QWidget *parent = nullptr);

    // Replaces the text shown with the memo (Windows-1252 bytes, as stored) laid out by
    // ParseMemo; the caret ends without a selection.
    void ShowMemoText(const std::string &memo);
    // Selects `length` characters of the text shown from position `start` (counted as the
    // memo's runs are: one for each line break), held to the text, and scrolls them into view.
    void SelectShownText(int start, int length);

    // What the controls do.
    void ExitWindow() { reject(); }

    QTextEdit *memoText;
    QWidget *buttonPanel;
    QPushButton *exitButton;
};

} // namespace tessaryn::editor
