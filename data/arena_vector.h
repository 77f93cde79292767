#pragma once
// A 16-byte array of plain values that either owns its elements on the heap or borrows them
// from a loaded diary's image. The reader hands every record views into that one image, so a
// loaded record costs no allocation of its own and freeing a diary is a couple of frees.
//
// A borrowed array stays valid as long as the loaded diary that holds its elements; the store keeps
// the two together. Copying always makes an owned array, so a copy taken out of the store
// (the editor's working record, a test's fixture) never outlives what it points at; moving
// keeps the borrow, so the store's own vector can grow. Changing a borrowed array first
// copies it into an owned one.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace tessaryn {

template <typename T>
class ArenaVector {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    using value_type = T;
    using size_type = std::size_t;
    using iterator = T *;
    using const_iterator = const T *;
    using const_reverse_iterator = std::reverse_iterator<const T *>;

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    ArenaVector() = default;
    ArenaVector(std::initializer_list<T> values) { assign(values.begin(), values.end()); }
    ArenaVector(std::size_t n, T value) { assign(n, value); }
    template <typename It, typename = std::enable_if_t<!std::is_integral_v<It>>>
    ArenaVector(It first, It last)
    {
        assign(first, last);
    }
    // Text only: from anything that reads as a string view.
    template <typename S, typename U = T,
              typename = std::enable_if_t<std::is_same_v<U, char> && std::is_convertible_v<const S &, std::string_view>>>
    explicit ArenaVector(const S &text)
    {
        const std::string_view view(text);
        assign(view.begin(), view.end());
    }

    // A view of n elements that another owner keeps alive.
    static ArenaVector Borrow(const T *data, std::size_t n)
    {
        ArenaVector v;
        v.data_ = const_cast<T *>(data);
        v.size_ = static_cast<std::uint32_t>(n);
        return v;
    }
    // A view of the same elements as `other`, owned or borrowed, without copying them.
    static ArenaVector BorrowFrom(const ArenaVector &other) { return Borrow(other.data_, other.size_); }

    ArenaVector(const ArenaVector &other) { assign(other.begin(), other.end()); }
    ArenaVector(ArenaVector &&other) noexcept
        : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
          capacity_(std::exchange(other.capacity_, 0))
    {
    }
    ArenaVector &operator=(const ArenaVector &other)
    {
        if (this != &other)
            assign(other.begin(), other.end());
        return *this;
    }
    ArenaVector &operator=(ArenaVector &&other) noexcept
    {
        if (this != &other) {
            Release();
            data_ = std::exchange(other.data_, nullptr);
            size_ = std::exchange(other.size_, 0);
            capacity_ = std::exchange(other.capacity_, 0);
        }
        return *this;
    }
    ArenaVector &operator=(const std::vector<T> &values)
    {
        assign(values.begin(), values.end());
        return *this;
    }
    ArenaVector &operator=(std::initializer_list<T> values)
    {
        assign(values.begin(), values.end());
        return *this;
    }
    template <typename S, typename U = T,
              typename = std::enable_if_t<std::is_same_v<U, char> && std::is_convertible_v<const S &, std::string_view>>>
    ArenaVector &operator=(const S &text)
    {
        const std::string_view view(text);
        assign(view.begin(), view.end());
        return *this;
    }
    ~ArenaVector() { Release(); }

    // True when the elements are the array's own (or there are none).
    bool owns() const { return capacity_ != 0 || size_ == 0; }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const T *data() const { return data_; }
    const T *begin() const { return data_; }
    const T *end() const { return data_ + size_; }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
    const T &operator[](std::size_t i) const { return data_[i]; }
    const T &front() const { return data_[0]; }
    const T &back() const { return data_[size_ - 1]; }

    // Writable access makes the array its own first.
    T *data() { return Own(); }
    T *begin() { return Own(); }
    T *end() { return Own() + size_; }
    T &operator[](std::size_t i) { return Own()[i]; }

    void clear()
    {
        if (owns())
            size_ = 0;
        else
            *this = ArenaVector();
    }
    void resize(std::size_t n, T value = T())
    {
        if (n > capacity_ || !owns())
            Reallocate(std::max<std::size_t>(n, Grown()));
        std::fill(data_ + std::min<std::size_t>(size_, n), data_ + n, value);
        size_ = static_cast<std::uint32_t>(n);
    }
    void push_back(T value)
    {
        if (size_ == capacity_ || !owns())
            Reallocate(std::max<std::size_t>(size_ + 1, Grown()));
        data_[size_++] = value;
    }
    ArenaVector &operator+=(T value)
    {
        push_back(value);
        return *this;
    }
    // Removes [first, last), which point into this owned array.
    T *erase(T *first, T *last)
    {
        T *end = data_ + size_;
        std::copy(last, end, first);
        size_ = static_cast<std::uint32_t>(size_ - (last - first));
        return first;
    }
    template <typename It, typename = std::enable_if_t<!std::is_integral_v<It>>>
    void assign(It first, It last)
    {
        const auto n = static_cast<std::size_t>(std::distance(first, last));
        ArenaVector fresh;
        if (n != 0) {
            fresh.data_ = new T[n];
            fresh.capacity_ = static_cast<std::uint32_t>(n);
            std::copy(first, last, fresh.data_);
            fresh.size_ = static_cast<std::uint32_t>(n);
        }
        *this = std::move(fresh);
    }
    void assign(std::size_t n, T value)
    {
        clear();
        resize(n, value);
    }

    std::vector<T> vec() const { return std::vector<T>(begin(), end()); }

    friend bool operator==(const ArenaVector &a, const ArenaVector &b)
    {
        return a.size_ == b.size_ && std::equal(a.begin(), a.end(), b.begin());
    }
    friend bool operator==(const ArenaVector &a, const std::vector<T> &b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }

    // Text only.
    template <typename U = T, typename = std::enable_if_t<std::is_same_v<U, char>>>
    operator std::string_view() const
    {
        return std::string_view(data_, size_);
    }
    template <typename U = T, typename = std::enable_if_t<std::is_same_v<U, char>>>
    std::string str() const
    {
        return std::string(data_, size_);
    }
    template <typename U = T, typename = std::enable_if_t<std::is_same_v<U, char>>>
    std::string substr(std::size_t pos, std::size_t n = npos) const
    {
        return std::string(std::string_view(*this).substr(pos, n));
    }

private:
    std::size_t Grown() const { return capacity_ == 0 ? std::max<std::size_t>(size_, 4) : 2 * capacity_; }
    T *Own()
    {
        if (!owns())
            Reallocate(size_);
        return data_;
    }
    void Reallocate(std::size_t capacity)
    {
        T *fresh = new T[capacity];
        if (size_ != 0)
            std::memcpy(fresh, data_, size_ * sizeof(T));
        Release();
        data_ = fresh;
        capacity_ = static_cast<std::uint32_t>(capacity);
    }
    void Release()
    {
        if (capacity_ != 0)
            delete[] data_;
        capacity_ = 0;
    }

    T *data_ = nullptr;
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = 0; // 0: borrowed (or empty)
};

// The diary's texts: Windows-1252 bytes.
using ArenaText = ArenaVector<char>;

inline bool operator==(const ArenaText &a, std::string_view b) { return std::string_view(a) == b; }
inline bool operator==(const ArenaText &a, const std::string &b) { return std::string_view(a) == std::string_view(b); }
inline bool operator==(const ArenaText &a, const char *b) { return std::string_view(a) == std::string_view(b); }
inline std::ostream &operator<<(std::ostream &out, const ArenaText &text) { return out << std::string_view(text); }

} // namespace tessaryn
