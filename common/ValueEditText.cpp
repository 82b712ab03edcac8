// The text side of a value edit.
#include "common/ValueEditText.h"

#include "common/EditText.h"

#include <cstdlib>
#include <type_traits>

namespace {
// The full-width characters a value edit takes from the IME, and what each stands for.
struct WideChar {
    const char* wide;
    char ascii;
};
// Each literal must be stored as two bytes, a lead and a trail, because AsciiOf compares exactly
// those two.
const WideChar kWideChars[] = {
    {"１", '1'}, {"２", '2'}, {"３", '3'}, {"４", '4'}, {"５", '5'}, {"６", '6'},
    {"７", '7'}, {"８", '8'}, {"９", '9'}, {"０", '0'}, {"－", '-'}, {"．", '.'},
};

char AsciiOf(char lead, char trail)
{
    for (const WideChar& w : kWideChars)
        if (w.wide[0] == lead && w.wide[1] == trail)
            return w.ascii;
    return 0;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}

bool IsValueEditChar(unsigned code)
{
    // The range 1 to 39 lets control codes such as backspace (8) through. It also admits space
    // (32) and a few signs, which CleanNumberText drops from the text.
    return code == '-' || code == '.' || (code >= '0' && code <= '9') || (code >= 1 && code <= 39);
}

std::string ImeResultToValueChars(const std::string& result)
{
    std::string chars;
    for (std::size_t i = 0; i < result.size(); ++i) {
        // Single bytes yield nothing; only pairs found in the table become characters.
        if (!IsDbcsPair(result.c_str() + i))
            continue;
        char ascii = AsciiOf(result[i], result[i + 1]);
        if (ascii)
            chars += ascii;
        // Steps over the trail byte, known or not, so that it is not taken for the start of
        // another pair.
        ++i;
    }
    return chars;
}

// Keeps digits, points and a '-' that comes before everything else kept: "a-5" becomes "-5" and
// "1-2" becomes "12". Several points may remain; the number parsers stop at the second.
void CleanNumberText(std::string& text)
{
    std::string kept;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (IsDbcsPair(text.c_str() + i)) {
            ++i;
            continue;
        }
        if (IsDigit(c) || c == '.' || (c == '-' && kept.empty()))
            kept += c;
    }
    text = kept;
}

template <typename T>
void cValueEditText<T>::SetRange(T minimum, T maximum)
{
    m_Min = minimum;
    m_Max = maximum;
}

template <typename T>
void cValueEditText<T>::SetStep(T step)
{
    m_Step = step;
    // The step alone sets how many decimals are shown and kept, so a new step changes the format
    // too.
    m_nDecimals = CountDecimals(step);
}

template <typename T>
T cValueEditText<T>::Clamp(T value) const
{
    if (value < m_Min)
        return m_Min;
    if (value > m_Max)
        return m_Max;
    return value;
}

template <typename T>
T cValueEditText<T>::StepFrom(T value, int delta) const
{
    if constexpr (std::is_floating_point_v<T>) {
        return Clamp(value + m_Step * delta);
    } else {
        // Summed in long long so that a narrow type cannot wrap: a short at 32760 with step 10 and
        // delta 1 gives 32770, which is then held to the maximum.
        long long sum = static_cast<long long>(value) + static_cast<long long>(m_Step) * delta;
        if (sum < static_cast<long long>(m_Min))
            return m_Min;
        if (sum > static_cast<long long>(m_Max))
            return m_Max;
        return static_cast<T>(sum);
    }
}

// Needs non-empty text. "12.7" gives 12, and 300 in an unsigned char gives 255. A lone "-" or a
// negative zero gives 0 but is remembered as pending, so that the user can go on to type "-5"; for
// "-5" itself, -5 and 5 differ and nothing is pending.
template <typename T>
T cValueEditText<T>::ParseWhole(const std::string& cleaned)
{
    long long n = std::strtoll(cleaned.c_str(), nullptr, 10);  // saturates; a '.' ends it
    m_strPending.clear();
    if (cleaned == "-")
        m_strPending = "-";
    else if (cleaned[0] == '-' && std::strtoll(cleaned.c_str() + 1, nullptr, 10) == n)
        m_strPending = "-" + std::to_string(n);  // a negative zero, shown as typed
    if (n > TypeMaxOf(m_nTypeCode)) {
        m_strPending.clear();
        return static_cast<T>(TypeMaxOf(m_nTypeCode));
    }
    if (n < TypeMinOf(m_nTypeCode)) {
        m_strPending.clear();
        return static_cast<T>(TypeMinOf(m_nTypeCode));
    }
    return static_cast<T>(n);
}

template <typename T>
T cValueEditText<T>::ParseDecimal(const std::string& cleaned)
{
    double v = std::strtod(cleaned.c_str(), nullptr);
    // Keeps the text as typed, so that "1." survives while its value is already 1.
    m_strPending = cleaned;
    // Keep only the step's decimals, as the text shows them.
    return static_cast<T>(std::strtod(FormatDecimals(v, m_nDecimals).c_str(), nullptr));
}

template <typename T>
T cValueEditText<T>::Parse(const std::string& text)
{
    std::string cleaned = text;
    CleanNumberText(cleaned);
    if (cleaned.empty()) {
        m_strPending.clear();
        // Tells a blank edit from a typed 0, though both may give the same number.
        m_bEmpty = 1;
        return EmptyValue();
    }
    m_bEmpty = 0;
    return m_bDecimal ? ParseDecimal(cleaned) : ParseWhole(cleaned);
}

template <typename T>
std::string cValueEditText<T>::Format(T value) const
{
    if (m_bDecimal)
        return FormatDecimals(static_cast<double>(value), m_nDecimals);
    return std::to_string(static_cast<long long>(value));
}

template <typename T>
bool cValueEditText<T>::Show(T value, int force, std::string& text) const
{
    T shown = Clamp(value);
    bool clamped = !(shown == value);
    // An emptied edit stays blank while the user types; SetValue clears the flag to fill it.
    if (m_bEmpty)
        return false;
    if (!m_bDecimal) {
        text = m_strPending.empty() ? Format(shown) : m_strPending;
        return true;
    }
    // Typed decimals are reformatted only on request or when out of range: with a maximum of 10,
    // "12" is replaced at once, while "1." stays.
    if (force || clamped) {
        text = Format(shown);
        return true;
    }
    if (m_strPending.empty())
        return false;
    text = m_strPending;
    return true;
}

// Code for the template exists only for the types listed here.
template class cValueEditText<char>;
template class cValueEditText<unsigned char>;
template class cValueEditText<short>;
template class cValueEditText<int>;
template class cValueEditText<double>;
