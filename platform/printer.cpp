#include "platform/printer.h"

#include "platform/dialogs.h"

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
    explicit Impl(Dialogs &modal) : dialogs(modal) {}

    // The printer the next print goes to: the one chosen in a dialog, else a fresh one on the
    // system's default as it is at this moment, in the window's orientation. Null when there is
    // no printer at all.
    QPrinter *NextPrinter()
    {
        if (chosen)
            return printer.get();
        const QPrinterInfo current = QPrinterInfo::defaultPrinter();
        if (current.isNull())
            return nullptr;
        const QPageLayout::Orientation orientation = printer->pageLayout().orientation();
        printer = std::make_unique<QPrinter>(current, QPrinter::HighResolution);
        printer->setPageOrientation(orientation);
        return printer.get();
    }

    Dialogs &dialogs;
    std::unique_ptr<QPrinter> printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Set once the user chose a printer in the print dialog: until then each print takes the
    // system's default printer anew, so a queue added after start-up is used.
    bool chosen = false;
};

QtPrinter::QtPrinter(Dialogs &dialogs) : impl_(std::make_unique<Impl>(dialogs)) { SetLandscape(); }

// Here, where Impl is complete.
QtPrinter::~QtPrinter() = default;

std::optional<std::string> QtPrinter::PrintPicture(const QImage &picture, const std::string &title)
{
    QPrinter *next = impl_->NextPrinter();
    if (next == nullptr)
        return std::string("there is no printer: no print queue is set up, or the print spooler is not running");
    QPrinter &printer = *next;
    printer.setDocName(QString::fromStdString(title));
    const std::string name = printer.outputFileName().isEmpty() ? printer.printerName().toStdString()
                                                                : printer.outputFileName().toStdString();
    QPainter painter;
    if (!painter.begin(&printer))
        return "the printer \"" + name + "\" did not take the page";
    DrawPage(painter, printer, picture);
    if (!painter.end() || printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted)
        return "the printer \"" + name + "\" reported an error";
    return std::nullopt;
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
    // With no printer at all the page is shown on the printer made at start-up, which Qt makes a
    // PDF writer when the system has no printer: the page of Print to PDF, which a print that
    // fails for want of a printer offers.
    QPrinter *next = impl_->NextPrinter();
    QPrinter &printer = next != nullptr ? *next : *impl_->printer;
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
        impl_->chosen = true;
}

qreal QtPrinter::CaptureScale() const
{
    return kPaperCaptureScale;
}

void QtPrinter::SetLandscape() { impl_->printer->setPageOrientation(QPageLayout::Landscape); }

void QtPrinter::ShowPrintDialog()
{
    SetLandscape();
    QPrintDialog dialog(impl_->printer.get());
    if (dialog.exec() == QDialog::Accepted)
        impl_->chosen = true;
}

void QtPrinter::ShowSetupDialog()
{
    SetLandscape();
    QPageSetupDialog dialog(impl_->printer.get());
    if (dialog.exec() == QDialog::Accepted)
        impl_->chosen = true; // the page as set up here is what the next prints use
}

std::optional<std::string> RecordingPrinter::PrintPictureToPdf(const QImage &picture, const std::string &path,
                                                               const std::string &title)
{
    printed.push_back(picture);
    titles.push_back(title);
    return WritePdf(picture, path, title);
}

} // namespace tessaryn::platform
