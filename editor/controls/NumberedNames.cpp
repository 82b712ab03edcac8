// Numbered name rows.
#include "editor/controls/NumberedNames.h"

#include "common/ValueFormat.h"

std::string NumberedNameRow(int number, const std::string& name)
{
    return NumberedNameRow(number, 3, name);
}

// Number 7 with digits 2 and name "Slash" gives "07 Slash"; 123 keeps its three digits.
std::string NumberedNameRow(int number, int digits, const std::string& name)
{
    std::string text;
    FormatIntZeroPad(text, number, digits);
    return text + " " + name;
}
