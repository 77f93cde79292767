#include "platform/diary_backups.h"

#include "data/date_rules.h"
#include "platform/diary_file.h"
#include "platform/user_folders.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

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

// A version set aside while a save replaces the diary: hidden, and not a backup's name, so that
// nothing lists it before it is one.
const QRegularExpression &SetAsideName()
{
    static const QRegularExpression name("^\\.replaced-[0-9a-f]{8}$");
    return name;
}

QString NewSetAsideName(const QDir &folder)
{
    return folder.filePath(QString(".replaced-%1").arg(QRandomGenerator::global()->generate(), 8, 16, QChar('0')));
}

// Removes the versions that saves which died before they finished set aside here.
void RemoveDeadSetAsides(const QDir &folder)
{
    for (const QFileInfo &candidate : folder.entryInfoList({".replaced-*"}, QDir::Files | QDir::Hidden | QDir::System)) {
        if (SetAsideName().match(candidate.fileName()).hasMatch() && !candidate.isSymLink() &&
            !HeldByASaveUnderWay(candidate.absoluteFilePath().toStdString()))
            QFile::remove(candidate.absoluteFilePath());
    }
}

// Whether two files hold the same bytes.
bool SameBytes(const QString &a, const QString &b)
{
    QFile x(a);
    QFile y(b);
    if (!x.open(QIODevice::ReadOnly) || !y.open(QIODevice::ReadOnly) || x.size() != y.size())
        return false;
    constexpr qint64 kChunk = 64 * 1024;
    for (;;) {
        const QByteArray left = x.read(kChunk);
        const QByteArray right = y.read(kChunk);
        if (left != right)
            return false;
        if (left.isEmpty())
            return x.error() == QFileDevice::NoError && y.error() == QFileDevice::NoError;
    }
}

