// The appearance conditions of the stage's blocks, characters and items, and the evaluator of
// condition lists that the flows' basic conditions share.
#pragma once

#include <cstdint>

class cCharaBase;
class cEdBlock;
class cEdCond;

// One condition for the subject (whose variables and statuses it tests); an unknown kind or
// operator is false.
int EvalCondition(const cEdCond& condition, cCharaBase& subject);

// Mode 0: every condition holds (an empty list holds); mode 1: at least one holds (an empty list
// does not); any other mode is false. Stops at the first condition that decides.
template <class Conditions>
int EvalConditionList(const Conditions& conditions, int mode, cCharaBase& subject)
{
    if (mode != 0 && mode != 1)
        return 0;
    const bool any = mode == 1;
    for (const cEdCond& condition : conditions)
        if ((EvalCondition(condition, subject) != 0) == any)
            return any ? 1 : 0;
    return any ? 0 : 1;
}

// The appearance test of a list: an empty list holds; a set latch holds when the option asks for
// it; a list that holds sets the latch (whatever the option). Never clears the latch.
template <class Conditions>
int CheckLatchedConditions(const Conditions& conditions, int mode, int latchOption, uint8_t& latch,
                           cCharaBase& subject)
{
    if (conditions.empty())
        return 1;
    if (latchOption && latch)
        return 1;
    if (!EvalConditionList(conditions, mode, subject))
        return 0;
    latch = 1;
    return 1;
}

// Whether the block's appearance conditions hold now, for the hero, with the block cell's own
// latch. Stage thread only.
int CheckAppearConditions(cEdBlock& block);
