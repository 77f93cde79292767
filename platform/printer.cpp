#include "platform/printer.h"

#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QMainWindow>
#include <QWidget>

#include <algorithm>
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
    QPrinter printer{QPrinter::HighResolution};
};

QtPrinter::QtPrinter() : impl_(new Impl) { SetLandscape(); }

QtPrinter::~QtPrinter() { delete impl_; }

void QtPrinter::PrintPicture(const QImage &picture, const std::string &title)
{
    QPrinter &printer = impl_->printer;
    printer.setDocName(QString::fromStdString(title));
    QPainter painter;
    if (!painter.begin(&printer))
        return; // the system has said why, if it could
    DrawPage(painter, printer, picture);
    painter.end();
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

qreal QtPrinter::CaptureScale() const
{
    return kPaperCaptureScale;
}

void QtPrinter::SetLandscape() { impl_->printer.setPageOrientation(QPageLayout::Landscape); }

void QtPrinter::ShowPrintDialog()
{
    SetLandscape();
    QPrintDialog dialog(&impl_->printer);
    dialog.exec();
}

void QtPrinter::ShowSetupDialog()
{
    SetLandscape();
    QPageSetupDialog dialog(&impl_->printer);
    dialog.exec();
}

std::optional<std::string> RecordingPrinter::PrintPictureToPdf(const QImage &picture, const std::string &path,
                                                               const std::string &title)
{
    printed.push_back(picture);
    titles.push_back(title);
    return WritePdf(picture, path, title);
}

} // namespace tessaryn::platform
