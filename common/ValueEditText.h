// The text side of a value edit, without a window: which characters it takes, how its text
// reads as a number of type T within the type's limits, and what it shows for a value.
#pragma once

#include "common/ValueFormat.h"

#include <string>

// A typed character the value edit lets through: a digit, '-', '.', or a code from 1 to 39
// (Backspace, Tab, Enter, Escape, the Ctrl+letter codes, the blank and '!' to the apostrophe).
bool IsValueEditChar(unsigned code);

// The ASCII characters that stand for the full-width digits, minus and full stop of an IME
// result ("１" gives '1', "－" '-', "．" '.'); every other character of the result is dropped.
std::string ImeResultToValueChars(const std::string& result);

// Keeps the digits, a '-' in the first place and every '.'; removes every other character and
// every double-byte character.
void CleanNumberText(std::string& text);

// The range, step and typing state of one value edit over T (char, unsigned char, short, int or
// double). The text is what the user sees; the number is read from it and shown into it.
template <typename T>
class cValueEditText {
public:
    void SetRange(T minimum, T maximum);
    // Also sets the decimals shown: those of the step.
    void SetStep(T step);

    // Reads the text as a number: empty text gives the minimum when it is above 0, else 0, and
    // sets the empty flag; a whole-number text is clamped to the limits of T (not to the range)
    // and a lone '-' or a negative zero stays pending as typed; a decimal text is rounded to the
    // step's decimals and stays pending as cleaned.
    T Parse(const std::string& text);
    // What the control shows for v (clamped to the range): nothing while the text is empty;
    // whole numbers always (the pending text when there is one); decimals when forced or
    // clamped, else the pending text when there is one. False when the text stays as it is.
    bool Show(T value, int force, std::string& text) const;

    T Clamp(T value) const;
    // The value an emptied edit stands for.
    T EmptyValue() const { return m_Min > T(0) ? m_Min : T(0); }
    // value + step × delta, in a type wide enough for the sum, clamped to the range.
    T StepFrom(T value, int delta) const;

    T m_Min = T(0);
    T m_Max = T(0);
    T m_Step = T(0);
    int m_nTypeCode = ValueTypeCode<T>();
    int m_bDecimal = IsDecimalTypeCode(ValueTypeCode<T>());
    int m_nDecimals = 0;
    int m_bEmpty = 0;          // the last parse found no text
    std::string m_strPending;  // shown instead of the formatted number while typing

private:
    T ParseWhole(const std::string& cleaned);
    T ParseDecimal(const std::string& cleaned);
    std::string Format(T value) const;
};

extern template class cValueEditText<char>;
extern template class cValueEditText<unsigned char>;
extern template class cValueEditText<short>;
extern template class cValueEditText<int>;
extern template class cValueEditText<double>;
