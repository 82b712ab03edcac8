// The combo box binding on a real COMBOBOX under Wine: value = position + minimum or a table's
// entry, refills that keep or clamp the value, SetMin, no selection leaving the field alone, and a
// drop list wide enough for its names.
#include "editor/controls/ComboCtrl.h"

#include "common/WndManager.h"
#include "tests/editor/controls/ComboListCut.h"
#include "tests/support/DialogHarness.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {
enum : WORD { kDialog = 320, kCombo = 1201 };

// Each table carries its own end mark, an empty text, because Set is given a pointer and no count.
// A table without it would be read past its last name.
const char* const kThree[] = {"一", "二", "三", ""};
const char* const kFive[] = {"一", "二", "三", "四", "五", ""};
const char* const kCut[] = {"一", "", "三", "四", ""};

// One combo over T at 1201.
template <typename T>
struct ComboPage {
    // The lambda keeps `this`, so a ComboPage must stay where it was built: a copy's page would
    // bind the combos of the original.
    explicit ComboPage(T initial) : m_Value(initial), m_Page(kDialog, &m_Manager, [this](DLG_CLASS& d) { d.AddCtrls(m_vCombos); })
    {
        // One default binding must exist before Param() or Combo() is called, since both take
        // element 0. Tests fill Param() before they make the OpenDialog, so the combo has its
        // names and field when the page opens.
        m_vCombos.Resize(1, CtrlBinding<CTRL_COMBO_CLASS<T>>());
    }
    typename CTRL_COMBO_CLASS<T>::Param& Param() { return m_vCombos.At(0).m_Param; }
    CTRL_COMBO_CLASS<T>& Combo() { return m_vCombos.At(0).m_Ctrl; }

    // The order of the members matters: m_Page comes last because it is given the address of
    // m_Manager and reaches m_vCombos through the lambda, and so it is also destroyed before them.
    T m_Value;
    cCheckedVector<CtrlBinding<CTRL_COMBO_CLASS<T>>> m_vCombos;
    cWndManager m_Manager;
    BindingTestPage m_Page;
};
}

TEST_CASE("the field is the chosen position plus the minimum")
{
    // In the first case value 3 with minimum 1 shows position 3 - 1 = 2, and picking position 0
    // stores 0 + 1 = 1. With minimum -1 the value -1 shows position 0, and picking position 2
    // stores 2 - 1 = 1.
    struct Case {
        const char* name;
        int minimum, value;
        int shown;     // selected position after the page opens
        int chosen;    // position the user picks
        int stored;
    } cases[] = {
        {"minimum 1: value 3 is the third item; the first stores 1", 1, 3, 2, 0, 1},
        {"minimum -1: the first item stands for -1", -1, -1, 0, 2, 1},
        {"minimum 0", 0, 1, 1, 2, 2},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        ComboPage<short> page(short(c.value));
        page.Param().Set(kCombo, &page.m_Value, kThree, c.minimum);
        OpenDialog open(page.m_Page);
        DialogDriver& d = open.Driver();
        CHECK(d.Items(kCombo) == std::vector<std::string>{"一", "二", "三"});
        CHECK(d.Selection(kCombo) == c.shown);
        d.Select(kCombo, c.chosen);
        CHECK(page.m_Value == c.value);  // only the store pass writes the field
        // GetCurData works from the live selection, so it already gives the new value while the
        // field still holds the old one.
        CHECK(page.Combo().GetCurData() == c.stored);
        d.Store();
        CHECK(page.m_Value == c.stored);
    }
}

TEST_CASE("a name table ends at its first empty text")
{
    // The empty text at index 1 ends the table here, so "三" and "四" behind it must not turn up as
    // items.
    ComboPage<int> page(0);
    page.Param().Set(kCombo, &page.m_Value, kCut, 0);
    OpenDialog open(page.m_Page);
    CHECK(open.Driver().Items(kCombo) == std::vector<std::string>{"一"});
}

TEST_CASE("with no item selected the store pass leaves the field alone")
{
    // Value 7 with minimum 5 opens on position 2. Position -1 then reads as -1 + 5 = 4, a number
    // that looks like a valid value, so the store pass has to test the selection itself and not
    // the number.
    ComboPage<int> page(7);
    page.Param().Set(kCombo, &page.m_Value, kThree, 5);
    OpenDialog open(page.m_Page);
    open.Driver().Select(kCombo, -1);
    CHECK(page.Combo().GetCurData() == 4);  // reads as minimum - 1
    open.Driver().Store();
    CHECK(page.m_Value == 7);
}

TEST_CASE("refilling keeps the chosen value, or clamps it into the new items")
{
    // The second case opens on position 5 - 1 = 4. Three items end at position 2, so the selection
    // is clamped there and stores 2 + 1 = 3. The third also starts at position 3 + 1 = 4 and is
    // clamped to 2, but stores 2 - 1 = 1.
    struct Case {
        const char* name;
        int minimum, value;
        bool shorter;
        int selected;
        int stored;
    } cases[] = {
        {"still present: kept", 1, 2, true, 1, 2},
        {"past the new last item: the new last item", 1, 5, true, 2, 3},
        {"minimum -1, past the end", -1, 3, true, 2, 1},
        {"more items: kept", 1, 3, false, 2, 3},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        ComboPage<char> page(char(c.value));
        page.Param().Set(kCombo, &page.m_Value, kFive, c.minimum);
        OpenDialog open(page.m_Page);
        if (!c.shorter) {
            // The list is first cut to three items so that the second call really makes it grow.
            // Value 3 sits at position 2, the last of the three, and so survives both refills.
            page.Combo().SetItemArray(kThree);
            page.Combo().SetItemArray(kFive);
        } else {
            page.Combo().SetItemArray(kThree);
        }
        CHECK(open.Driver().Selection(kCombo) == c.selected);
        open.Driver().Store();
        CHECK(page.m_Value == c.stored);
    }
}

