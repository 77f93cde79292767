#include "platform/diary_backups.h"

#include "data/date_rules.h"
#include "platform/diary_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <chrono>

namespace tessaryn::platform {

namespace {

// A kept copy's name: "000012-20261224-100005.ivr", the number of the save that made it in
// the diary's folder, then the moment of that save. The number orders the copies, whatever the
// clock said when they were made (a clock put back, the hour when daylight saving time ends).
// Copies kept before the numbers, "20261224-100005-00.ivr", count as older than any numbered
// one, in the order of their names.
const QRegularExpression &NumberedName()
{
    static const QRegularExpression name("^(\\d{6,})-(\\d{8})-(\\d{6})\\.ivr$");
    return name;
}

const QRegularExpression &UnnumberedName()
{
    static const QRegularExpression name("^(\\d{8})-(\\d{6})-\\d{2}\\.ivr$");
    return name;
}

QString CopyName(std::int64_t number, const Moment &when)
{
    const auto date = DayNumberToDate(when.Day);
    return QString("%1-%2%3%4-%5%6%7.ivr")
        .arg(number, 6, 10, QChar('0'))
        .arg(static_cast<int>(date.year()), 4, 10, QChar('0'))
        .arg(static_cast<unsigned>(date.month()), 2, 10, QChar('0'))
        .arg(static_cast<unsigned>(date.day()), 2, 10, QChar('0'))
        .arg(when.Minutes / 60, 2, 10, QChar('0'))
        .arg(when.Minutes % 60, 2, 10, QChar('0'))
        .arg(when.Seconds, 2, 10, QChar('0'));
}

struct Copy {
    QString Name;
    std::int64_t Number = 0; // 0 for a copy kept before the numbers
    QString Date;            // "20261224"
    QString Time;            // "100005"
};

// "2026-12-24 10:00:05".
std::string SavedAtOf(const Copy &copy)
{
    return QString("%1-%2-%3 %4:%5:%6")
        .arg(copy.Date.mid(0, 4), copy.Date.mid(4, 2), copy.Date.mid(6, 2), copy.Time.mid(0, 2), copy.Time.mid(2, 2),
             copy.Time.mid(4, 2))
        .toStdString();
}

std::vector<Copy> CopiesOldestFirst(const QDir &folder)
{
    std::vector<Copy> copies;
    for (const QString &name : folder.entryList({"*.ivr"}, QDir::Files, QDir::Name)) {
        if (const QRegularExpressionMatch m = NumberedName().match(name); m.hasMatch())
            copies.push_back({name, m.captured(1).toLongLong(), m.captured(2), m.captured(3)});
        else if (const QRegularExpressionMatch old = UnnumberedName().match(name); old.hasMatch())
            copies.push_back({name, 0, old.captured(1), old.captured(2)});
    }
    std::stable_sort(copies.begin(), copies.end(), [](const Copy &a, const Copy &b) { return a.Number < b.Number; });
    return copies;
}

} // namespace

DiaryBackups::DiaryBackups(std::string root) : root_(std::move(root)) {}

std::string DiaryBackups::DefaultRoot()
{
#ifdef Q_OS_UNIX
    // Without a home (HOME unset, as for a service run as root, or the root of the disk) the
    // user's data folder would be made at the top of the disk: there is then nowhere to keep
    // backups, unless XDG_DATA_HOME names a place.
    const QString home = qEnvironmentVariable("HOME");
    if (qEnvironmentVariableIsEmpty("XDG_DATA_HOME") && (home.isEmpty() || QDir::cleanPath(home) == "/"))
        return {};
#endif
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        return {};
    // Named here rather than after the running program, so the tool finds what the program kept.
    return QDir(data).filePath("Tessaryn/backups").toStdString();
}

std::string DiaryBackups::FolderOf(const std::string &diary) const
{
    if (root_.empty())
        return {};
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
    if (root_.empty())
        return std::string("there is no home folder to keep them in (HOME is not set)");
    const QString folderPath = QString::fromStdString(FolderOf(diary));
    QDir folder(folderPath);
    if (!folder.mkpath("."))
        return "the folder \"" + folderPath.toStdString() + "\" cannot be made";
    std::vector<Copy> copies = CopiesOldestFirst(folder);
    const std::int64_t number = (copies.empty() ? 0 : copies.back().Number) + 1;
    const QString target = folder.filePath(CopyName(number, when));
    QFile file(source);
    if (!file.copy(target))
        return "\"" + target.toStdString() + "\" cannot be written: " + file.errorString().toStdString();
    copies = CopiesOldestFirst(folder);
    for (std::size_t i = 0; i + kKeptBackups < copies.size(); ++i)
        folder.remove(copies[i].Name);
    return std::nullopt;
}

std::vector<BackupInfo> DiaryBackups::List(const std::string &diary) const
{
    if (root_.empty())
        return {};
    const QDir folder(QString::fromStdString(FolderOf(diary)));
    std::vector<Copy> copies = CopiesOldestFirst(folder);
    std::reverse(copies.begin(), copies.end());
    std::vector<BackupInfo> list;
    for (const Copy &copy : copies) {
        BackupInfo info;
        info.Path = folder.filePath(copy.Name).toStdString();
        info.SavedAt = SavedAtOf(copy);
        info.Size = QFileInfo(folder.filePath(copy.Name)).size();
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
