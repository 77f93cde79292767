#pragma once
// The printer, for the views that print themselves as a picture: one picture on one page,
// scaled to fit with its proportions kept and drawn from the page's top-left corner. The Qt
// printer drives the system's printers and their two dialogs and writes PDF files; a recording
// double keeps what it was given, for tests.

#include <QImage>
#include <QSize>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace tessaryn::platform {

class Dialogs;
class PrintSpooler;

// What became of a page sent to the printer.
struct PrintResult {
    std::optional<std::string> Failure; // why the page was not printed
    // The queue that took the page but holds it, because the queue is paused; empty otherwise.
    std::string PausedQueue;
};

// The size a `picture` is drawn at on a `page` (both in pixels): the whole page height and the
// width that keeps the proportions (w x page height / h, multiplied before it is divided) when
// that fits the page width; else the whole page width and h x page width / w. Empty for an
// empty picture.
QSize FitToPage(QSize picture, QSize page);

// How much finer than the screen a picture for paper is captured: three times keeps small fonts
// readable on paper without huge pictures.
inline constexpr qreal kPaperCaptureScale = 3;

// The client area of `window` as it is painted at this moment, children included, drawn at
// `scale` times its screen size so that text stays sharp on paper.
QImage CaptureClientArea(QWidget &window, qreal scale);

class Printer {
public:
    virtual ~Printer() = default;
    // Prints `picture` alone on one page: on the printer chosen in the print dialog, else on the
    // system's default printer as it is at this moment. The reason when the page could not be
    // printed (no printer, the spooler not running, a queue that refuses jobs, the printer's own
    // refusal); the queue when it took the page but is paused.
    virtual PrintResult PrintPicture(const QImage &picture, const std::string &title) = 0;
    // The file the next print writes over, when the print dialog chose to print to a file that
    // exists; nothing otherwise.
    virtual std::optional<std::string> FileReplacedByPrint() const = 0;
    // Writes the same page to the PDF file `path` (UTF-8), landscape, with `title` as the
    // document's title. The reason when the file could not be written.
    virtual std::optional<std::string> PrintPictureToPdf(const QImage &picture, const std::string &path,
                                                         const std::string &title) = 0;
    // Shows the page PrintPicture would print, on the printer it would print on, in the system's
    // print preview dialog; that dialog's own Print button prints it after the print dialog.
    // Returns once the preview has closed.
    virtual void PreviewPicture(const QImage &picture, const std::string &title) = 0;
    // The resolution the picture should be captured at for this printer, as a multiple of the
    // screen's (at least 1).
    virtual qreal CaptureScale() const = 0;
    // The printer's orientation becomes landscape; the program sets nothing else.
    virtual void SetLandscape() = 0;
    // The system's print dialog and printer-setup dialog. They only configure the printer.
    virtual void ShowPrintDialog() = 0;
    virtual void ShowSetupDialog() = 0;
};

// The system's current printer, reached through `spooler`. Its dialogs and print preview are
// run modally through `dialogs`. Until the print dialog chooses a printer, the printer follows
// the system's default queue, so one added or changed after start-up is used; what the
// printer-setup dialog set up (paper, orientation, margins) goes with it.
class QtPrinter final : public Printer {
public:
    QtPrinter(Dialogs &dialogs, PrintSpooler &spooler);
    ~QtPrinter() override;
    QtPrinter(const QtPrinter &) = delete;
    QtPrinter &operator=(const QtPrinter &) = delete;
    PrintResult PrintPicture(const QImage &picture, const std::string &title) override;
    std::optional<std::string> FileReplacedByPrint() const override;
    std::optional<std::string> PrintPictureToPdf(const QImage &picture, const std::string &path,
                                                 const std::string &title) override;
    void PreviewPicture(const QImage &picture, const std::string &title) override;
    qreal CaptureScale() const override;
    void SetLandscape() override;
    void ShowPrintDialog() override;
    void ShowSetupDialog() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Keeps every picture it is given; for tests. PDF files are written for real.
class RecordingPrinter final : public Printer {
public:
    PrintResult PrintPicture(const QImage &picture, const std::string &title) override
    {
        if (failure)
            return {failure, {}};
        printed.push_back(picture);
        titles.push_back(title);
        return {std::nullopt, pausedQueue};
    }
    std::optional<std::string> FileReplacedByPrint() const override { return replacedFile; }
    std::optional<std::string> PrintPictureToPdf(const QImage &picture, const std::string &path,
                                                 const std::string &title) override;
    void PreviewPicture(const QImage &picture, const std::string &title) override
    {
        previewed.push_back(picture);
        previewTitles.push_back(title);
    }
    qreal CaptureScale() const override { return 1; }
    void SetLandscape() override { ++landscapeSettings; }
    void ShowPrintDialog() override { ++printDialogs; }
    void ShowSetupDialog() override { ++setupDialogs; }

    std::vector<QImage> printed;
    std::vector<std::string> titles;
    std::vector<QImage> previewed; // the pictures shown in a preview, apart from those printed
    std::vector<std::string> previewTitles;
    int landscapeSettings = 0;
    int printDialogs = 0;
    int setupDialogs = 0;
    std::optional<std::string> failure;      // a print fails with this reason
    std::string pausedQueue;                 // a print is held by this paused queue
    std::optional<std::string> replacedFile; // a print writes over this file
};

} // namespace tessaryn::platform
