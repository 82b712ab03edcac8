// Safe lookup into the name tables: a code read from a file may lie outside its table.
#pragma once

#include <cstddef>

// Shown for a stored code that no entry of its table describes.
extern const char* const kUnknownName;

// Name tables are arrays of Shift-JIS texts indexed by the stored code. Most end with one empty
// string that marks the end for list fillers and is no entry; that position, like any code outside
// the array, gives kUnknownName.
template <std::size_t N>
const char* NameAt(const char* const (&table)[N], int code)
{
    if (code < 0 || static_cast<std::size_t>(code) >= N)
        return kUnknownName;
    if (static_cast<std::size_t>(code) == N - 1 && table[code][0] == '\0')
        return kUnknownName;
    return table[code];
}

// Number of entries before the end marker.
template <std::size_t N>
constexpr int NameCount(const char* const (&table)[N])
{
    return table[N - 1][0] == '\0' ? static_cast<int>(N) - 1 : static_cast<int>(N);
}

// Entry tables (entries with a `name` member) end with an entry whose name is empty; a code
// outside them gives `fallback`, whose name is kUnknownName.
template <typename Entry, std::size_t N>
const Entry& EntryAt(const Entry (&table)[N], int code, const Entry& fallback)
{
    if (code < 0 || static_cast<std::size_t>(code) >= N - 1)
        return fallback;
    return table[code];
}