#ifdef Q_OS_UNIX
void SyncFolder(const QDir &folder)
{
    if (const int fd = ::open(QFile::encodeName(folder.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
#endif

} // namespace

bool HeldByASaveUnderWay(const std::string &path)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(QString::fromStdString(path)).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return true; // not ours to judge
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
#else
    return QFileInfo(QString::fromStdString(path)).lastModified().toSecsSinceEpoch() > FileClockSeconds() - 60;
#endif
}

SetAsideVersion::~SetAsideVersion() { Drop(); }

SetAsideVersion::SetAsideVersion(SetAsideVersion &&other) noexcept
    : path_(std::move(other.path_)), handle_(other.handle_)
{
    other.path_.clear();
    other.handle_ = -1;
}

SetAsideVersion &SetAsideVersion::operator=(SetAsideVersion &&other) noexcept
{
    if (this != &other) {
        Drop();
        path_ = std::move(other.path_);
        handle_ = other.handle_;
        other.path_.clear();
        other.handle_ = -1;
    }
    return *this;
}

void SetAsideVersion::Drop()
{
    if (!path_.empty())
        QFile::remove(QFile::decodeName(path_.c_str()));
    path_.clear();
#ifdef Q_OS_UNIX
    if (handle_ >= 0)
        ::close(handle_);
#endif
    handle_ = -1;
}

DiaryBackups::DiaryBackups(std::string root) : root_(std::move(root)) {}

std::string DiaryBackups::DefaultRoot()
{
    // Without a home there is nowhere to keep backups, unless XDG_DATA_HOME names a place.
    const QString data = QString::fromStdString(UserFolderPath(UserFolder::Data));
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
    // A copy, never a link: the diary stays where it is, and a link would change with it.
    SetAsideVersion version;
    if (std::optional<std::string> failed = SetAsideBy(diary, version, false))
        return failed;
    return Keep(diary, version, when);
}

std::optional<std::string> DiaryBackups::SetAside(const std::string &diary, SetAsideVersion &version) const
{
    return SetAsideBy(diary, version, true);
}

std::optional<std::string> DiaryBackups::SetAsideBy(const std::string &diary, SetAsideVersion &version, bool mayLink) const
{
    version.Drop();
    const QFileInfo source(QString::fromStdString(diary));
    if (!source.isFile())
        return std::nullopt;
    if (root_.empty())
        return std::string("there is no home folder to keep them in (HOME is not set)");
    const QString folderPath = QString::fromStdString(FolderOf(diary));
    const QDir folder(folderPath);
    if (!folder.mkpath("."))
        return "the folder \"" + folderPath.toStdString() + "\" cannot be made";
    RemoveDeadSetAsides(folder);
#ifdef Q_OS_UNIX
    const QByteArray from = QFile::encodeName(source.canonicalFilePath());
    const int held = ::open(from.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (held < 0)
        return "\"" + diary + "\" cannot be read: " + std::strerror(errno);
    // Locked before it has a second name, so no other program's save ever finds the link
    // unheld and takes it for a dead one.
    struct stat opened {};
    if (::fstat(held, &opened) != 0 || !S_ISREG(opened.st_mode) || ::flock(held, LOCK_SH) != 0) {
        ::close(held);
        return "\"" + diary + "\" cannot be read";
    }
    for (int attempt = 0; mayLink && attempt < 16; ++attempt) {
        const QByteArray to = QFile::encodeName(NewSetAsideName(folder));
        if (::link(from.constData(), to.constData()) == 0) {
            version.path_ = to.toStdString();
            version.handle_ = held;
            return std::nullopt;
        }
        if (errno != EEXIST)
            break; // another disk, or one without links: a copy instead
    }
    // A copy of what was opened, through the handle: the diary cannot change under it by name.
    int copy = -1;
    QByteArray to;
    for (int attempt = 0; copy < 0 && attempt < 16; ++attempt) {
        to = QFile::encodeName(NewSetAsideName(folder));
        copy = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (copy < 0 && errno != EEXIST)
            break;
    }
    if (copy < 0) {
        const std::string reason = std::strerror(errno);
        ::close(held);
        return "\"" + folderPath.toStdString() + "\" cannot be written: " + reason;
    }
    ::flock(copy, LOCK_SH);
    version.path_ = to.toStdString();
    version.handle_ = copy;
    std::vector<char> buffer(64 * 1024);
    bool copied = true;
    errno = 0;
    for (;;) {
        const ssize_t got = ::read(held, buffer.data(), buffer.size());
        if (got == 0)
            break;
        if (got < 0 || ::write(copy, buffer.data(), static_cast<std::size_t>(got)) != got) {
            copied = false;
            break;
        }
    }
    copied = copied && ::fsync(copy) == 0;
    const std::string reason = errno != 0 ? std::strerror(errno) : "the copy is short";
    ::close(held);
    if (!copied) {
        version.Drop();
        return "\"" + folderPath.toStdString() + "\" cannot be written: " + reason;
    }
    return std::nullopt;
#else
    const QString to = NewSetAsideName(folder);
    QFile file(source.absoluteFilePath());
    if (!file.copy(to))
        return "\"" + to.toStdString() + "\" cannot be written: " + file.errorString().toStdString();
    version.path_ = QFile::encodeName(to).toStdString();
    (void)mayLink;
    return std::nullopt;
#endif
}

std::optional<std::string> DiaryBackups::Keep(const std::string &diary, SetAsideVersion &version, const Moment &when,
                                              const SaveStepHook &hook) const
{
    if (version.Empty())
        return std::nullopt;
    const QString setAside = QFile::decodeName(version.path_.c_str());
    const QDir folder(QString::fromStdString(FolderOf(diary)));
    std::vector<Copy> copies = CopiesOldestFirst(folder);
    if (!copies.empty() && SameBytes(folder.filePath(copies.back().Name), setAside)) {
        version.Drop(); // kept already: a second copy would only push an older version out
        return std::nullopt;
    }
    std::int64_t number = (copies.empty() ? 0 : copies.back().Number) + 1;
    for (;; ++number) {
        const QString target = folder.filePath(CopyName(number, when));
#ifdef Q_OS_UNIX
        // A second name first, then the hidden one goes: at no moment is the version nowhere,
        // and a number another program took meanwhile is never written over.
        const QByteArray to = QFile::encodeName(target);
        if (::link(version.path_.c_str(), to.constData()) == 0)
            break;
        if (errno == EEXIST)
            continue;
        if (!QFileInfo::exists(target) && ::rename(version.path_.c_str(), to.constData()) == 0) {
            version.path_.clear(); // it has its name: nothing to remove
            break;
        }
        const std::string reason = std::strerror(errno);
        version.Drop();
        return "\"" + target.toStdString() + "\" cannot be written: " + reason;
#else
        if (QFileInfo::exists(target))
            continue;
        if (QFile::rename(setAside, target)) {
            version.path_.clear();
            break;
        }
        version.Drop();
        return "\"" + target.toStdString() + "\" cannot be written";
#endif
    }
    if (hook)
        hook(SaveStep::BackupNamed);
    version.Drop();
#ifdef Q_OS_UNIX
    SyncFolder(folder);
#endif
    copies = CopiesOldestFirst(folder);
    for (std::size_t i = 0; i + kKeptBackups < copies.size(); ++i)
        QDir(folder).remove(copies[i].Name);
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
