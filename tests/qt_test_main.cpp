// The main of the test programs that make windows: a QApplication on the offscreen platform,
// so no test needs a display, then every test.

#include "platform/window_fonts.h"

#include <gtest/gtest.h>

#include <QApplication>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer build's leak check crashes as it scans the thread-local storage of the libraries
// that printing loads and unloads (its fault, not theirs), so the windows' tests leave that
// storage unscanned; what libraries keep only there is then no leak of ours.
extern "C" const char *__lsan_default_options() { return "use_tls=0"; }
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:_cupsGlobals\n"  // libcups' per-thread globals
           "leak:_ppdGlobals\n"
           "leak:libglib-2.0.so\n" // GLib's per-thread data, reached through Qt and the keyring
           "leak:libical.so.3\n";  // libical's per-thread buffers and error number
}
#endif

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tessaryn::platform::InstallWindowFonts(); // as the program does
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
