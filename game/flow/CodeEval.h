// The evaluator of the code language (command kind 36): parentheses and rand calls resolved by
// rewriting the text, the flat rest split into tokens and evaluated operator pass by operator pass.
// Portable: every value, storage, random draw and message goes through the cCodeHost seam.
#pragma once

#include <string>

// Work texts, after the rewriting of parentheses and calls, hold at most this many bytes; a
// longer text is refused (error flag, a report-log line, no message box).
constexpr std::size_t kCodeTextMax = 5119;
// Parentheses and calls nest at most this deep (a stored code line of 100 bytes nests at most 50);
// deeper nesting is refused like a long text, so that the recursion keeps to the thread's stack.
constexpr int kCodeDepthMax = 200;
// A text embedded in a message is cut to this many bytes at a character boundary.
constexpr std::size_t kCodeMessageArgMax = 200;

// The error texts; those with %s take a name or a text (bounded) as their argument.
enum CodeError {
    CODE_ERR_NO_CLOSE = 0,      // "(" without its ")"                           error box
    CODE_ERR_CALL_NO_CLOSE,     // a call's arguments reach the end (the name)   error box
    CODE_ERR_BAD_ARGS,          // rand without exactly two arguments (the name) error box
    CODE_ERR_UNKNOWN_OBJECT,    // a name before "." that is no object           error box
    CODE_ERR_DIVISION,          // "/" or "%" by 0 (the text evaluated)          error box
    CODE_ERR_OBJECT_SETUP,      // no character for the object, nowhere to store error box
    CODE_ERR_VARIABLE,          // a variable group outside the table            debug box
    CODE_ERR_STATUS,            // a property index outside the tables           debug box
    CODE_ERR_OPERATOR,          // an operator without an operand on each side   error box
    CODE_ERR_VARIABLE_RANGE,    // a variable number outside its group (the word) error box
    CODE_ERROR_COUNT
};
extern const char* const CodeErrorTexts[CODE_ERROR_COUNT];
// The error text with its argument put in place of %s (bounded).
std::string CodeErrorText(int error, const std::string& argument = std::string());

enum CodeTokenKind { CODE_NUMBER = 0, CODE_VARIABLE, CODE_CHARA_PROP, CODE_SYS_PROP, CODE_OPERATOR };
// Index of CodeObjects.
enum CodeObject { CODE_OBJ_MY = 0, CODE_OBJ_TG, CODE_OBJ_PL, CODE_OBJ_SYS };

// One token of a flat text. The value is read when the token is made; storage is the field that
// an assignment writes (width 1, 2 or 4 bytes, clamped to [min, max]); numbers and the results of
// operations have none.
struct cCodeToken {
    cCodeToken() = default;
    cCodeToken(int kind, int value, void* storage) : m_nKind(kind), m_nValue(value), m_pStorage(storage) {}

    int m_nKind = CODE_NUMBER;
    int m_nValue = 0;
    void* m_pStorage = nullptr;
    int m_nWidth = 4;
    int m_nOperator = -1;
    int m_nMin = -999999, m_nMax = 999999;
    int m_nCharaProp = -1;          // index of CodeCharaProps
    int m_nSysProp = -1;            // index of CodeSysProps
    int m_nVarGroup = -1;           // index of CodeVarGroups
    int m_nVarIndex = 0;
    int m_nObject = CODE_OBJ_MY;    // whose property it is
};

// What the evaluator needs of a running game. Called on the thread that runs the code.
class cCodeHost {
public:
    virtual ~cCodeHost() = default;
    // False when the object names no character ("tg" of a character without a target): the
    // evaluation then fails without a message.
    virtual bool ObjectPresent(int object) = 0;
    // Gives a variable, character property or system value token (kind, object and indexes set)
    // its value, storage, width and range. False after reporting an index outside its table.
    virtual bool Bind(cCodeToken& token) = 0;
    // Runs after "=" stored into the left token's storage: what changing that field entails.
    virtual void Assigned(const cCodeToken& left) = 0;
    // The next value, 0..32767, of the game's random generator.
    virtual int NextRandom() = 0;
    // The error box (caption "エラー") and the debug error box (only while the error capture is on).
    virtual void ErrorBox(const std::string& text) = 0;
    virtual void DebugErrorBox(const std::string& text) = 0;
};

// One run of a code text: its host and the error flag that every failure sets.
struct cCodeRun {
    explicit cCodeRun(cCodeHost& host) : m_host(host) {}
    cCodeHost& m_host;
    bool m_bError = false;
    int m_nDepth = 0;           // ParseCode calls under way
};

// Runs the text (cut at its first NUL byte): 1 when it ran without failure, else 0. Assignments
// made before a failure stay made.
int RunCodeText(const std::string& text, cCodeHost& host);
// Resolves parentheses and calls at the start of a token, then evaluates the flat rest. A failure
// shows its message, sets the error flag and gives 0; an enclosing text goes on with that 0.
int ParseCode(const std::string& text, cCodeRun& run);
// Evaluates a text without parentheses. Sums, differences and products wrap in 32 bits; an
// operator without an operand on each side, an assignment to something without storage and a
// quotient of the smallest int by -1 are failures with an error box, never a trap.
int EvalExpression(const std::string& text, cCodeRun& run);
// v := low when v < low, else high when v > high; gives v.
int ClampValue(int& v, int low, int high);
// The text cut to at most max bytes without splitting a double-byte character.
std::string BoundedCodeText(const std::string& text, std::size_t max = kCodeMessageArgMax);
