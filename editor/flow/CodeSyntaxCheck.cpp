// The editor's check of a code line: parentheses and rand calls resolved by rewriting the text,
// then tokens evaluated pass by pass without game state.
#include "editor/flow/CodeSyntaxCheck.h"

#include "records/CodeKeywords.h"

#include <climits>
#include <cstdio>
#include <vector>

namespace {
// Stands in the rewritten text for a group or call whose value the check does not know. A byte
// no one types, read back as a value of its own.
const char kUnknownMark[] = "\x01";

const int64_t kVarMin = -999999;
const int64_t kVarMax = 999999;
const int64_t kPropMin = 0;
const int64_t kPropMax = INT_MAX;

enum TokenKind { TOKEN_NUMBER = 0, TOKEN_VARIABLE, TOKEN_CHARA_PROP, TOKEN_SYS_PROP, TOKEN_OPERATOR };

struct cCodeToken {
    int m_nKind = TOKEN_NUMBER;
    CodeCheckValue m_value;
    int m_nOperator = -1;
    int64_t m_nMin = kVarMin;
    int64_t m_nMax = kVarMax;
    std::string m_strText;
};

bool IsStorage(const cCodeToken& token)
{
    return token.m_nKind == TOKEN_VARIABLE || token.m_nKind == TOKEN_CHARA_PROP || token.m_nKind == TOKEN_SYS_PROP;
}

CodeCheckValue Refuse(CodeCheckContext& context, const std::string& message)
{
    context.m_bProblem = true;
    if (context.m_report)
        context.m_report(message);
    return CodeCheckValue();
}

CodeCheckValue RefuseConstant(CodeCheckContext& context, const std::string& token)
{
    return Refuse(context, "定数 \"" + token + "\" が認識できません！");
}

std::string ValueText(const CodeCheckValue& value)
{
    return value.m_bKnown ? std::to_string(value.m_nValue) : std::string(kUnknownMark);
}

bool InIntRange(int64_t value)
{
    return value >= INT_MIN && value <= INT_MAX;
}

// A decimal integer with an optional sign, no other byte; false otherwise or beyond 32 bits.
bool ParseNumber(const std::string& text, int64_t& value)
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
    value = text[0] == '-' ? -magnitude : magnitude;
    return InIntRange(value);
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
    if (text == kUnknownMark) {
        token.m_value.m_bKnown = false;
        return true;
    }
    token.m_value.m_bKnown = false;
    if (text[0] == CodeVarGroups[0][0] || text[0] == CodeVarGroups[1][0]) {
        token.m_nKind = TOKEN_VARIABLE;
        return true;
    }
    if (CodeKeywordIndex(CodeCharaProps, text.c_str()) >= 0 || CodeKeywordIndex(CodeSysProps, text.c_str()) >= 0) {
        token.m_nKind = CodeKeywordIndex(CodeCharaProps, text.c_str()) >= 0 ? TOKEN_CHARA_PROP : TOKEN_SYS_PROP;
        token.m_nMin = kPropMin;
        token.m_nMax = kPropMax;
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

int64_t Clamp(int64_t value, int64_t low, int64_t high)
{
    return value < low ? low : value > high ? high : value;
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
    bool divides = op.m_nOperator == CODEOP_DIV || op.m_nOperator == CODEOP_MOD;
    if (divides && y.m_bKnown && y.m_nValue == 0) {
        Refuse(context, "0除算が行われました！(" + text + ")");
        return false;
    }
    CodeCheckValue v;
    v.m_bKnown = y.m_bKnown && (op.m_nOperator == CODEOP_ASSIGN || x.m_bKnown);
    if (v.m_bKnown) {
        switch (op.m_nOperator) {
        case CODEOP_ASSIGN: v.m_nValue = Clamp(y.m_nValue, a.m_nMin, a.m_nMax); break;
        case CODEOP_ADD: v.m_nValue = x.m_nValue + y.m_nValue; break;
        case CODEOP_SUB: v.m_nValue = x.m_nValue - y.m_nValue; break;
        case CODEOP_MUL: v.m_nValue = x.m_nValue * y.m_nValue; break;
        case CODEOP_DIV: v.m_nValue = x.m_nValue / y.m_nValue; break;
        default: v.m_nValue = x.m_nValue % y.m_nValue; break;
        }
        if (!InIntRange(v.m_nValue)) {
            RefuseConstant(context, std::to_string(v.m_nValue));
            return false;
        }
    }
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
    const int64_t width = a.m_nValue > b.m_nValue ? a.m_nValue - b.m_nValue : b.m_nValue - a.m_nValue;
    return a.m_bKnown && b.m_bKnown && width >= UINT32_MAX;
}

// The value of rand's range nearest to 0.
CodeCheckValue RandStandIn(const CodeCheckValue& a, const CodeCheckValue& b)
{
    CodeCheckValue v;
    v.m_bKnown = a.m_bKnown && b.m_bKnown;
    if (!v.m_bKnown)
        return v;
    int64_t low = a.m_nValue < b.m_nValue ? a.m_nValue : b.m_nValue;
    int64_t high = a.m_nValue < b.m_nValue ? b.m_nValue : a.m_nValue;
    v.m_nValue = low > 0 ? low : high < 0 ? high : 0;
    return v;
}
}

int CodeSyntaxCheck(const std::string& text, CodeCheckContext& context)
{
    context.m_bProblem = false;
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
        s = s.substr(0, wordStart) + ValueText(v) + s.substr(close + 1);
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
