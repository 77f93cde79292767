#include "platform/ini_file.h"

#include "data/ansi_text.h"
#include "platform/regular_file.h"

// Only the narrow-character class is used, so SimpleIni needs none of its converters, and its
// key comparison is then plain ASCII, independent of the C library's locale. Debian's header
// keeps the template bodies behind SI_IMPLEMENTATION for its shared library; this file takes
// them, so nothing links that library (built for ICU and wide characters we do not use).
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

namespace tessaryn::platform {

namespace {

std::optional<int> ParseInteger(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars takes a minus of its own, so "+-5" would pass; only digits may follow the sign.
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return std::nullopt;
    long long magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    const long long value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

// A file written by an older Windows program holds its paths in the ANSI code page; such a value
// is not valid UTF-8 and is taken as Windows-1252 rather than handed on as broken text.
std::string AsUtf8(const char *value)
{
    const QByteArray bytes(value);
    if (QString::fromUtf8(bytes).toUtf8() == bytes)
        return bytes.toStdString();
    return AnsiToUtf8(value);
}

#ifdef _WIN32
constexpr std::string_view kNativeLineEnd = "\r\n";
#else
constexpr std::string_view kNativeLineEnd = "\n";
#endif

// The line end a file was written with: that of its first line; a file of one line or none
// gets the system's.
std::string LineEndOf(std::string_view text)
{
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos)
        return std::string(kNativeLineEnd);
    return end > 0 && text[end - 1] == '\r' ? "\r\n" : "\n";
}

bool IsCommentStart(char c) { return c == ';' || c == '#'; }

// The comment lines the file opens with. SimpleIni keeps them as the file's comment, apart from
// every section, and gives no way to read them back, so they are taken here by its rule: the
// lines from the start that begin with ";" or "#".
std::vector<std::string> FileCommentOf(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size() && IsCommentStart(text[at])) {
        const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
        lines.emplace_back(text.substr(at, end - at));
        at = end;
        if (at < text.size())
            at += text.compare(at, 2, "\r\n") == 0 ? 2 : 1;
    }
    return lines;
}

// Whether `text` reads as configuration: no NUL byte, and every line blank, a comment, a
// section header or a key with its value.
bool IsConfigurationText(std::string_view text)
{
    if (text.find('\0') != std::string_view::npos)
        return false;
    if (text.starts_with(SI_UTF8_SIGNATURE))
        text.remove_prefix(3);
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
            line.remove_suffix(1);
        const bool fits = line.empty() || IsCommentStart(line.front()) ||
                          (line.front() == '[' && line.back() == ']') || line.find('=') != std::string_view::npos;
        if (!fits)
            return false;
    }
    return true;
}

} // namespace

struct IniFile::Impl {
    CSimpleIniA ini;
    std::string lineEnd{kNativeLineEnd};
    std::vector<std::string> fileComment;

    // The whole file: its opening comment, then each section with its comment and its keys in
    // the order they were read or added, one empty line between sections and every line ended
    // as the file's were. (SimpleIni's own Save puts two empty lines between sections, an extra
    // one before each commented key, and always the system's line ends.)
    std::string Text() const
    {
        std::string text;
        const auto addLines = [&](std::string_view lines) {
            for (std::size_t start = 0;;) {
                const std::size_t end = lines.find('\n', start);
                text.append(lines.substr(start, end == std::string_view::npos ? end : end - start));
                text += lineEnd;
                if (end == std::string_view::npos)
                    break;
                start = end + 1;
            }
        };
        for (const std::string &line : fileComment)
            addLines(line);
        bool apart = !fileComment.empty();

        CSimpleIniA::TNamesDepend sections;
        ini.GetAllSections(sections);
        sections.sort(CSimpleIniA::Entry::LoadOrder());
        // Keys before the first section header have no section name and come first.
        sections.sort([](const CSimpleIniA::Entry &a, const CSimpleIniA::Entry &b) {
            return *a.pItem == '\0' && *b.pItem != '\0';
        });
        for (const CSimpleIniA::Entry &section : sections) {
            if (apart)
                text += lineEnd;
            if (section.pComment)
                addLines(section.pComment);
            if (*section.pItem != '\0')
                addLines(std::string("[") + section.pItem + "]");
            CSimpleIniA::TNamesDepend keys;
            ini.GetAllKeys(section.pItem, keys);
            keys.sort(CSimpleIniA::Entry::LoadOrder());
            for (const CSimpleIniA::Entry &key : keys) {
                CSimpleIniA::TNamesDepend values;
                ini.GetAllValues(section.pItem, key.pItem, values);
                for (const CSimpleIniA::Entry &value : values) {
                    if (value.pComment)
                        addLines(value.pComment);
                    addLines(std::string(key.pItem) + "=" + value.pItem);
                }
            }
            apart = true;
        }
        return text;
    }
};

