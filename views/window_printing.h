#pragma once
// A view printed as its picture: the warning asked first, the print appearance put on, the
// client area captured and sent to the printer (or to a PDF file) on one page, and the window
// put back as it was, whatever happened in between.

#include <functional>
#include <optional>
#include <string>

class QAction;
class QMenu;
class QWidget;

namespace tessaryn::platform {
class Dialogs;
class Printer;
} // namespace tessaryn::platform

namespace tessaryn::session {
class Session;
}

namespace tessaryn::views {

// The question every print command asks first.
extern const char *const kPrintWarning;

struct PrintAppearance {
    std::function<void()> Put;     // hides the buttons, adds the title band, ...
    std::function<void()> TakeOff; // undoes every change of Put
};

struct PrintOutcome {
    bool Printed = false;
    std::optional<std::string> Failure; // why the printer did not take the page
    std::string PausedQueue;            // the paused queue that holds the page
};

// Asks kPrintWarning (No: nothing changes and nothing is printed), and, when the print would
// write over a file, whether to replace it; then puts the appearance on, captures `window`'s
// client area, prints it as `title` and takes the appearance off again.
PrintOutcome PrintWindowImage(QWidget &window, const PrintAppearance &appearance, const std::string &title,
                              platform::Dialogs &dialogs, platform::Printer &printer);

// The same page written to the PDF file `path`, without the warning (the printer's colour
// depth is no concern of a file). The reason when the file could not be written.
std::optional<std::string> PrintWindowImageToPdf(QWidget &window, const PrintAppearance &appearance,
                                                 const std::string &title, const std::string &path,
                                                 platform::Printer &printer);

// The page PrintWindowImage would print, captured in the same appearance at the printer's
// scale, shown in the printer's preview; the window is put back before the preview opens. No
// warning is asked: nothing reaches the printer unless the preview's own Print button is used.
void PreviewWindowImage(QWidget &window, const PrintAppearance &appearance, const std::string &title,
                        platform::Printer &printer);

// What a view that prints itself gives the printing: its print appearance, and the name of
// what it shows ("week 2026-52", "month 2026-12", "year 2026").
class PrintableView {
public:
    virtual ~PrintableView() = default;
    virtual PrintAppearance PrintLook() = 0;
    virtual std::string PrintName() const = 0;
};

// The title a printed page or PDF of `view` carries: the diary's file name and what it shows.
std::string PrintTitle(const session::Session &session, const PrintableView &view);
// The file a PDF of `view` is offered under: "<diary> week 2026-52.pdf" in the diary's folder.
std::string DefaultPdfPath(const session::Session &session, const PrintableView &view);

// Connects a view's print menu: print (after the warning), the print and printer-setup dialogs,
// "Print Pre&view..." (printPreviewAction) put right after `print`, and "Print &to PDF..."
// added to the end of `menu`, which asks for a file name and writes the page there. A print
// that fails says why and offers Print to PDF; one held by a paused queue says so.
void ConnectPrintMenu(QWidget &window, PrintableView &view, session::Session &session, QMenu *menu, QAction *print,
                      QAction *printDialog, QAction *printSetup);

// Writes the PDF of `view` (shown in `window`) to `path`; the reason when it could not.
std::optional<std::string> WriteViewPdf(QWidget &window, PrintableView &view, session::Session &session,
                                        const std::string &path);

} // namespace tessaryn::views
