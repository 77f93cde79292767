#include "platform/diary_backups.h"

#include "data/date_rules.h"
#include "platform/diary_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>

#include <algorithm>
#include <chrono>

namespace tessaryn::platform {

namespace {

// "20261224-100005-00.ivr": names sort as the saves came, and two saves within one second
// get the next number.
QString CopyName(const Moment &when, int number)
{
    const auto date = DayNumberToDate(when.Day);
    return QString("%1%2%3-%4%5%6-%7.ivr")
        .arg(static_cast<int>(date.year()), 4, 10, QChar('0'))
        .arg(static_cast<unsigned>(date.month()), 2, 10, QChar('0'))
        .arg(static_cast<unsigned>(date.day()), 2, 10, QChar('0'))
        .arg(when.Minutes / 60, 2, 10, QChar('0'))
        .arg(when.Minutes % 60, 2, 10, QChar('0'))
        .arg(when.Seconds, 2, 10, QChar('0'))
        .arg(number, 2, 10, QChar('0'));
}

// "2026-12-24 10:00:05" from such a name.
std::string SavedAtOf(const QString &name)
{
    if (name.size() < 15)
        return name.toStdString();
    return QString("%1-%2-%3 %4:%5:%6")
        .arg(name.mid(0, 4), name.mid(4, 2), name.mid(6, 2), name.mid(9, 2), name.mid(11, 2), name.mid(13, 2))
        .toStdString();
}

QStringList CopiesOldestFirst(const QDir &folder)
{
    static const QString pattern = QString(8, '?') + "-" + QString(6, '?') + "-" + QString(2, '?') + ".ivr";
    return folder.entryList({pattern}, QDir::Files, QDir::Name);
}

} // namespace

DiaryBackups::DiaryBackups(std::string root) : root_(std::move(root)) {}

std::string DiaryBackups::DefaultRoot()
{
    // Named here rather than after the running program, so the tool finds what the program kept.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath("Tessaryn/backups")
        .toStdString();
}

std::string DiaryBackups::FolderOf(const std::string &diary) const
{
    // One folder per diary path: its file name for the reader, a hash of the whole path so two
    // diaries of one name in different folders never share one.
    const QFileInfo info(QString::fromStdString(diary));
    const QString path = QDir::cleanPath(info.absoluteFilePath());
    const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QDir(QString::fromStdString(root_)).filePath(info.fileName() + "-" + QString::fromLatin1(hash)).toStdString();
}

std::optional<std::string> DiaryBackups::Keep(const std::string &diary, const Moment &when) const
{
    const QString source = QString::fromStdString(diary);
    if (!QFileInfo(source).isFile())
        return std::nullopt;
    const QString folderPath = QString::fromStdString(FolderOf(diary));
    QDir folder(folderPath);
    if (!folder.mkpath("."))
        return "the folder \"" + folderPath.toStdString() + "\" cannot be made";
    int number = 0;
    while (number < 99 && folder.exists(CopyName(when, number)))
        ++number;
    const QString target = folder.filePath(CopyName(when, number));
    QFile file(source);
    if (!file.copy(target))
        return "\"" + target.toStdString() + "\" cannot be written: " + file.errorString().toStdString();
    QStringList copies = CopiesOldestFirst(folder);
    while (copies.size() > static_cast<qsizetype>(kKeptBackups))
        folder.remove(copies.takeFirst());
    return std::nullopt;
}

std::vector<BackupInfo> DiaryBackups::List(const std::string &diary) const
{
    const QDir folder(QString::fromStdString(FolderOf(diary)));
    QStringList copies = CopiesOldestFirst(folder);
    std::reverse(copies.begin(), copies.end());
    std::vector<BackupInfo> list;
    for (const QString &name : copies) {
        BackupInfo info;
        info.Path = folder.filePath(name).toStdString();
        info.SavedAt = SavedAtOf(name);
        info.Size = QFileInfo(folder.filePath(name)).size();
        const LoadOutcome loaded = LoadDiaryFile(info.Path);
        info.Entries = loaded.Status == LoadStatus::Ok
                           ? static_cast<int>(std::count_if(loaded.Diary.Entries.begin(), loaded.Diary.Entries.end(),
                                                            [](const DiaryEntry &e) {
                                                                return e.ItemType >= kTimed && e.ItemType <= kTodo;
                                                            }))
                           : -1;
        list.push_back(std::move(info));
    }
    return list;
}

} // namespace tessaryn::platform
