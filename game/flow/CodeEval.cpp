// The code language's evaluator: rewriting of parentheses and calls, tokens and operator passes.
#include "game/flow/CodeEval.h"

#include "base/ReportLog.h"
#include "game/platform/GlyphLayout.h"
#include "records/CodeKeywords.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

// Computes the value of a code text by shrinking it step by step. ParseCode guards the depth and
// hands over to ParseLevel, which replaces each group or call with its decimal result, recursing
// for the inner text; EvalExpression then splits the flat rest into tokens and reduces them
// operator by operator. One cCodeRun travels through all these calls and carries the host, the
// nesting depth and the error flag. Failures give 0, so only the flag tells them from a real 0.
// The messages here are indexed by CodeError and must keep its order.
const char* const CodeErrorTexts[CODE_ERROR_COUNT] = {
    "\")\"が見つかりません！",
    "関数 %s で\")\"が見つかりません！",
    "関数 %s の引数が不正です！",
    "オブジェクト \"%s.\" が認識できません！",
    "0除算が行われました！(%s)",
    "オブジェクトの設定エラー!",
    "変数の識別エラー（未定義？）",
    "ステータスの識別エラー（未定義？）",
    "演算子のエラー（未定義？）",
    CodeVarRangeText,
};

namespace {

const std::size_t kNoClose = std::string::npos;

int Fail(cCodeRun& run)
{
    // The 0 lets callers fail and return a value in one statement; the flag stays set for the rest
    // of the run.
    run.m_bError = true;
    return 0;
}

int FailWith(cCodeRun& run, int error, const std::string& argument = std::string())
{
    run.m_host.ErrorBox(CodeErrorText(error, argument));
    return Fail(run);
}

int RefuseLongText(cCodeRun& run, std::size_t length)
{
    ReportLogPrintf("code text of %u bytes, or nested too deep, refused", static_cast<unsigned>(length));
    return Fail(run);
}


// Position of the ")" that closes the "(" at open (depth counting); kNoClose when none.
std::size_t ClosingParen(const std::string& w, std::size_t open)
{
    // Counts only the parentheses opened after the first one. In "(1 + (2))" the inner pair raises
    // the depth to 1 and back to 0, so the last ")" is the one found.
    int depth = 0;
    for (std::size_t j = open + 1; j < w.size(); ++j) {
        if (w[j] == '(')
            ++depth;
        else if (w[j] == ')' && depth-- == 0)
            return j;
    }
    return kNoClose;
}

// The arguments of the call whose "(" is at open, each evaluated; end is set past its ")". False
// when the text ends first.
bool CallArguments(const std::string& w, std::size_t open, cCodeRun& run, std::vector<int>& args, std::size_t& end)
{
    std::string current;
    int depth = 0;
    for (std::size_t j = open + 1; j < w.size(); ++j) {
        const char c = w[j];
        // Only separators at depth 0 count, so in "rand(rand(1,6),9)" the inner call stays whole
        // as the first argument.
        if (depth == 0 && (c == ',' || c == ')')) {
            // Empty arguments are skipped, so "rand(1,,6)" still has two. One that fails is added
            // as 0 with the error flag set, and the scan goes on.
            if (!current.empty())
                args.push_back(ParseCode(current, run));
            current.clear();
            if (c == ')') {
                end = j + 1;
                return true;
            }
            continue;
        }
        if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        current += c;
    }
    return false;
}

// rand(a, b): the smaller bound plus the next random value modulo the width of the range. A
// range of every int has no width in 32 bits and is refused.
bool RandValue(const std::vector<int>& args, cCodeRun& run, int& value)
{
    if (args.size() != 2)
        return false;
    // The bounds may come in either order. In 64 bits the width cannot overflow, even for the
    // smallest and largest int.
    const int64_t low = args[0] < args[1] ? args[0] : args[1];
    const int64_t high = args[0] < args[1] ? args[1] : args[0];
    const int64_t width = high - low + 1;
    if (width > UINT32_MAX)
        return false;
    // For rand(6, 1) the low bound is 1 and the width 6, so a draw of 32767 gives 1 + 1 = 2. As
    // draws end at 32767, the result is at most 32767 above the low bound.
    value = static_cast<int>(low + run.m_host.NextRandom() % width);
    return true;
}

// Makes the token of the word a for the object; false when the evaluation fails.
bool MakeToken(const std::string& a, int object, cCodeRun& run, cCodeToken& token)
{
    token = cCodeToken();
    // Operators are recognised first because they need no object, so the presence test below does
    // not apply to them.
    token.m_nOperator = CodeKeywordIndex(CodeOperators, a.c_str());
    if (token.m_nOperator >= 0) {
        token.m_nKind = CODE_OPERATOR;
        return true;
    }
    // This also applies to plain numbers: any operand prefixed with an absent object ends the
    // evaluation.
    if (!run.m_host.ObjectPresent(object))
        return false;
    token.m_nObject = object;
    // The first letter alone marks a variable, so this test takes precedence over the property
    // names below.
    if (a[0] == CodeVarGroups[0][0] || a[0] == CodeVarGroups[1][0]) {
        token.m_nKind = CODE_VARIABLE;
        token.m_nVarGroup = a[0] == CodeVarGroups[0][0] ? 0 : 1;
        token.m_nVarIndex = CodeLeadingInt(a.c_str() + 1);
        // Checked before binding because the host uses the number directly as an index.
        if (token.m_nVarIndex < 0 || token.m_nVarIndex >= CodeVarCounts[token.m_nVarGroup]) {
            FailWith(run, CODE_ERR_VARIABLE_RANGE, a);
            return false;
        }
        return run.m_host.Bind(token);
    }
    token.m_nCharaProp = CodeKeywordIndex(CodeCharaProps, a.c_str());
    if (token.m_nCharaProp >= 0) {
        token.m_nKind = CODE_CHARA_PROP;
        return run.m_host.Bind(token);
    }
    token.m_nSysProp = CodeKeywordIndex(CodeSysProps, a.c_str());
    if (token.m_nSysProp >= 0) {
        token.m_nKind = CODE_SYS_PROP;
        return run.m_host.Bind(token);
    }
    // Whatever matched nothing above is read as a number, so an unknown word raises no error here.
    token.m_nValue = CodeLeadingInt(a.c_str());
    return true;
}

// Splits the flat text into tokens; false when the evaluation fails.
bool Tokenise(const std::string& text, cCodeRun& run, std::vector<cCodeToken>& tokens)
{
    std::string a;
    int object = CODE_OBJ_MY;
    bool completed = false;  // a token was completed since the start or the last "."
    // Runs one step past the end, where a NUL stands in for a space and completes the last word.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : '\0';
        if (c == '.') {
            const int named = CodeKeywordIndex(CodeObjects, a.c_str());
            // An object name applies to the next token only. An unknown name is an error at the
            // start or right after another "."; once a token has been completed it is dropped
            // without a message.
            if (named >= 0)
                object = named;
            else if (!completed) {
                FailWith(run, CODE_ERR_UNKNOWN_OBJECT, a);
                return false;
            }
            a.clear();
            completed = false;
            continue;
        }
        // Only spaces separate tokens, so an operator has to stand between spaces to be seen as
        // one.
        if (c != ' ' && c != '\0') {
            a += c;
            continue;
        }
        if (a.empty())
            continue;
        tokens.emplace_back();
        if (!MakeToken(a, object, run, tokens.back())) {
            // Sets the flag here because MakeToken can fail without setting it, as it does for a
            // missing target.
            Fail(run);
            return false;
        }
        a.clear();
        // Without this reset the prefix in "tg.hp = hp" would also apply to the second hp.
        object = CODE_OBJ_MY;
        completed = true;
    }
    return true;
}

