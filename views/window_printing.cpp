#include "views/window_printing.h"

#include "platform/dialogs.h"
#include "platform/printer.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

namespace tessaryn::views {

const char *const kPrintWarning =
    "Print may not work if Windows is set to 32 bit color!\n\r                         PRINT? ";

namespace {

// Puts the appearance on for as long as it lives, so the window is restored on every path.
class AppearanceOn {
public:
    explicit AppearanceOn(const PrintAppearance &appearance) : appearance_(appearance)
    {
        if (appearance_.Put)
            appearance_.Put();
        QApplication::processEvents(); // laid out and painted as it will be captured
    }
    ~AppearanceOn()
    {
        if (appearance_.TakeOff)
            appearance_.TakeOff();
    }
    AppearanceOn(const AppearanceOn &) = delete;
    AppearanceOn &operator=(const AppearanceOn &) = delete;

private:
    const PrintAppearance &appearance_;
};

} // namespace

bool PrintWindowImage(QWidget &window, const PrintAppearance &appearance, const std::string &title,
                      platform::Dialogs &dialogs, platform::Printer &printer)
{
    if (!dialogs.AskYesNo(kPrintWarning, false, platform::MessageKind::Warning))
        return false;
    QImage picture;
    {
        const AppearanceOn printing(appearance);
        picture = platform::CaptureClientArea(window, printer.CaptureScale());
    }
    printer.PrintPicture(picture, title);
    return true;
}

std::optional<std::string> PrintWindowImageToPdf(QWidget &window, const PrintAppearance &appearance,
                                                 const std::string &title, const std::string &path,
                                                 platform::Printer &printer)
{
    QImage picture;
    {
        const AppearanceOn printing(appearance);
        picture = platform::CaptureClientArea(window, 3);
    }
    return printer.PrintPictureToPdf(picture, path, title);
}

} // namespace tessaryn::views
