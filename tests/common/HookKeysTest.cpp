// The keyboard hook's decisions: what is posted for each key, Ctrl, Alt and IME state.
#include "common/HookKeys.h"

#include <doctest/doctest.h>

#include <string>

namespace {
using Posts = std::vector<HookPost>;
// The expected posts for one key. They are compared as whole vectors, so a doubled post fails a
// row just as a missing or wrong one does.
const Posts kNone;
const Posts kDown = {HookPost::KeyDown};
const Posts kUp = {HookPost::KeyUp};
const Posts kHook = {HookPost::HookKeyDown};
// Key data of a key pressed and of a key let go (previous state down, transition up), each alone or
// typed with Alt held.
constexpr unsigned kPress = 0, kRelease = kKeyDataUp | 1u << 30;
// Alt reaches the decision as a bit of the key data and not as an argument of its own, so the Alt
// rows need nothing but these two values.
constexpr unsigned kAltPress = kPress | kKeyDataAltHeld, kAltRelease = kRelease | kKeyDataAltHeld;
constexpr unsigned kVkAlt = 0x12;
}

TEST_CASE("posts for each key, dialog kind, Ctrl, Alt and IME state")
{
    // A row holds the inputs of one call, then what must come out of it. ctrlBefore and ctrlAfter
    // are the same flag on either side of the call: "Ctrl up" goes in as true and comes out as
    // false, while 'C' leaves it as it was.
    struct Case {
        const char* name;
        unsigned key, keyData;
        bool modal, ctrlBefore;
        int ime;
        Posts expected;
        bool ctrlAfter;
        // Whether the IME state may be looked up for this key. It is false for Tab, for the
        // key-ups and for the keys with Alt held, whose outcome does not depend on a composition.
        bool imeAsked;
    } cases[] = {
        {"Down arrow", kVkDown, kPress, true, false, kImeIdle, kHook, false, true},
        {"Down arrow in a modeless dialog with Ctrl", kVkDown, kPress, false, true, kImeIdle, kHook, true, true},
        {"F8 is a navigation key", kVkF8, kPress, true, false, kImeIdle, kHook, false, true},
        {"F9 is not", kVkF8 + 1, kPress, true, false, kImeIdle, kDown, false, true},
        {"Down arrow while composing", kVkDown, kPress, true, false, kImeComposing, kDown, false, true},
        {"Down arrow while composing, modeless with Ctrl", kVkDown, kPress, false, true, kImeComposing, kNone, true, true},
        {"no input context counts as no composition", kVkSpace, kPress, true, false, kImeNoContext, kHook, false, true},
        {"Tab posts nothing and asks nothing", kVkTab, kPress, true, false, kImeComposing, kNone, false, false},
        {"Enter", kVkReturn, kPress, true, false, kImeIdle, kDown, false, true},
        {"Enter while composing", kVkReturn, kPress, true, false, kImeComposing, kNone, false, true},
        {"A in a modal dialog", 'A', kPress, true, false, kImeIdle, kDown, false, true},
        {"C in a modeless dialog with Ctrl held", 'C', kPress, false, true, kImeIdle, kNone, true, true},
        {"C in a modal dialog with Ctrl held", 'C', kPress, true, true, kImeIdle, kDown, true, true},
        {"Ctrl down in a modeless dialog is posted, then sets the flag", kVkControl, kPress, false, false, kImeIdle, kDown, true, true},
        {"a repeated Ctrl down in a modeless dialog is not", kVkControl, kPress, false, true, kImeIdle, kNone, true, true},
        {"Ctrl up clears the flag before deciding", kVkControl, kRelease, false, true, kImeIdle, kUp, false, false},
        {"key up in a modeless dialog with Ctrl held", 'C', kRelease, false, true, kImeIdle, kNone, true, false},
        {"key up in a modal dialog", 'C', kRelease, true, true, kImeIdle, kUp, true, false},
        // Alt+letter opens the menu bar: a copy of the letter would choose in the open menu again.
        {"Alt+F in a modal dialog", 'F', kAltPress, true, false, kImeIdle, kNone, false, false},
        {"Alt+E in a modeless window", 'E', kAltPress, false, false, kImeIdle, kNone, false, false},
        {"F let go with Alt held", 'F', kAltRelease, true, false, kImeIdle, kNone, false, false},
        {"the Alt key itself", kVkAlt, kAltPress, true, false, kImeIdle, kNone, false, false},
        {"Alt+Enter", kVkReturn, kAltPress, true, false, kImeIdle, kNone, false, false},
        {"Alt+Down", kVkDown, kAltPress, true, false, kImeIdle, kNone, false, false},
        {"Ctrl down with Alt held posts nothing, but sets the flag", kVkControl, kAltPress, false, false, kImeIdle, kNone, true, false},
        {"Ctrl up with Alt held posts nothing, but clears the flag", kVkControl, kAltRelease, true, true, kImeIdle, kNone, false, false},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        // DecideHookPosts takes the flag by reference and may rewrite it, so each row works on its
        // own copy and hands nothing on to the next.
        bool ctrl = c.ctrlBefore;
        int asked = 0;
        // The IME state is given as a callback, so the test can count the lookups. For "Enter
        // while composing" it is called once, returns kImeComposing, and no post may follow.
        Posts posts = DecideHookPosts(c.key, c.keyData, c.modal, ctrl, [&] {
            ++asked;
            return c.ime;
        });
        CHECK(posts == c.expected);
        CHECK(ctrl == c.ctrlAfter);
        // This fails on a needless lookup and also on a second lookup for the same key.
        CHECK(asked == (c.imeAsked ? 1 : 0));
    }
}
