// The focus notices of the standard controls.
#include "common/ControlNotices.h"

#include <cctype>

namespace {

// The Win32 values, one row per class and code.
const struct {
    const char* m_lpszClass;
    unsigned m_nCode;
} kFocusNotices[] = {
    {"Edit", 0x0100},     // EN_SETFOCUS
    {"Edit", 0x0200},     // EN_KILLFOCUS
    {"ListBox", 4},       // LBN_SETFOCUS
    {"ListBox", 5},       // LBN_KILLFOCUS
    {"ComboBox", 3},      // CBN_SETFOCUS
    {"ComboBox", 4},      // CBN_KILLFOCUS
    {"ComboBox", 7},      // CBN_DROPDOWN
    {"ComboBox", 8},      // CBN_CLOSEUP
    {"Button", 6},        // BN_SETFOCUS
    {"Button", 7},        // BN_KILLFOCUS
};

bool SameClass(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

} // namespace

bool IsFocusNotice(const char* controlClass, unsigned code)
{
    if (!controlClass)
        return false;
    for (const auto& notice : kFocusNotices)
        if (notice.m_nCode == code && SameClass(controlClass, notice.m_lpszClass))
            return true;
    return false;
}