IniFile::IniFile(std::string path) : path_(std::move(path)), impl_(std::make_unique<Impl>())
{
    CSimpleIniA &ini = impl_->ini;
    ini.SetUnicode(true);
    // Several lines with one key: the first is the one read, as the private-profile service
    // does; writing the key replaces them all with one line.
    ini.SetMultiKey(true);
    ini.SetMultiLine(false);
    ini.SetQuotes(false);
    ini.SetSpaces(false);

    const FileRead read = ReadRegularFile(path_, kMaxConfigurationFileSize);
    switch (read.Status) {
    case FileReadStatus::Ok:
        break;
    case FileReadStatus::Missing:
        return;
    case FileReadStatus::Unreadable:
        refusal_ = "\"" + path_ + "\" cannot be read: " + read.ErrorText;
        return;
    case FileReadStatus::NotRegular:
        refusal_ = read.ErrorText;
        return;
    case FileReadStatus::TooLarge:
        refusal_ = "\"" + path_ + "\" is larger than a configuration file can be (" +
                   std::to_string(kMaxConfigurationFileSize / 1024 / 1024) + " MiB)";
        return;
    }
    const QByteArray bytes(reinterpret_cast<const char *>(read.Bytes.data()), static_cast<qsizetype>(read.Bytes.size()));
    if (!IsConfigurationText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))) {
        refusal_ = "\"" + path_ + "\" is not a configuration file";
        return;
    }
    if (ini.LoadData(bytes.constData(), static_cast<std::size_t>(bytes.size())) < 0) {
        ini.Reset();
        return;
    }
    std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (text.starts_with(SI_UTF8_SIGNATURE))
        text.remove_prefix(3);
    impl_->lineEnd = LineEndOf(text);
    impl_->fileComment = FileCommentOf(text);
}

IniFile::~IniFile() = default;

std::string IniFile::ReadString(const std::string &section, const std::string &key, const std::string &fallback) const
{
    const char *value = impl_->ini.GetValue(section.c_str(), key.c_str(), nullptr);
    return value ? AsUtf8(value) : fallback;
}

int IniFile::ReadInteger(const std::string &section, const std::string &key, int fallback) const
{
    const char *value = impl_->ini.GetValue(section.c_str(), key.c_str(), nullptr);
    if (!value)
        return fallback;
    return ParseInteger(value).value_or(fallback);
}

bool IniFile::ReadBool(const std::string &section, const std::string &key, bool fallback) const
{
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

void IniFile::WriteString(const std::string &section, const std::string &key, const std::string &value)
{
    CSimpleIniA &ini = impl_->ini;
    // Replacing keeps the line where it was with its comment; SimpleIni would give it the new
    // spelling of the key, where the private-profile service keeps the one in the file.
    std::string spelling = key;
    if (const CSimpleIniA::TKeyVal *keys = ini.GetSection(section.c_str())) {
        const auto existing = keys->find(CSimpleIniA::Entry(key.c_str()));
        if (existing != keys->end())
            spelling = existing->first.pItem;
    }
    ini.SetValue(section.c_str(), spelling.c_str(), value.c_str(), nullptr, true);
}

void IniFile::WriteInteger(const std::string &section, const std::string &key, int value)
{
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(const std::string &section, const std::string &key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

void IniFile::RemoveKey(const std::string &section, const std::string &key)
{
    impl_->ini.Delete(section.c_str(), key.c_str(), false);
}

bool IniFile::Save()
{
    if (!refusal_.empty() || path_.empty())
        return false;
    // No byte-order mark: other readers of the file would take it for part of the first line.
    const std::string text = impl_->Text();
    QSaveFile file(QString::fromStdString(path_));
    // A folder where no temporary file can be made may still hold a writable INI file.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()))
        return false;
    return file.commit();
}

} // namespace tessaryn::platform
