#pragma once
// A byte string of at most N bytes held inside its record: the rule bytes of a repeat (5) and
// an alarm's sound (8). The rule test reads them for every record on every day, so they sit
// beside the record's other fields instead of behind a pointer. Bytes beyond N are dropped:
// the file never holds more.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>

namespace tessaryn {

template <std::size_t N>
class InlineBytes {
    static_assert(N < 256);

public:
    InlineBytes() = default;
    InlineBytes(std::initializer_list<char> bytes) { assign(std::string_view(bytes.begin(), bytes.size())); }
    template <typename S, typename = std::enable_if_t<std::is_convertible_v<const S &, std::string_view>>>
    explicit InlineBytes(const S &bytes)
    {
        assign(std::string_view(bytes));
    }
    InlineBytes &operator=(std::initializer_list<char> bytes)
    {
        assign(std::string_view(bytes.begin(), bytes.size()));
        return *this;
    }
    template <typename S, typename = std::enable_if_t<std::is_convertible_v<const S &, std::string_view>>>
    InlineBytes &operator=(const S &bytes)
    {
        assign(std::string_view(bytes));
        return *this;
    }

    void assign(std::string_view bytes)
    {
        size_ = static_cast<std::uint8_t>(std::min(bytes.size(), N));
        std::copy_n(bytes.begin(), size_, bytes_);
    }
    void assign(std::size_t n, char fill)
    {
        clear();
        resize(n, fill);
    }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const char *data() const { return bytes_; }
    char *data() { return bytes_; }
    const char *begin() const { return bytes_; }
    const char *end() const { return bytes_ + size_; }
    char *begin() { return bytes_; }
    char *end() { return bytes_ + size_; }
    const char &operator[](std::size_t i) const { return bytes_[i]; }
    char &operator[](std::size_t i) { return bytes_[i]; }
    void clear() { size_ = 0; }
    void resize(std::size_t n, char fill = '\0')
    {
        n = std::min(n, N);
        std::fill(bytes_ + std::min<std::size_t>(size_, n), bytes_ + n, fill);
        size_ = static_cast<std::uint8_t>(n);
    }
    void push_back(char c)
    {
        if (size_ < N)
            bytes_[size_++] = c;
    }
    InlineBytes &operator+=(char c)
    {
        push_back(c);
        return *this;
    }

    operator std::string_view() const { return std::string_view(bytes_, size_); }
    std::string str() const { return std::string(bytes_, size_); }

    friend bool operator==(const InlineBytes &a, const InlineBytes &b) { return std::string_view(a) == std::string_view(b); }
    friend bool operator==(const InlineBytes &a, std::string_view b) { return std::string_view(a) == b; }
    friend bool operator==(const InlineBytes &a, const std::string &b) { return std::string_view(a) == std::string_view(b); }
    friend bool operator==(const InlineBytes &a, const char *b) { return std::string_view(a) == std::string_view(b); }
    friend std::ostream &operator<<(std::ostream &out, const InlineBytes &bytes) { return out << std::string_view(bytes); }

private:
    char bytes_[N] = {};
    std::uint8_t size_ = 0;
};

} // namespace tessaryn
