// The editor's check of a code line: parentheses and rand calls resolved by rewriting the text,
// then tokens evaluated pass by pass without game state.
#include "editor/flow/CodeSyntaxCheck.h"

#include "records/CodeKeywords.h"

#include <climits>
#include <vector>

namespace {
// A group or call whose value the check does not know stands in the rewritten text as these two
// bytes around the number of its text in CodeCheckContext::m_vUnknownTexts: bytes no one types,
// read back as a value of its own and put back into the user's words in every message.
const char kUnknownOpen = '\x01';
const char kUnknownClose = '\x02';

enum TokenKind { TOKEN_NUMBER = 0, TOKEN_VARIABLE, TOKEN_CHARA_PROP, TOKEN_SYS_PROP, TOKEN_OPERATOR };

struct cCodeToken {
    int m_nKind = TOKEN_NUMBER;
    CodeCheckValue m_value;
    int m_nOperator = -1;
    CodeRange m_range = CodeVarRange;
    std::string m_strText;
};

bool IsStorage(const cCodeToken& token)
{
    return token.m_nKind == TOKEN_VARIABLE || token.m_nKind == TOKEN_CHARA_PROP || token.m_nKind == TOKEN_SYS_PROP;
}

// The number of the unknown value that text stands for; -1 when it stands for none.
int UnknownNumber(const std::string& text, const CodeCheckContext& context)
{
    if (text.size() < 3 || text.front() != kUnknownOpen || text.back() != kUnknownClose)
        return -1;
    int number = 0;
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9' || number > 99999)
            return -1;
        number = number * 10 + (text[i] - '0');
    }
    return number < static_cast<int>(context.m_vUnknownTexts.size()) ? number : -1;
}

// The text with every stand-in of an unknown value put back as the user wrote it.
std::string InUserWords(const std::string& text, const CodeCheckContext& context)
{
    std::string words;
    size_t at = 0;
    while (at < text.size()) {
        const size_t close = text[at] == kUnknownOpen ? text.find(kUnknownClose, at) : std::string::npos;
        const int number = close == std::string::npos ? -1 : UnknownNumber(text.substr(at, close - at + 1), context);
        if (number < 0) {
            words += text[at++];
            continue;
        }
        words += context.m_vUnknownTexts[number];
        at = close + 1;
    }
    return words;
}

CodeCheckValue Refuse(CodeCheckContext& context, const std::string& message)
{
    context.m_bProblem = true;
    if (context.m_report)
        context.m_report(InUserWords(message, context));
    return CodeCheckValue();
}

CodeCheckValue RefuseConstant(CodeCheckContext& context, const std::string& token)
{
    return Refuse(context, "定数 \"" + token + "\" が認識できません！");
}

CodeCheckValue RefuseDivision(CodeCheckContext& context, const std::string& text)
{
    return Refuse(context, "0除算が行われました！(" + text + ")");
}

CodeCheckValue RefuseVariable(CodeCheckContext& context, const std::string& word)
{
    std::string message = CodeVarRangeText;
    message.replace(message.find("%s"), 2, word);
    return Refuse(context, message);
}

// The text standing in the rewritten text for a value: its number when known, else a stand-in
// for the words it was written as.
std::string ValueText(const CodeCheckValue& value, const std::string& words, CodeCheckContext& context)
{
    if (value.m_bKnown)
        return std::to_string(value.m_nValue);
    context.m_vUnknownTexts.push_back(words);
    return kUnknownOpen + std::to_string(context.m_vUnknownTexts.size() - 1) + kUnknownClose;
}

// A decimal integer with an optional sign, no other byte; false otherwise or beyond 32 bits.
bool ParseNumber(const std::string& text, int32_t& value)
{
    size_t i = (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (i == text.size())
        return false;
    int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > int64_t(INT_MAX) + 1)
            return false;
    }
    const int64_t signedValue = text[0] == '-' ? -magnitude : magnitude;
    if (signedValue > INT_MAX)
        return false;
    value = static_cast<int32_t>(signedValue);
    return true;
}

// A variable word: its group by the first letter, its number read as the game reads it.
bool MakeVariable(const std::string& text, cCodeToken& token, CodeCheckContext& context)
{
    token.m_nKind = TOKEN_VARIABLE;
    const int group = text[0] == CodeVarGroups[0][0] ? 0 : 1;
    const int number = CodeLeadingInt(text.c_str() + 1);
    if (number >= 0 && number < CodeVarCounts[group])
        return true;
    RefuseVariable(context, text);
    return false;
}