// Every operator has an operand on each side (two operands in a row are allowed: the passes
// never join them).
bool OperatorsHaveOperands(const std::vector<cCodeToken>& tokens)
{
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].m_nKind != CODE_OPERATOR)
            continue;
        // EvalExpression reads the tokens on both sides of an operator without a bounds test and
        // relies on this. Reductions keep it true, since each one leaves a number in place of
        // three tokens.
        if (i == 0 || i + 1 == tokens.size() || tokens[i - 1].m_nKind == CODE_OPERATOR ||
            tokens[i + 1].m_nKind == CODE_OPERATOR)
            return false;
    }
    return true;
}

void Store(const cCodeToken& left, int v)
{
    // The number of bytes written must match the field, or neighbouring members would be
    // overwritten. The caller has already clamped the value to the token's range.
    if (left.m_nWidth == 1) {
        const int8_t b = static_cast<int8_t>(v);
        std::memcpy(left.m_pStorage, &b, 1);
    } else if (left.m_nWidth == 2) {
        const int16_t s = static_cast<int16_t>(v);
        std::memcpy(left.m_pStorage, &s, 2);
    } else {
        std::memcpy(left.m_pStorage, &v, 4);
    }
}

int Wrap(uint32_t v)
{
    return static_cast<int>(v);
}

