#pragma once
// A view printed as its picture: the warning asked first, the print appearance put on, the
// client area captured and sent to the printer (or to a PDF file) on one page, and the window
// put back as it was, whatever happened in between.

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace tessaryn::platform {
class Dialogs;
class Printer;
} // namespace tessaryn::platform

namespace tessaryn::views {

// The question every print command asks first.
extern const char *const kPrintWarning;

struct PrintAppearance {
    std::function<void()> Put;     // hides the buttons, adds the title band, ...
    std::function<void()> TakeOff; // undoes every change of Put
};

// Asks kPrintWarning (No: nothing changes, nothing is printed and false is returned), then puts
// the appearance on, captures `window`'s client area, prints it as `title` and takes the
// appearance off again. True when the picture went to the printer.
bool PrintWindowImage(QWidget &window, const PrintAppearance &appearance, const std::string &title,
                      platform::Dialogs &dialogs, platform::Printer &printer);

// The same page written to the PDF file `path`, without the warning (the printer's colour
// depth is no concern of a file). The reason when the file could not be written.
std::optional<std::string> PrintWindowImageToPdf(QWidget &window, const PrintAppearance &appearance,
                                                 const std::string &title, const std::string &path,
                                                 platform::Printer &printer);

} // namespace tessaryn::views