// Classifies one completed token; false after reporting a token that is nothing known.
bool MakeToken(const std::string& text, cCodeToken& token, CodeCheckContext& context)
{
    token.m_strText = text;
    token.m_nOperator = CodeKeywordIndex(CodeOperators, text.c_str());
    if (token.m_nOperator >= 0) {
        token.m_nKind = TOKEN_OPERATOR;
        return true;
    }
    token.m_value.m_bKnown = false;
    if (UnknownNumber(text, context) >= 0)
        return true;
    if (text[0] == CodeVarGroups[0][0] || text[0] == CodeVarGroups[1][0])
        return MakeVariable(text, token, context);
    const int charaProp = CodeKeywordIndex(CodeCharaProps, text.c_str());
    if (charaProp >= 0) {
        token.m_nKind = TOKEN_CHARA_PROP;
        token.m_range = CodeCharaPropRanges[charaProp];
        return true;
    }
    const int sysProp = CodeKeywordIndex(CodeSysProps, text.c_str());
    if (sysProp >= 0) {
        token.m_nKind = TOKEN_SYS_PROP;
        token.m_range = CodeSysPropRanges[sysProp];
        return true;
    }
    token.m_value.m_bKnown = true;
    if (ParseNumber(text, token.m_value.m_nValue))
        return true;
    RefuseConstant(context, text);
    return false;
}

// Splits the flat text into tokens; false after a report.
bool Tokenise(const std::string& text, std::vector<cCodeToken>& tokens, CodeCheckContext& context)
{
    std::string pending;
    for (size_t i = 0; i <= text.size(); ++i) {
        char c = i < text.size() ? text[i] : ' ';
        if (c == '.') {
            if (CodeKeywordIndex(CodeObjects, pending.c_str()) < 0) {
                Refuse(context, "オブジェクト \"" + pending + ".\" が認識できません！");
                return false;
            }
            pending.clear();
            continue;
        }
        if (c != ' ') {
            pending += c;
            continue;
        }
        if (pending.empty())
            continue;
        tokens.emplace_back();
        if (!MakeToken(pending, tokens.back(), context))
            return false;
        pending.clear();
    }
    return true;
}

// Every operator needs an operand on each side; false after reporting the first that has none.
bool OperatorsHaveOperands(const std::vector<cCodeToken>& tokens, CodeCheckContext& context)
{
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].m_nKind != TOKEN_OPERATOR)
            continue;
        if (i == 0 || i + 1 == tokens.size() || tokens[i - 1].m_nKind == TOKEN_OPERATOR) {
            RefuseConstant(context, tokens[i].m_strText);
            return false;
        }
    }
    return true;
}

// What the game stores by "=" into a token of this range: the value clamped; unknown above the
// minimum where the range ends at the character's maximum. The lives are judged as finite ones,
// the stricter reading: infinite lives would stay 999999 whatever is assigned.
CodeCheckValue Assigned(const CodeRange& range, int32_t value)
{
    CodeCheckValue v;
    v.m_nValue = value < range.m_nMin ? range.m_nMin : value > range.m_nMax ? range.m_nMax : value;
    v.m_bKnown = range.m_nRule != CODE_RANGE_CHARA_MAX || value <= range.m_nMin;
    return v;
}

// The game's arithmetic on two known values: sums, differences and products wrap in 32 bits;
// the divisor is neither 0 nor -1 under the smallest int here.
int32_t Arithmetic(int op, int32_t x, int32_t y)
{
    const uint32_t a = static_cast<uint32_t>(x), b = static_cast<uint32_t>(y);
    switch (op) {
    case CODEOP_ADD: return static_cast<int32_t>(a + b);
    case CODEOP_SUB: return static_cast<int32_t>(a - b);
    case CODEOP_MUL: return static_cast<int32_t>(a * b);
    case CODEOP_DIV: return y == -1 ? static_cast<int32_t>(0u - a) : x / y;
    default: return y == -1 ? 0 : x % y;
    }
}

// Applies one operator to its operands; false after a report.
bool Apply(const cCodeToken& a, const cCodeToken& op, const cCodeToken& b, const std::string& text,
    cCodeToken& result, CodeCheckContext& context)
{
    const CodeCheckValue& x = a.m_value;
    const CodeCheckValue& y = b.m_value;
    if (op.m_nOperator == CODEOP_ASSIGN && !IsStorage(a)) {
        RefuseConstant(context, a.m_strText);
        return false;
    }
    const bool divides = op.m_nOperator == CODEOP_DIV || op.m_nOperator == CODEOP_MOD;
    const bool noQuotient = op.m_nOperator == CODEOP_DIV && x.m_bKnown && x.m_nValue == INT_MIN && y.m_nValue == -1;
    if (divides && y.m_bKnown && (y.m_nValue == 0 || noQuotient)) {
        RefuseDivision(context, text);
        return false;
    }
    CodeCheckValue v;
    if (op.m_nOperator == CODEOP_ASSIGN)
        v = y.m_bKnown ? Assigned(a.m_range, y.m_nValue) : y;
    else if (x.m_bKnown && y.m_bKnown)
        v.m_nValue = Arithmetic(op.m_nOperator, x.m_nValue, y.m_nValue);
    else
        v.m_bKnown = false;
    result = cCodeToken();
    result.m_value = v;
    result.m_strText = v.m_bKnown ? std::to_string(v.m_nValue) : a.m_strText + " " + op.m_strText + " " + b.m_strText;
    return true;
}

