// The names a screen reader hears for controls placed by hand: from their own caption, or from
// the label beside them.

#include "platform/accessible_names.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

namespace tessaryn::platform {
namespace {

TEST(AccessibleNamesTest, ControlsAreNamedFromTheirCaptions)
{
    QWidget window;
    auto place = [&window](QWidget *w, const char *name, QRect box) {
        w->setObjectName(name);
        w->setGeometry(box);
        return w;
    };
    place(new QPushButton("&Save", &window), "shortcut", {0, 0, 60, 22});
    place(new QCheckBox("Fish && Chips", &window), "ampersand", {0, 30, 100, 20});
    auto *hinted = new QToolButton(&window);
    hinted->setToolTip("Next Day [key ->]");
    place(hinted, "hinted", {0, 60, 22, 22});
    place(new QLabel("  Start Time", &window), "startLabel", {0, 100, 70, 16});
    place(new QLineEdit(&window), "beside", {80, 98, 60, 22});
    place(new QLabel("Interval", &window), "aboveLabel", {200, 100, 60, 16});
    place(new QSpinBox(&window), "below", {200, 118, 50, 22});
    place(new QLineEdit(&window), "labelOnItsRight", {0, 200, 60, 22});
    place(new QLabel("Days", &window), "rightLabel", {70, 202, 40, 16});
    place(new QLineEdit(&window), "farAway", {300, 300, 60, 22});
    auto *named = place(new QLineEdit(&window), "alreadyNamed", {80, 130, 60, 22});
    named->setAccessibleName("Own name");
    place(new QLabel("Start Time copy", &window), "nearLabel", {0, 132, 70, 16});

    NameControlsFromCaptions(window);

    const struct {
        const char *control, *name;
    } rows[] = {
        {"shortcut", "Save"},
        {"ampersand", "Fish & Chips"},
        {"hinted", "Next Day [key ->]"},
        {"beside", "Start Time"},
        {"below", "Interval"},
        {"labelOnItsRight", ""}, // a label to the right names the next control, not this one
        {"farAway", ""},
        {"alreadyNamed", "Own name"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.control);
        const auto *w = window.findChild<QWidget *>(row.control);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->accessibleName().toStdString(), row.name);
    }
}

TEST(AccessibleNamesTest, DescribeGivesNameAndDescription)
{
    QToolButton arrow;
    Describe(arrow, "Previous week", "Shows the week before");
    EXPECT_EQ(arrow.accessibleName(), "Previous week");
    EXPECT_EQ(arrow.accessibleDescription(), "Shows the week before");
}

} // namespace
} // namespace tessaryn::platform
