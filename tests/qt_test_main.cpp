// The main of the test programs that make windows: a QApplication on the offscreen platform,
// so no test needs a display, then every test.

#include "platform/window_fonts.h"

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tessaryn::platform::InstallWindowFonts(); // as the program does
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