// Position of the ")" that closes the "(" at open; npos when the text ends first.
size_t ClosingParen(const std::string& s, size_t open)
{
    int depth = 0;
    for (size_t j = open + 1; j < s.size(); ++j) {
        if (s[j] == '(')
            ++depth;
        else if (s[j] == ')' && depth-- == 0)
            return j;
    }
    return std::string::npos;
}

// The arguments of a call whose "(" is at open and whose ")" is at close, each resolved.
std::vector<CodeCheckValue> CallArguments(const std::string& s, size_t open, size_t close, CodeCheckContext& context)
{
    std::vector<CodeCheckValue> args;
    std::string current;
    int depth = 0;
    for (size_t j = open + 1; j <= close; ++j) {
        char c = s[j];
        if (depth == 0 && (c == ',' || c == ')')) {
            if (!current.empty())
                args.push_back(ResolveCodeCalls(current, context));
            current.clear();
            continue;
        }
        if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        current += c;
    }
    return args;
}

// Position of the leftmost operator of the pass; the token count when there is none.
size_t NextOperator(const std::vector<cCodeToken>& tokens, int pass)
{
    for (size_t i = 0; i < tokens.size(); ++i)
        if (tokens[i].m_nKind == TOKEN_OPERATOR && CodeOperatorPrecedence[tokens[i].m_nOperator] == pass)
            return i;
    return tokens.size();
}

// A range of every int has no width in 32 bits: the game refuses it, and so does the check.
bool SpansEveryInt(const CodeCheckValue& a, const CodeCheckValue& b)
{
    const int64_t width = a.m_nValue > b.m_nValue ? int64_t(a.m_nValue) - b.m_nValue : int64_t(b.m_nValue) - a.m_nValue;
    return a.m_bKnown && b.m_bKnown && width >= UINT32_MAX;
}

// The value of rand's range nearest to 0.
CodeCheckValue RandStandIn(const CodeCheckValue& a, const CodeCheckValue& b)
{
    CodeCheckValue v;
    v.m_bKnown = a.m_bKnown && b.m_bKnown;
    if (!v.m_bKnown)
        return v;
    const int32_t low = a.m_nValue < b.m_nValue ? a.m_nValue : b.m_nValue;
    const int32_t high = a.m_nValue < b.m_nValue ? b.m_nValue : a.m_nValue;
    v.m_nValue = low > 0 ? low : high < 0 ? high : 0;
    return v;
}
}

int CodeSyntaxCheck(const std::string& text, CodeCheckContext& context)
{
    context.m_bProblem = false;
    context.m_vUnknownTexts.clear();
    ResolveCodeCalls(text, context);
    return context.m_bProblem ? 0 : 1;
}

CodeCheckValue ResolveCodeCalls(const std::string& text, CodeCheckContext& context)
{
    std::string s = text;
    size_t wordStart = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == ' ') {
            wordStart = i + 1;
            continue;
        }
        if (s[i] != '(')
            continue;
        size_t close = ClosingParen(s, i);
        if (close == std::string::npos)
            return Refuse(context, "\")\"が見つかりません！");
        CodeCheckValue v;
        if (i != wordStart) {
            std::string name = s.substr(wordStart, s.find('(', wordStart) - wordStart);
            if (CodeKeywordIndex(CodeFuncNames, name.c_str()) < 0)
                continue;
            std::vector<CodeCheckValue> args = CallArguments(s, i, close, context);
            if (args.size() != 2 || SpansEveryInt(args[0], args[1]))
                return Refuse(context, "関数 " + name + " の引数が不正です！");
            v = RandStandIn(args[0], args[1]);
        } else {
            v = ResolveCodeCalls(s.substr(i + 1, close - i - 1), context);
        }
        const std::string words = s.substr(wordStart, close + 1 - wordStart);
        s = s.substr(0, wordStart) + ValueText(v, words, context) + s.substr(close + 1);
        i = wordStart - 1;  // rescans from the word start (wraps to 0 and back when it is 0)
    }
    return EvalCodeFlat(s, context);
}

CodeCheckValue EvalCodeFlat(const std::string& text, CodeCheckContext& context)
{
    std::vector<cCodeToken> tokens;
    if (!Tokenise(text, tokens, context) || !OperatorsHaveOperands(tokens, context))
        return CodeCheckValue();
    CodeCheckValue last = tokens.empty() ? CodeCheckValue() : tokens.back().m_value;
    for (int pass = 0; pass < kCodePassCount; ++pass) {
        for (size_t i = NextOperator(tokens, pass); i < tokens.size(); i = NextOperator(tokens, pass)) {
            cCodeToken result;
            if (!Apply(tokens[i - 1], tokens[i], tokens[i + 1], text, result, context))
                return CodeCheckValue();
            tokens.erase(tokens.begin() + i, tokens.begin() + i + 2);
            tokens[i - 1] = result;
            last = result.m_value;
        }
    }
    return last;
}
