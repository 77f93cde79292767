#include "platform/diary_file.h"

#include "data/ansi_text.h"
#include "data/diary_writer.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>

namespace tessaryn::platform {

LoadOutcome LoadDiaryFile(const std::string &path)
{
    LoadOutcome outcome;
    const QString name = QString::fromStdString(path);
    if (!QFileInfo::exists(name)) {
        outcome.Status = LoadStatus::Missing;
        return outcome;
    }
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        outcome.Status = LoadStatus::Unreadable;
        outcome.ErrorText = file.errorString().toStdString();
        return outcome;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        outcome.Status = LoadStatus::Unreadable;
        outcome.ErrorText = file.errorString().toStdString();
        return outcome;
    }
    ParseResult parsed = ParseDiary(std::span(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                                              static_cast<std::size_t>(bytes.size())));
    switch (parsed.Status) {
    case ParseStatus::WrongMagic:
        outcome.Status = LoadStatus::WrongMagic;
        break;
    case ParseStatus::ShortHeader:
        outcome.Status = LoadStatus::Damaged;
        outcome.ErrorText = "The file ends inside its header.";
        break;
    case ParseStatus::Ok:
        outcome.Diary = std::move(parsed.Diary);
        break;
    }
    return outcome;
}

SaveOutcome SaveDiaryFile(const std::string &path, std::span<const std::uint8_t> image)
{
    SaveOutcome outcome;
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) {
        outcome.ErrorText = file.errorString().toStdString();
        return outcome;
    }
    const auto size = static_cast<qint64>(image.size());
    // QSaveFile keeps a write error and refuses to commit, so a full disk is caught at commit.
    if (file.write(reinterpret_cast<const char *>(image.data()), size) != size || !file.flush()) {
        outcome.ErrorText = file.errorString().toStdString();
        file.cancelWriting();
        file.commit();
        return outcome;
    }
    if (!file.commit()) {
        outcome.ErrorText = file.errorString().toStdString();
        return outcome;
    }
    outcome.Ok = true;
    return outcome;
}

SaveOutcome SaveStore(const std::string &path, const std::vector<DiaryEntry> &entries)
{
    const BuildResult built = BuildDiaryImage(entries);
    if (built.Error) {
        SaveOutcome outcome;
        outcome.ErrorText = AnsiToUtf8(DescribeBuildError(*built.Error));
        return outcome;
    }
    return SaveDiaryFile(path, built.Bytes);
}

} // namespace tessaryn::platform