// Applies the operator; false when the evaluation fails.
bool Apply(const cCodeToken& l, const cCodeToken& op, const cCodeToken& r, const std::string& text, cCodeRun& run,
    int& v)
{
    // Unsigned arithmetic wraps by definition, while signed overflow would be undefined.
    const uint32_t a = static_cast<uint32_t>(l.m_nValue), b = static_cast<uint32_t>(r.m_nValue);
    switch (op.m_nOperator) {
    case CODEOP_ADD: v = Wrap(a + b); return true;
    case CODEOP_SUB: v = Wrap(a - b); return true;
    case CODEOP_MUL: v = Wrap(a * b); return true;
    case CODEOP_DIV:
    case CODEOP_MOD:
        // The quotient of the smallest int by -1 has no int; the remainder is 0.
        if (r.m_nValue == 0 || (op.m_nOperator == CODEOP_DIV && l.m_nValue == INT_MIN && r.m_nValue == -1)) {
            FailWith(run, CODE_ERR_DIVISION, text);
            return false;
        }
        // Handled apart because the smallest int % -1 is undefined in C++. The negation cannot
        // overflow, as that quotient was refused above.
        if (r.m_nValue == -1)
            v = op.m_nOperator == CODEOP_DIV ? -l.m_nValue : 0;
        else
            v = op.m_nOperator == CODEOP_DIV ? l.m_nValue / r.m_nValue : l.m_nValue % r.m_nValue;
        return true;
    case CODEOP_ASSIGN:
        // Numbers and results of operations have no storage. In "hp = sp = 3" the left assignment
        // runs first and leaves a number, so the second one fails here.
        if (!l.m_pStorage) {
            FailWith(run, CODE_ERR_OBJECT_SETUP);
            return false;
        }
        v = r.m_nValue;
        // Clamping v itself makes the value of the assignment the one stored: 500 into a field
        // limited to 120 stores and yields 120. The host is told only after the store, because it
        // reads the field.
        ClampValue(v, l.m_nMin, l.m_nMax);
        Store(l, v);
        run.m_host.Assigned(l);
        return true;
    default:
        run.m_host.DebugErrorBox(CodeErrorText(CODE_ERR_OPERATOR));
        Fail(run);
        return false;
    }
}

// Position of the leftmost operator of the pass; the token count when there is none.
std::size_t NextOperator(const std::vector<cCodeToken>& tokens, int pass)
{
    // Taking the leftmost match makes operators of one pass group from the left: "100 / 5 / 2"
    // gives 20 / 2 = 10.
    for (std::size_t i = 0; i < tokens.size(); ++i)
        if (tokens[i].m_nKind == CODE_OPERATOR && CodeOperatorPrecedence[tokens[i].m_nOperator] == pass)
            return i;
    return tokens.size();
}