TEST_CASE("a combo over a vector of names refills from the changed vector")
{
    cCheckedVector<std::string> names;
    names.push_back("000 なし");
    names.push_back("001 剣");
    names.push_back("002 盾");
    ComboPage<int> page(2);
    page.Param().SetList(kCombo, &page.m_Value, &names, 0);
    OpenDialog open(page.m_Page);
    DialogDriver& d = open.Driver();
    CHECK(d.Selection(kCombo) == 2);
    // The combo keeps a pointer to the vector, not a copy of its names: RefillItems takes no
    // argument and still finds the changed text. The vector therefore has to outlive the page.
    names.At(2) = "002 大盾";
    page.Combo().RefillItems();
    CHECK(d.Items(kCombo) == std::vector<std::string>{"000 なし", "001 剣", "002 大盾"});
    CHECK(d.Selection(kCombo) == 2);
    names.pop_back();
    // Two names are left, so position 2 no longer exists and the selection falls back to position
    // 1.
    page.Combo().SetItems(&names);
    CHECK(d.Selection(kCombo) == 1);
}

TEST_CASE("the drop list is as wide as its longest name needs, and as the combo while its names fit")
{
    // Wider than the combo's 100 units.
    const std::string longest = "012 ドラゴンのテーマの歌だよ、ドラゴンのテーマの歌";
    struct Case {
        const char* name;
        std::vector<std::string> names;
        bool widened;
    } cases[] = {
        {"short names", {"000 なし", "001 剣"}, false},
        {"a name wider than the combo", {"000 なし", longest, "013 短い"}, true},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        cCheckedVector<std::string> names;
        ComboPage<int> page(0);
        // The vector is still empty when the dialog opens and gets its names afterwards, so the
        // width is checked as RefillItems sets it.
        page.Param().SetList(kCombo, &page.m_Value, &names, 0);
        OpenDialog open(page.m_Page);
        for (const std::string& name : c.names)
            names.push_back(name);
        page.Combo().RefillItems();
        HWND combo = open.Driver().Item(kCombo);
        CHECK(CutComboItems(combo) == "");
        RECT rect = {};
        GetWindowRect(combo, &rect);
        // The dropped width is compared with the combo's own window width: short names must leave
        // it no wider, a long one must push it beyond.
        CHECK((SendMessageA(combo, CB_GETDROPPEDWIDTH, 0, 0) > rect.right - rect.left) == c.widened);
    }
}

TEST_CASE("SetMin raises a smaller field to the new minimum and refills the items")
{
    // Value 1 lies below the new minimum 3 and is raised to it, while 5 is kept. SetMin writes the
    // field at once, without a store pass, unlike a new selection.
    struct Case {
        int value, field;
    } cases[] = {{1, 3}, {5, 5}};
    for (const Case& c : cases) {
        CAPTURE(c.value);
        ComboPage<short> page(short(c.value));
        page.Param().Set(kCombo, &page.m_Value, kFive, 1);
        OpenDialog open(page.m_Page);
        page.Combo().SetMin(3);
        CHECK(page.m_Value == c.field);
        CHECK(page.Combo().m_nMin == 3);
        // The number of items does not depend on the minimum: the same five names now stand for 3
        // to 7 instead of 1 to 5.
        CHECK(open.Driver().Items(kCombo).size() == 5);
    }
}

TEST_CASE("with a conversion table each position stands for its entry")
{
    cCheckedVector<short> table;
    for (short v : {10, 20, 40})
        table.push_back(v);
    ComboPage<short> page(40);
    page.Param().SetConverted(kCombo, &page.m_Value, kThree, 0, &table);
    OpenDialog open(page.m_Page);
    DialogDriver& d = open.Driver();
    CTRL_COMBO_CLASS<short>& combo = page.Combo();
    // The field's 40 is found at index 2 of the table, so the third name is selected.
    CHECK(d.Selection(kCombo) == 2);
    CHECK(combo.DataToPos(20) == 1);
    // 30 lies between two entries but is not one itself. It gives no position rather than the
    // nearest one.
    CHECK(combo.DataToPos(30) == -1);
    CHECK(combo.PosToData(3) == -1);  // past the table: all bits set
    CHECK(combo.PosToData(-1) == -1);
    d.Select(kCombo, 0);
    d.Store();
    CHECK(page.m_Value == 10);

    // SetMin and Adjust refuse to work with a table.
    combo.SetMin(2);
    CHECK(combo.m_nMin == 0);
    CHECK(page.m_Value == 10);
    // The selection is taken away first, so that an Adjust that clamped it into the items would
    // show as a position other than -1.
    d.Select(kCombo, -1);
    combo.Adjust();
    CHECK(d.Selection(kCombo) == -1);
    CHECK(d.Items(kCombo).size() == 3);
}

TEST_CASE("RefillItems on a combo without items does nothing")
{
    ComboPage<int> page(0);
    // A null name table is allowed: the dialog opens with an empty combo, and the refill must
    // neither read through the pointer nor select anything.
    page.Param().Set(kCombo, &page.m_Value, nullptr, 0);
    OpenDialog open(page.m_Page);
    page.Combo().RefillItems();
    CHECK(open.Driver().Items(kCombo).empty());
    CHECK(open.Driver().Selection(kCombo) == -1);
}
