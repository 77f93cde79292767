#include "exchange/memo_text.h"

#include <cstddef>

namespace tessaryn::exchange {

namespace {
constexpr std::size_t kHeaderLength = 14;
} // namespace

std::string MemoPlainText(const std::string &memo)
{
    const std::size_t tableLength = memo.size() >= 3 ? static_cast<unsigned char>(memo[2]) : 0;
    if (memo.size() < kHeaderLength + tableLength)
        return {};
    const std::string body = memo.substr(kHeaderLength, memo.size() - tableLength - kHeaderLength);
    // As the memo window reads it: a NUL ends a line, and a last line without a NUL is a line
    // too, so a trailing NUL adds no empty line.
    std::string text;
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (body[i] == '\0') {
            if (i + 1 < body.size())
                text += '\n';
        } else {
            text += body[i];
        }
    }
    return text;
}

std::string MemoFromPlainText(const std::string &text)
{
    std::string memo(kHeaderLength, '\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        memo += text[i] == '\n' ? '\0' : text[i];
    }
    return memo;
}

} // namespace tessaryn::exchange
