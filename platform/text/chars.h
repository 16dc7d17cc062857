#pragma once
// The run time's text functions on UTF-8 texts, counting characters, not bytes: the length,
// left, right and middle parts (positions from 1, as the run time counts), trimming, search
// and ASCII case conversion. A byte that is not well-formed UTF-8 counts as one character of
// its own and is kept (platform/text/utf8.h), so no input makes them fail or lose bytes.
//
// The parts and the trimmed texts are views into the argument; the overloads taking a
// temporary std::string are deleted so that a view cannot outlive its text.
//
// Trimming removes the ASCII space (U+0020) only, as the run time does: tabs and the
// full-width blank U+3000 stay. Case conversion changes A-Z and a-z only; full-width letters
// stay as they are.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::text {

// Number of characters.
int64_t len(std::string_view s);

// The first n characters (all when n is larger); error 5 when n < 0.
std::string_view left(std::string_view s, int64_t n);
// The last n characters (all when n is larger); error 5 when n < 0.
std::string_view right(std::string_view s, int64_t n);
// From character `start` (1 = the first) to the end; empty when start is past the end;
// error 5 when start < 1.
std::string_view mid(std::string_view s, int64_t start);
// At most `length` characters from `start`; error 5 when start < 1 or length < 0.
std::string_view mid(std::string_view s, int64_t start, int64_t length);

inline std::string_view ltrim(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    return s.substr(i);
}
inline std::string_view rtrim(std::string_view s) {
    size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ')
        --n;
    return s.substr(0, n);
}
inline std::string_view trim(std::string_view s) {
    return rtrim(ltrim(s));
}

// Position (in characters, from 1) of the first occurrence of `find` in `s` at or after
// character `start`; 0 when there is none or `s` is empty. An empty `find` is found at
// `start` when start <= len(s) + 1. Characters compare by code: case-sensitive. Error 5
// when start < 1.
int64_t instr(std::string_view s, std::string_view find, int64_t start = 1);

std::string ucase(std::string_view s);
std::string lcase(std::string_view s);

// A view must not outlive its text: no parts of temporary strings.
template <class T>
concept TemporaryString = std::same_as<T, std::string>;
template <TemporaryString T>
std::string_view left(T&&, int64_t) = delete;
template <TemporaryString T>
std::string_view right(T&&, int64_t) = delete;
template <TemporaryString T>
std::string_view mid(T&&, int64_t) = delete;
template <TemporaryString T>
std::string_view mid(T&&, int64_t, int64_t) = delete;
template <TemporaryString T>
std::string_view ltrim(T&&) = delete;
template <TemporaryString T>
std::string_view rtrim(T&&) = delete;
template <TemporaryString T>
std::string_view trim(T&&) = delete;

}  // namespace platform::text
