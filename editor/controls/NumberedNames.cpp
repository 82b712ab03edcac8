// Numbered name rows.
#include "editor/controls/NumberedNames.h"

#include "common/ValueFormat.h"

std::string NumberedNameRow(int number, const std::string& name)
{
    std::string digits;
    FormatIntZeroPad(digits, number, 3);
    return digits + " " + name;
}
