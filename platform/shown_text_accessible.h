#pragma once
// The text a control shows, as a screen reader reads it: a spin box that shows "19:00" or a
// chooser that shows "Weekly" is read by its text, and a reader follows the caret and the
// selection in the line the text is typed into, where there is one.

#include <QAccessibleInterface>

class QLineEdit;
class QWidget;

namespace tessaryn::platform {

// A text interface over the text `control` shows. With a line (a spin box's own line edit) the
// caret, the selection and the character boxes are the line's, and setting them moves them in
// the line; without one the text cannot be selected and the caret stands after it, as it does
// in a line whose text has just been set.
class ShownTextInterface : public QAccessibleTextInterface {
public:
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

protected:
    virtual QString ShownText() const = 0;
    // The control the text is drawn in, and the line it is typed into (nullptr if none).
    virtual QWidget *TextWidget() const = 0;
    virtual QLineEdit *Line() const = 0;
};

// Tells a screen reader that the text `control` shows went from `before` to `after` and the caret
// moved to `caret`: a reader says the new text as it does a line the caret moved to.
void AnnounceShownTextChange(QObject *control, const QString &before, const QString &after, int caret);

} // namespace tessaryn::platform
