#include "platform/printer.h"

#include "platform/dialogs.h"
#include "platform/print_spooler.h"

#include <QApplication>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QMainWindow>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <cmath>

namespace tessaryn::platform {

QSize FitToPage(QSize picture, QSize page)
{
    if (picture.isEmpty() || page.isEmpty())
        return {};
    const qint64 w = picture.width(), h = picture.height(), pw = page.width(), ph = page.height();
    const qint64 widthAtFullHeight = w * ph / h;
    if (widthAtFullHeight < pw)
        return {static_cast<int>(widthAtFullHeight), static_cast<int>(ph)};
    return {static_cast<int>(pw), static_cast<int>(h * pw / w)};
}

QImage CaptureClientArea(QWidget &window, qreal scale)
{
    // A main window's client area is its central widget: the menu bar lies outside it.
    QWidget *client = &window;
    if (auto *main = qobject_cast<QMainWindow *>(&window); main != nullptr && main->centralWidget() != nullptr)
        client = main->centralWidget();
    const qreal ratio = std::max<qreal>(1, scale);
    QImage image(client->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(client->palette().color(QPalette::Window));
    client->render(&image);
    return image;
}

namespace {

// Draws the picture on the painter's one page, scaled by FitToPage, from the top-left corner.
void DrawPage(QPainter &painter, QPrinter &printer, const QImage &picture)
{
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QSize drawn = FitToPage(picture.deviceIndependentSize().toSize(), page.size());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), drawn), picture);
}

} // namespace

struct QtPrinter::Impl {
    Impl(Dialogs &modal, PrintSpooler &system) : dialogs(modal), spooler(system) { FollowDefault(); }

    // Unless the print dialog chose a printer, makes `printer` the one of the system's default
    // queue as it is at this moment, so that a queue added, removed or made the default since is
    // taken up. The page goes along: all of it once the printer-setup dialog set it up (where
    // the new queue has that paper), else its orientation.
    void FollowDefault()
    {
        if (chosen)
            return;
        const std::string current = spooler.DefaultQueue();
        if (printer && current == queue)
            return;
        const std::optional<QPageLayout> page = printer ? std::optional(printer->pageLayout()) : std::nullopt;
        printer = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(QString::fromStdString(current)),
                                             QPrinter::HighResolution);
        queue = current;
        if (page && !(pageSetUp && printer->setPageLayout(*page)))
            printer->setPageOrientation(page->orientation());
    }

    // What a dialog that printed or was accepted chose: the queue or the file it left the printer on.
    void TakeChoice()
    {
        chosen = true;
        queue = printer->outputFileName().isEmpty() ? printer->printerName().toStdString() : std::string();
    }

    Dialogs &dialogs;
    PrintSpooler &spooler;
    std::unique_ptr<QPrinter> printer;
    // The queue `printer` prints on; empty when there is none, or when the print dialog chose a file.
    std::string queue;
    bool chosen = false;    // the print dialog chose `printer`: it stays, whatever the default
    bool pageSetUp = false; // the printer-setup dialog was accepted: its page goes with the printer
};

QtPrinter::QtPrinter(Dialogs &dialogs, PrintSpooler &spooler) : impl_(std::make_unique<Impl>(dialogs, spooler))
{
    SetLandscape();
}

// Here, where Impl is complete.
QtPrinter::~QtPrinter() = default;