// One level of ParseCode: groups and calls rewritten by their values, then the flat rest.
int ParseLevel(const std::string& text, cCodeRun& run)
{
    std::string w = text;
    // s is the start of the current token and l the scan position; the text between them is the
    // possible function name before a "(".
    std::size_t s = 0, l = 0;
    while (l < w.size()) {
        if (w[l] == ' ') {
            s = ++l;
            continue;
        }
        if (w[l] != '(') {
            ++l;
            continue;
        }
        // Tested before anything inside is evaluated, so an unclosed text makes no assignment from
        // that group. It also lets the group branch add 1 to the position found.
        if (ClosingParen(w, l) == kNoClose)
            return FailWith(run, CODE_ERR_NO_CLOSE);
        int v = 0;
        std::size_t end = 0;
        if (l == s) {
            end = ClosingParen(w, l) + 1;
            // For "(2 + 3)" end is 7, so the substring starts at 1 and takes 7 - 0 - 2 = 5
            // characters, "2 + 3".
            v = ParseCode(w.substr(l + 1, end - l - 2), run);
        } else {
            const std::string name = w.substr(s, l - s);
            // After a word that is no function the "(" stays in the text, and the scan goes on
            // behind it.
            if (CodeKeywordIndex(CodeFuncNames, name.c_str()) < 0) {
                ++l;
                continue;
            }
            std::vector<int> args;
            if (!CallArguments(w, l, run, args, end))
                return FailWith(run, CODE_ERR_CALL_NO_CLOSE, name);
            if (!RandValue(args, run, v))
                return FailWith(run, CODE_ERR_BAD_ARGS, name);
        }
        // The result is spliced in as text: "(2 + 3) * 4" becomes "5 * 4". Characters directly
        // after the ")" join the number, so "(2)3" reads as 23.
        w = w.substr(0, s) + std::to_string(v) + w.substr(end);
        if (w.size() > kCodeTextMax)
            return RefuseLongText(run, w.size());
        // The scan returns to the start of the token, since the old position no longer fits the
        // changed text.
        l = s;
    }
    return EvalExpression(w, run);
}

}  // namespace

std::string BoundedCodeText(const std::string& text, std::size_t max)
{
    std::size_t end = 0;
    while (end < text.size()) {
        // A lead byte counts together with its trail byte. With max 3, two double-byte characters
        // are cut to the first one, and a lead byte at the very end is dropped.
        const std::size_t next = end + (IsSjisLead(static_cast<uint8_t>(text[end])) ? 2 : 1);
        if (next > max || next > text.size())
            break;
        end = next;
    }
    return text.substr(0, end);
}

std::string CodeErrorText(int error, const std::string& argument)
{
    // The index is not checked, so error must be a CodeError below CODE_ERROR_COUNT.
    std::string text = CodeErrorTexts[error];
    const std::size_t at = text.find("%s");
    // A plain replacement, not a format call, so a "%" inside the argument stays ordinary text.
    if (at != std::string::npos)
        text.replace(at, 2, BoundedCodeText(argument));
    return text;
}

int ClampValue(int& v, int low, int high)
{
    if (v < low)
        v = low;
    else if (v > high)
        v = high;
    return v;
}

int RunCodeText(const std::string& text, cCodeHost& host)
{
    cCodeRun run(host);
    const std::string code(text.c_str());
    // This tests the text as given; ParseLevel tests again after each replacement, because results
    // can make it longer.
    if (code.size() > kCodeTextMax)
        RefuseLongText(run, code.size());
    else
        ParseCode(code, run);
    return run.m_bError ? 0 : 1;
}

int ParseCode(const std::string& text, cCodeRun& run)
{
    // The test comes before the count is raised, so a refused call leaves the depth balanced.
    // ParseLevel reports errors by returning, so the decrement below is reached on failures too.
    if (run.m_nDepth >= kCodeDepthMax)
        return RefuseLongText(run, text.size());
    ++run.m_nDepth;
    const int v = ParseLevel(text, run);
    --run.m_nDepth;
    return v;
}


int EvalExpression(const std::string& text, cCodeRun& run)
{
    std::vector<cCodeToken> tokens;
    if (!Tokenise(text, run, tokens))
        return 0;
    if (!OperatorsHaveOperands(tokens))
        return FailWith(run, CODE_ERR_OPERATOR);
    // Without operators the last token is the result, so "1 2" gives 2 and an empty text gives 0.
    int last = tokens.empty() ? 0 : tokens.back().m_nValue;
    for (int pass = 0; pass < kCodePassCount; ++pass) {
        // Searches again from the start after each reduction, because erasing tokens shifts the
        // positions.
        for (std::size_t i = NextOperator(tokens, pass); i < tokens.size(); i = NextOperator(tokens, pass)) {
            int v = 0;
            if (!Apply(tokens[i - 1], tokens[i], tokens[i + 1], text, run, v))
                return 0;
            // Removes the operator and its right operand, then turns the left one into the result:
            // "8 / 2 / 2" becomes "4 / 2". The new token has no storage, so it cannot be assigned
            // to.
            tokens.erase(tokens.begin() + i, tokens.begin() + i + 2);
            tokens[i - 1] = cCodeToken(CODE_NUMBER, v, nullptr);
            last = v;
        }
    }
    return last;
}
