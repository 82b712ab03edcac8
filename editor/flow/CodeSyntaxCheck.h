// The editor's check of a code line (command kind 36): resolves parentheses and rand calls,
// splits the flat rest into tokens and evaluates it without any game state, reporting each
// problem it finds. No window calls: the messages go to the reporter the caller gives.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Receives every message of the check, formatted, in the order they are found. The program
// shows each in an error box (caption "エラー").
using CodeCheckReporter = std::function<void(const std::string& message)>;

// The state of one check: the reporter, the problem flag that every message sets, and the texts
// of the groups and calls whose values the check does not know, as the user wrote them (a message
// quotes them in place of the value).
struct CodeCheckContext {
    CodeCheckReporter m_report;
    bool m_bProblem = false;
    std::vector<std::string> m_vUnknownTexts;
};

// A value of the check. Variables and properties have no value here (m_bKnown 0): arithmetic
// with them is not computed, and dividing by them is never reported. Known values follow the
// game: sums, differences and products wrap in 32 bits, and an assignment gives the value clamped
// to the range the game clamps it to (records/CodeKeywords.h); above 0, hp and sp are unknown, as
// their range ends at the character's maximum.
struct CodeCheckValue {
    int32_t m_nValue = 0;
    bool m_bKnown = true;
};

// 1 when the text has no problem; every problem found has been reported.
int CodeSyntaxCheck(const std::string& text, CodeCheckContext& context);

// Value of a text: groups "(…)" and calls at the start of a word are replaced by their values,
// then the flat rest is evaluated. A problem in a nested text reports and gives 0 to the enclosing
// text, which goes on, so one check can report several problems.
// rand(a, b) draws nothing: it stands for the value of its range nearest to 0, so a range holding
// 0 is a possible zero divisor, the same every time.
CodeCheckValue ResolveCodeCalls(const std::string& text, CodeCheckContext& context);

// Value of a text without parentheses or calls: blank-separated tokens, operators applied in the
// passes of CodeOperatorPrecedence, leftmost first. An operator without an operand on each side,
// and an assignment to anything but a variable or property, are refused with the "定数" message
// naming the offending token; a variable number outside its group (CodeVarCounts) with the
// game's message for it, and the quotient of the smallest int by -1 as the game refuses it.
CodeCheckValue EvalCodeFlat(const std::string& text, CodeCheckContext& context);
