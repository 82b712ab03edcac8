// The system settings sheet's six dialogs under Wine on the fixture project: every bound control
// of each page with its kind and range, the number of bindings of each page, and page 3's rows.
#include "tests/editor/app/SystemSheetFixture.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

// Every binding's control has the kind of its binding, and a value edit's up-down the range.
template <typename C>
void CheckKind(DialogDriver& d, cCheckedVector<CtrlBinding<C>>& bindings, const char* kind)
{
    // An empty vector passes here without a single check, so the test also compares each page's
    // number of bindings.
    for (CtrlBinding<C>& b : bindings) {
        CAPTURE(b.m_Param.m_wId);
        HWND item = d.Item(b.m_Param.m_wId);
        REQUIRE(item);
        CHECK(ClassOf(item) == kind);
    }
}
// T comes from the vector passed in, so the same code serves m_vValues and m_vByteValues, and the
// int casts below compare both kinds of limit as numbers.
template <typename T>
void CheckValues(DialogDriver& d, cCheckedVector<CtrlBinding<CTRL_EDITVAL_CLASS<T>>>& bindings)
{
    CheckKind(d, bindings, "Edit");
    for (auto& b : bindings) {
        CAPTURE(b.m_Param.m_wId);
        HWND spin = d.Item(b.m_Param.m_wSpinId);
        REQUIRE(spin);
        int low = -1, high = -1;
        SendMessageA(spin, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
        CHECK(low == int(b.m_Param.m_Min));
        CHECK(high == int(b.m_Param.m_Max));
    }
}

// Adds up the eight vectors that the test also goes through kind by kind. A new kind of binding
// needs a place here, in the id list and among the kind checks.
std::size_t Bindings(cSettingsPage& p)
{
    return p.m_vValues.size() + p.m_vByteValues.size() + p.m_vEdits.size() + p.m_vChecks.size() +
           p.m_vByteChecks.size() + p.m_vCombos.size() + p.m_vPictures.size() + p.m_vButtons.size();
}

} // namespace

TEST_CASE("the six dialogs have every bound control with its kind and range, and each page its number of bindings")
{
    SystemSheetFixture f;
    // One entry per page in page order, so adding or removing a bound control means changing its
    // page's number. The last one, 18, is page 6's 8 values plus its 10 texts.
    const std::size_t counts[] = {19, 39, 117, 59, 28, 18};
    const char* names[] = {"system_settings_1", "system_settings_2", "system_settings_3",
                           "system_settings_4", "system_settings_5", "system_settings_6"};
    for (int i = 0; i < cSystemSettingsSheet::kPageCount; ++i) {
        CAPTURE(i);
        cSettingsPage& p = f.Page(i);
        BoundIds ids;
        ids.Add(p.m_vValues, "value").Add(p.m_vByteValues, "byte value").Add(p.m_vEdits, "edit")
            .Add(p.m_vChecks, "check").Add(p.m_vByteChecks, "byte check").Add(p.m_vCombos, "combo")
            .Add(p.m_vPictures, "picture").Add(p.m_vButtons, "button");
        CheckBoundIds(kSystemDialogs[i], ids);
        DialogDriver d(p);
        CheckValues(d, p.m_vValues);
        CheckValues(d, p.m_vByteValues);
        CheckKind(d, p.m_vEdits, "Edit");
        // Check boxes and push buttons share the window class Button, so this does not tell one
        // from the other.
        CheckKind(d, p.m_vChecks, "Button");
        CheckKind(d, p.m_vByteChecks, "Button");
        CheckKind(d, p.m_vCombos, "ComboBox");
        CheckKind(d, p.m_vPictures, "Static");
        CheckKind(d, p.m_vButtons, "Button");
        CHECK(Bindings(p) == counts[i]);
        d.Screenshot(names[i]);
    }
    // Page 3's rows: the pairs, the sound rows, the music rows.
    DialogDriver d = f.Driver(2);
    // Both ends of the table are pinned to fixed ids, so a shifted table shows even where the loop
    // finds matching controls.
    CHECK(kSysStockRows[0].m_wStock == 1327);
    CHECK(kSysStockRows[kStockTargetCount - 1].m_wReset == 1481);
    for (const SysStockRow& row : kSysStockRows) {
        CHECK(ClassOf(d.Item(row.m_wStock)) == "Button");
        CHECK(d.Text(row.m_wReset) == "死亡後にリセット");
    }
    for (const SysSoundRow& row : kSysSoundRows) {
        CHECK(ClassOf(d.Item(row.m_wEdit)) == "Edit");
        CHECK(d.Text(row.m_wBrowse) == "参照");
        CHECK(d.Text(row.m_wPlay) == "再生");
    }
    for (const SysMusicRow& row : kSysMusicRows) {
        CHECK(d.Items(row.m_wCombo).at(0) == "なし");
        CHECK(d.Text(row.m_wLoop) == "ループ再生");
        CHECK(ClassOf(d.Item(row.m_wPlay)) == "Button");
    }
    // The order counts as well as the words: a combo is set by index, with 8-bit at 0 and 24-bit
    // at 1.
    CHECK(d.Items(kSysColourDepthCombo) ==
          std::vector<std::string>{"256色(8bit) カラーパレットあり", "1677万色(24bit) カラーパレットなし"});
}
