#include "platform/file_stamp.h"

#include <QByteArrayView>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace tessaryn::platform {

namespace {

std::int64_t ModifiedMsOf(const QString &path)
{
    return QFileInfo(path).lastModified().toMSecsSinceEpoch();
}

} // namespace

FileStamp StampOf(const std::string &path, std::span<const std::uint8_t> bytes)
{
    FileStamp stamp;
    stamp.Exists = true;
    stamp.Size = static_cast<std::int64_t>(bytes.size());
    stamp.ModifiedMs = ModifiedMsOf(QString::fromStdString(path));
    stamp.Hash = QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                          QCryptographicHash::Sha1)
                     .toHex()
                     .toStdString();
    return stamp;
}

FileStamp StampOfFile(const std::string &path)
{
    QFile file(QString::fromStdString(path));
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (!hash.addData(&file))
        return {};
    FileStamp stamp;
    stamp.Exists = true;
    stamp.Size = file.size();
    stamp.ModifiedMs = ModifiedMsOf(file.fileName());
    stamp.Hash = hash.result().toHex().toStdString();
    return stamp;
}

} // namespace tessaryn::platform
