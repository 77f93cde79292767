#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace tessaryn::platform {

void QtClipboard::Put(const std::string &mimeType, const QByteArray &data, const QString &text)
{
    auto *mime = new QMimeData;
    mime->setData(QString::fromStdString(mimeType), data);
    mime->setText(text);
    QGuiApplication::clipboard()->setMimeData(mime); // the clipboard owns it
}

std::optional<QByteArray> QtClipboard::Get(const std::string &mimeType) const
{
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    const QString type = QString::fromStdString(mimeType);
    if (mime == nullptr || !mime->hasFormat(type))
        return std::nullopt;
    return mime->data(type);
}

} // namespace tessaryn::platform
