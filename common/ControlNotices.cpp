// The value notices of the standard controls.
#include "common/ControlNotices.h"

#include <cctype>

namespace {

// The Win32 values of the notices that can change a value, per class; a class is listed with
// all of its value notices (kNoCode ends a row).
constexpr unsigned kNoCode = 0xFFFF;
const struct {
    const char* m_lpszClass;
    unsigned m_nCodes[4];
} kEditNotices[] = {
    {"Edit", {0x0300, 0x0400, kNoCode}},  // EN_CHANGE, EN_UPDATE
    {"ComboBox", {1, 5, 6, kNoCode}},     // CBN_SELCHANGE, CBN_EDITCHANGE, CBN_EDITUPDATE
    {"ListBox", {1, kNoCode}},            // LBN_SELCHANGE
    {"Button", {0, kNoCode}},             // BN_CLICKED
};

bool SameClass(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

} // namespace

bool IsEditNotice(const char* controlClass, unsigned code)
{
    if (!controlClass)
        return true;
    for (const auto& row : kEditNotices) {
        if (!SameClass(controlClass, row.m_lpszClass))
            continue;
        for (unsigned listed : row.m_nCodes) {
            if (listed == kNoCode)
                return false;
            if (listed == code)
                return true;
        }
        return false;
    }
    return true;
}
