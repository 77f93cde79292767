#include "views/entry_clipboard.h"

#include "data/diary_reader.h"
#include "data/diary_writer.h"
#include "platform/clipboard.h"

#include <span>

namespace tessaryn::views {

void CopyEntry(platform::Clipboard &clipboard, const DiaryEntry &entry, const QString &text)
{
    const BuildResult image = BuildDiaryImage(EntryTable{OwnedCopy(entry)});
    if (image.Error)
        return;
    clipboard.Put(kCopiedEntryType,
                  QByteArray(reinterpret_cast<const char *>(image.Bytes.data()), static_cast<qsizetype>(image.Bytes.size())),
                  text);
}

std::optional<DiaryEntry> CopiedEntry(const platform::Clipboard &clipboard)
{
    const std::optional<QByteArray> bytes = clipboard.Get(kCopiedEntryType);
    if (!bytes)
        return std::nullopt;
    // Read as any file is: another program may have put anything under this type.
    const ParseResult parsed = ParseDiary(
        std::span(reinterpret_cast<const std::uint8_t *>(bytes->constData()), static_cast<std::size_t>(bytes->size())));
    if (parsed.Status != ParseStatus::Ok)
        return std::nullopt;
    for (const DiaryEntry &record : parsed.Diary.Entries)
        if (record.IsEntry())
            return OwnedCopy(record);
    return std::nullopt;
}

} // namespace tessaryn::views
