// The keyboard hook's decisions: what is posted for each key, Ctrl state and IME state.
#include "common/HookKeys.h"

#include <doctest/doctest.h>

namespace {
using Posts = std::vector<HookPost>;
const Posts kNone;
const Posts kDown = {HookPost::KeyDown};
const Posts kUp = {HookPost::KeyUp};
const Posts kHook = {HookPost::HookKeyDown};
}

TEST_CASE("posts for each key, dialog kind, Ctrl and IME state")
{
    struct Case {
        const char* name;
        unsigned key;
        bool keyUp, modal, ctrlBefore;
        int ime;
        Posts expected;
        bool ctrlAfter;
        bool imeAsked;
    } cases[] = {
        {"Down arrow", kVkDown, false, true, false, kImeIdle, kHook, false, true},
        {"Down arrow in a modeless dialog with Ctrl", kVkDown, false, false, true, kImeIdle, kHook, true, true},
        {"F8 is a navigation key", kVkF8, false, true, false, kImeIdle, kHook, false, true},
        {"F9 is not", kVkF8 + 1, false, true, false, kImeIdle, kDown, false, true},
        {"Down arrow while composing", kVkDown, false, true, false, kImeComposing, kDown, false, true},
        {"Down arrow while composing, modeless with Ctrl", kVkDown, false, false, true, kImeComposing, kNone, true, true},
        {"no input context counts as no composition", kVkSpace, false, true, false, kImeNoContext, kHook, false, true},
        {"Tab posts nothing and asks nothing", kVkTab, false, true, false, kImeComposing, kNone, false, false},
        {"Enter", kVkReturn, false, true, false, kImeIdle, kDown, false, true},
        {"Enter while composing", kVkReturn, false, true, false, kImeComposing, kNone, false, true},
        {"A in a modal dialog", 'A', false, true, false, kImeIdle, kDown, false, true},
        {"C in a modeless dialog with Ctrl held", 'C', false, false, true, kImeIdle, kNone, true, true},
        {"C in a modal dialog with Ctrl held", 'C', false, true, true, kImeIdle, kDown, true, true},
        {"Ctrl down in a modeless dialog is posted, then sets the flag", kVkControl, false, false, false, kImeIdle, kDown, true, true},
        {"a repeated Ctrl down in a modeless dialog is not", kVkControl, false, false, true, kImeIdle, kNone, true, true},
        {"Ctrl up clears the flag before deciding", kVkControl, true, false, true, kImeIdle, kUp, false, false},
        {"key up in a modeless dialog with Ctrl held", 'C', true, false, true, kImeIdle, kNone, true, false},
        {"key up in a modal dialog", 'C', true, true, true, kImeIdle, kUp, true, false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        bool ctrl = c.ctrlBefore;
        int asked = 0;
        Posts posts = DecideHookPosts(c.key, c.keyUp, c.modal, ctrl, [&] {
            ++asked;
            return c.ime;
        });
        CHECK(posts == c.expected);
        CHECK(ctrl == c.ctrlAfter);
        CHECK(asked == (c.imeAsked ? 1 : 0));
    }
}
