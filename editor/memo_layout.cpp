#include "editor/memo_layout.h"

#include <algorithm>
#include <cstddef>

namespace tessaryn::editor {

namespace {

constexpr std::size_t kHeaderLength = 14;
constexpr std::size_t kEntryLength = 6;

std::vector<std::string> SplitLines(const std::string &body)
{
    // A NUL ends a line; what follows the last NUL is a line of its own when it is not empty,
    // so an empty body has no lines and a body ending in NUL no empty last line.
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (body[i] != '\0')
            line += body[i];
        if (body[i] == '\0' || i + 1 == body.size()) {
            lines.push_back(line);
            line.clear();
        }
    }
    return lines;
}

MemoRun RunFor(const std::string &table, std::size_t entry, int start)
{
    MemoRun run;
    run.Start = start;
    if (entry + 1 < table.size())
        run.Length = static_cast<unsigned char>(table[entry]) | static_cast<unsigned char>(table[entry + 1]) << 8;
    else
        run.Length = 0xFFFF;
    const std::size_t codeStart = std::min(entry + 2, table.size());
    const std::string code = table.substr(codeStart, 4);
    run.Bold = code == "BTBB";
    run.Italic = code == "BTII";
    run.Underline = code == "BTUU";
    return run;
}

} // namespace

MemoLayout ParseMemo(const std::string &memo)
{
    const std::size_t length = memo.size();
    const std::size_t n = length >= 3 ? static_cast<unsigned char>(memo[2]) : 0;
    const std::size_t tableLength = std::min(n, length);
    const std::string table = memo.substr(length - tableLength);
    const std::size_t bodyEnd = length - tableLength;
    const std::string body = bodyEnd > kHeaderLength ? memo.substr(kHeaderLength, bodyEnd - kHeaderLength) : "";

    MemoLayout layout;
    layout.Lines = SplitLines(body);
    // The first run starts at 1, not 0: the first character of the text is never emphasised.
    int position = 1;
    std::size_t entry = 0;
    do {
        const MemoRun run = RunFor(table, entry, position);
        layout.Runs.push_back(run);
        position += run.Length;
        entry += kEntryLength;
    } while (entry < table.size());
    return layout;
}

} // namespace tessaryn::editor