PrintResult QtPrinter::PrintPicture(const QImage &picture, const std::string &title)
{
    impl_->FollowDefault();
    QPrinter &printer = *impl_->printer;
    const std::string &queue = impl_->queue;
    const bool toFile = impl_->chosen && !printer.outputFileName().isEmpty();
    if (!toFile && queue.empty())
        return {std::string("there is no printer: no print queue is set up, or the print spooler is not running"), {}};
    PrintResult result;
    // Asked first: Qt's print engine sends the job whatever the queue does with it, and tells
    // nobody when the spooler refuses it.
    switch (toFile ? QueueState::Ready : impl_->spooler.State(queue)) {
    case QueueState::NoSpooler:
        return {"the print spooler is not running, so the printer \"" + queue + "\" cannot be reached", {}};
    case QueueState::NotAccepting:
        return {"the printer \"" + queue + "\" is not accepting jobs", {}};
    case QueueState::Paused:
        result.PausedQueue = queue;
        break;
    case QueueState::Ready:
    case QueueState::Unknown:
        break;
    }
    printer.setDocName(QString::fromStdString(title));
    result.Failure = impl_->spooler.RunJob(printer, toFile ? std::string() : queue,
                                           [&picture](QPainter &painter, QPrinter &on) { DrawPage(painter, on, picture); });
    if (result.Failure)
        result.PausedQueue.clear();
    return result;
}

std::optional<std::string> QtPrinter::FileReplacedByPrint() const
{
    const QString file = impl_->printer->outputFileName();
    if (!impl_->chosen || file.isEmpty() || !QFileInfo::exists(file))
        return std::nullopt;
    return file.toStdString();
}

namespace {

std::optional<std::string> WritePdf(const QImage &picture, const std::string &path, const std::string &title)
{
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(QString::fromStdString(path));
    pdf.setPageOrientation(QPageLayout::Landscape);
    pdf.setDocName(QString::fromStdString(title));
    pdf.setCreator("Tessaryn");
    QPainter painter;
    if (!painter.begin(&pdf))
        return "\"" + path + "\" cannot be written";
    DrawPage(painter, pdf, picture);
    if (!painter.end())
        return "\"" + path + "\" cannot be written";
    return std::nullopt;
}

} // namespace

std::optional<std::string> QtPrinter::PrintPictureToPdf(const QImage &picture, const std::string &path,
                                                        const std::string &title)
{
    return WritePdf(picture, path, title);
}

void QtPrinter::PreviewPicture(const QImage &picture, const std::string &title)
{
    // With no printer at all Qt makes the printer a PDF writer: the page of Print to PDF, which a
    // print that fails for want of a printer offers.
    impl_->FollowDefault();
    QPrinter &printer = *impl_->printer;
    printer.setDocName(QString::fromStdString(title));
    QPrintPreviewDialog dialog(&printer, QApplication::activeWindow());
    dialog.setObjectName("printPreviewDialog");
    dialog.setWindowTitle("Print Preview - " + QString::fromStdString(title));
    // The preview and its own Print button draw through the one page drawing that Print uses.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&picture](QPrinter *target) {
        QPainter painter;
        if (painter.begin(target))
            DrawPage(painter, *target, picture);
    });
    // Accepted once the preview printed, on the printer its print dialog chose.
    if (impl_->dialogs.RunModal(dialog) == QDialog::Accepted)
        impl_->TakeChoice();
}

qreal QtPrinter::CaptureScale() const
{
    return kPaperCaptureScale;
}

void QtPrinter::SetLandscape() { impl_->printer->setPageOrientation(QPageLayout::Landscape); }

void QtPrinter::ShowPrintDialog()
{
    impl_->FollowDefault();
    SetLandscape();
    QPrintDialog dialog(impl_->printer.get());
    dialog.setObjectName("printDialog");
    if (impl_->dialogs.RunModal(dialog) == QDialog::Accepted)
        impl_->TakeChoice();
}

void QtPrinter::ShowSetupDialog()
{
    // On the printer the next print uses, so that it offers that queue's paper.
    impl_->FollowDefault();
    SetLandscape();
    QPageSetupDialog dialog(impl_->printer.get());
    dialog.setObjectName("printSetupDialog");
    if (impl_->dialogs.RunModal(dialog) == QDialog::Accepted)
        impl_->pageSetUp = true; // the page as set up here is what the next prints use
}

std::optional<std::string> RecordingPrinter::PrintPictureToPdf(const QImage &picture, const std::string &path,
                                                               const std::string &title)
{
    printed.push_back(picture);
    titles.push_back(title);
    return WritePdf(picture, path, title);
}

} // namespace tessaryn::platform
