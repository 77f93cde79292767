#pragma once
// The Find window: a small modeless window with the text to find, the match options, whether
// memos are searched too, and the direction. Each press of Find Next emits findNext() and of
// Find All findAll(); the main window does the searching.

#include "app/text_search.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tessaryn::app {

class FindDialog : public QDialog {
    Q_OBJECT
public:
    explicit FindDialog(QWidget *parent = nullptr);

    // The text (as Windows-1252) and the options as they stand now.
    FindOptions Options() const;

    QLineEdit *findText;
    QCheckBox *matchCase;
    QCheckBox *wholeWord;
    QCheckBox *searchMemos;
    QRadioButton *directionUp;
    QRadioButton *directionDown;
    QPushButton *findNextButton;
    QPushButton *findAllButton;
    QPushButton *cancelButton;

signals:
    void findNext();
    void findAll();
};

} // namespace tessaryn::app
