// The Find window driven as a person would: typing, the options, Find Next and Cancel.

#include "app/find_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <string>
#include <vector>

namespace tessaryn::app {
namespace {

template <typename T>
T *Control(const FindDialog &dialog, const char *name)
{
    T *control = dialog.findChild<T *>(name);
    EXPECT_NE(control, nullptr) << name;
    return control;
}

TEST(FindDialog, StartsEmptySearchingDown)
{
    FindDialog dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Find");
    EXPECT_FALSE(dialog.isModal());
    EXPECT_FALSE(Control<QPushButton>(dialog, "findNextButton")->isEnabled());
    EXPECT_TRUE(Control<QPushButton>(dialog, "findNextButton")->isDefault());
    EXPECT_TRUE(Control<QRadioButton>(dialog, "directionDown")->isChecked());
    EXPECT_FALSE(Control<QRadioButton>(dialog, "directionUp")->isChecked());
    EXPECT_FALSE(Control<QCheckBox>(dialog, "matchCase")->isChecked());
    EXPECT_FALSE(Control<QCheckBox>(dialog, "wholeWord")->isChecked());
    EXPECT_FALSE(Control<QCheckBox>(dialog, "searchMemos")->isChecked());
    EXPECT_EQ(Control<QCheckBox>(dialog, "searchMemos")->text(), "Search &memos");
    EXPECT_FALSE(Control<QPushButton>(dialog, "findAllButton")->isEnabled());
    const FindOptions options = dialog.Options();
    EXPECT_EQ(options.Text, "");
    EXPECT_TRUE(options.Down);
    EXPECT_FALSE(options.SearchMemos);
}

TEST(FindDialog, FindNextCarriesTheTextAndOptions)
{
    FindDialog dialog;
    dialog.show();
    QSignalSpy spy(&dialog, &FindDialog::findNext);
    QSignalSpy allSpy(&dialog, &FindDialog::findAll);
    auto *text = Control<QLineEdit>(dialog, "findText");
    auto *findNext = Control<QPushButton>(dialog, "findNextButton");

    QTest::keyClicks(text, "Caf");
    // Characters without a key of their own arrive as text, as from an input method.
    for (const char *typed : {"\xC3\xA9", " ", "\xE2\x82\xAC"})
        QTest::sendKeyEvent(QTest::Click, text, Qt::Key_unknown, QString::fromUtf8(typed), Qt::NoModifier);
    EXPECT_EQ(text->text(), QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC"));
    EXPECT_TRUE(findNext->isEnabled());
    QTest::mouseClick(Control<QCheckBox>(dialog, "matchCase"), Qt::LeftButton);
    QTest::mouseClick(Control<QCheckBox>(dialog, "wholeWord"), Qt::LeftButton);
    QTest::mouseClick(Control<QRadioButton>(dialog, "directionUp"), Qt::LeftButton);
    QTest::mouseClick(Control<QCheckBox>(dialog, "searchMemos"), Qt::LeftButton);
    QTest::mouseClick(findNext, Qt::LeftButton);

    ASSERT_EQ(spy.count(), 1);
    const FindOptions options = dialog.Options();
    EXPECT_EQ(options.Text, "Caf\xE9 \x80"); // Windows-1252
    EXPECT_TRUE(options.MatchCase);
    EXPECT_TRUE(options.WholeWord);
    EXPECT_FALSE(options.Down);
    EXPECT_TRUE(options.SearchMemos);
    EXPECT_EQ(allSpy.count(), 0);
    QTest::mouseClick(Control<QPushButton>(dialog, "findAllButton"), Qt::LeftButton);
    EXPECT_EQ(allSpy.count(), 1);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(dialog.isVisible()) << "the window stays open for the next find";

    // Enter in the text presses the default button.
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(spy.count(), 2);

    text->selectAll();
    QTest::keyClick(text, Qt::Key_Delete);
    EXPECT_FALSE(findNext->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(dialog, "findAllButton")->isEnabled());
    QTest::mouseClick(findNext, Qt::LeftButton);
    EXPECT_EQ(spy.count(), 2);
}

// Tab goes through the controls as they are laid out, row by row: the text and its button, then
// the options under them (the direction is one stop, its arrows choose), Find All at their
// right, then Cancel.
TEST(FindDialog, TabFollowsTheLayout)
{
    FindDialog dialog;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QTest::keyClicks(Control<QLineEdit>(dialog, "findText"), "dinner");
    Control<QLineEdit>(dialog, "findText")->setFocus();
    std::vector<std::string> visited;
    for (int i = 0; i < 8; ++i) {
        visited.push_back(QApplication::focusWidget()->objectName().toStdString());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"findText", "findNextButton", "wholeWord", "matchCase", "searchMemos",
                                                 "directionUp", "findAllButton", "cancelButton"}));
}

TEST(FindDialog, CancelHidesAndKeepsTheText)
{
    FindDialog dialog;
    dialog.show();
    QTest::keyClicks(Control<QLineEdit>(dialog, "findText"), "noon");
    QTest::mouseClick(Control<QPushButton>(dialog, "cancelButton"), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    dialog.show();
    EXPECT_EQ(dialog.Options().Text, "noon");
}

} // namespace
} // namespace tessaryn::app
