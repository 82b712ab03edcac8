// The stage settings sheet's four dialogs under Wine on the fixture stage: the basic page, the two
// advanced pages and the background dialog have every control of their tables, each spin the
// table's range, and each binds the ids its template holds.
#include "editor/app/StageBackDlg.h"
#include "tests/editor/app/StageSheetFixture.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

// One control of a dialog: its id, its window class, and for an up-down its range.
struct ControlRow {
    unsigned id;
    const char* kind;
    int low, high;
};

// Finds each row's control by id and compares its window class exactly, then the range if it is an
// up-down. A missing control stops the test, because the calls after it need a valid window.
void CheckControls(DialogDriver& d, const std::vector<ControlRow>& rows)
{
    for (const ControlRow& row : rows) {
        CAPTURE(row.id);
        HWND item = GetDlgItem(d.m_Dialog.m_hWnd, int(row.id));
        REQUIRE(item);
        char name[64] = "";
        GetClassNameA(item, name, sizeof name);
        CHECK(std::string(name) == row.kind);
        // For other classes low and high are only fillers and are not compared.
        if (std::string(row.kind) != UPDOWN_CLASSA)
            continue;
        // No row in the tables has a limit of -1, so a range that was never written would fail the
        // checks.
        int low = -1, high = -1;
        SendMessageA(item, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
        CHECK(low == row.low);
        CHECK(high == row.high);
    }
}

// Short names keep the tables narrow. They must be spelled as GetClassNameA reports them, since
// the comparison is case-sensitive.
constexpr const char* E = "Edit";
constexpr const char* B = "Button";
constexpr const char* C = "ComboBox";
constexpr const char* S = "Static";
constexpr const char* U = UPDOWN_CLASSA;

// A value edit and its up-down with the range the up-down reports.
void AddValue(std::vector<ControlRow>& rows, unsigned edit, unsigned spin, int low, int high)
{
    rows.push_back({edit, E, 0, 0});
    rows.push_back({spin, U, low, high});
}

} // namespace

TEST_CASE("the four dialogs have every control of their tables, and each spin the table's range")
{
    StageSheetFixture f;
    std::vector<ControlRow> basic;
    // Edit, up-down, range; the gravity's up-down counts whole numbers of its 0.1 to 1.0.
    const struct {
        unsigned edit, spin;
        int low, high;
    } values[] = {
        {11210, 11212, 1, 512},  {11211, 11166, 1, 512}, {11214, 11215, 0, 492},  {11216, 11217, 19, 511},
        {11218, 11219, 0, 497},  {11220, 11221, 14, 511}, {1256, 1257, -480, 480},  {1259, 1260, -480, 480},
        {1258, 1261, 1, 999},    {1262, 1270, 0, 999},   {1273, 1274, 0, 9999},   {1275, 1276, 1, 9999},
        {1277, 1278, 0, 9999},   {1279, 1280, 1, 9999},  {11223, 11168, 0, 1},
    };
    for (const auto& v : values)
        AddValue(basic, v.edit, v.spin, v.low, v.high);
    for (unsigned id : {1002u})
        basic.push_back({id, E, 0, 0});
    for (unsigned id : {1265u, 1266u, 1267u, 1268u, 1269u, 1448u, 1449u, 1284u, 1285u, 1271u, 1272u, 1281u, 1288u, 1282u,
                        1283u, 1316u, 1317u, 1318u, 1319u, 1320u, 1217u, 1219u, 1220u, 1221u})
        basic.push_back({id, B, 0, 0});
    for (unsigned id : {1286u, 1287u, 1263u, 1264u, 11222u})
        basic.push_back({id, C, 0, 0});
    for (unsigned id : {1427u, 1428u, 1429u, 1430u, 1431u, 1432u})
        basic.push_back({id, S, 0, 0});
    basic.push_back({1222, "ListBox", 0, 0});
    // Basic() does not change the page, unlike Adv() and Adv2(), so the basic page is checked
    // before those two are called.
    DialogDriver b = f.Basic();
    CheckControls(b, basic);
    cStageBasicPage& page = *cStageBasicPage::s_lpInstance;
    BoundIds basicIds;
    // The labels tell the kinds of binding apart; the ids gathered here are then compared with the
    // dialog template.
    basicIds.Add(page.m_vValues, "value").Add(page.m_vDoubles, "double").Add(page.m_vEdits, "edit")
        .Add(page.m_vCombos, "combo").Add(page.m_vChecks, "check").Add(page.m_vPlains, "plain").Add(page.m_List, "list");
    CheckBoundIds(kStageBasicDialogId, basicIds);
    // An edit and its up-down are one entry in these vectors, and the list is left out of the sum.
    // The fixed total fails when a binding is added or dropped.
    CHECK(page.m_vValues.size() + page.m_vDoubles.size() + page.m_vEdits.size() + page.m_vCombos.size() +
              page.m_vChecks.size() + page.m_vPlains.size() == 47);
    b.Screenshot("stage_settings_basic");

    std::vector<ControlRow> adv = {{1272, B, 0, 0}, {1273, B, 0, 0}, {1271, C, 0, 0}, {1279, C, 0, 0}};
    AddValue(adv, 11222, 11167, 30, 120);
    // The three id ranges run in step: i = 19 gives check 1453, edit 11242 and up-down 11187.
    for (unsigned i = 0; i < 20; ++i) {
        adv.push_back({1434 + i, B, 0, 0});
        AddValue(adv, 11223 + i, 11168 + i, 0, 99);
    }
    DialogDriver a = f.Adv();
    CheckControls(a, adv);
    cStageAdvPage& advPage = *cStageAdvPage::s_lpInstance;
    BoundIds advIds;
    advIds.Add(advPage.m_vValues, "value").Add(advPage.m_vChecks, "check").Add(advPage.m_vCombos, "combo");
    CheckBoundIds(kStageAdvDialogId, advIds);
    // 21 values (the frame rate and 20 margins), 22 checks and 2 combos make 45.
    CHECK(advPage.m_vValues.size() + advPage.m_vChecks.size() + advPage.m_vCombos.size() == 45);
    a.Screenshot("stage_settings_advanced");

    std::vector<ControlRow> adv2;
    // Each row gives a caption and two values, width and height, which share the row's maximum and
    // start at 1.
    for (const HitRangeRow& r : kHitRanges) {
        adv2.push_back({r.m_wCaption, S, 0, 0});
        AddValue(adv2, r.m_wWidth, r.m_wWidthSpin, 1, r.m_nMax);
        AddValue(adv2, r.m_wHeight, r.m_wHeightSpin, 1, r.m_nMax);
        // A position id of 0 means the row has no position combo.
        if (r.m_wPosition)
            adv2.push_back({r.m_wPosition, C, 0, 0});
    }
    for (unsigned id : {1318u, 1319u, 1268u, 1269u, 1274u, 1275u, 1278u, 1279u})
        adv2.push_back({id, C, 0, 0});
    DialogDriver a2 = f.Adv2();
    CheckControls(a2, adv2);
    cStageAdv2Page& adv2Page = *cStageAdv2Page::s_lpInstance;
    BoundIds adv2Ids;
    adv2Ids.Add(adv2Page.m_vValues, "value").Add(adv2Page.m_vCombos, "combo").Add(adv2Page.m_vPlains, "caption");
    CheckBoundIds(kStageAdv2DialogId, adv2Ids);
    CHECK(adv2Page.m_vValues.size() + adv2Page.m_vCombos.size() + adv2Page.m_vPlains.size() == 64);
    a2.Screenshot("stage_settings_advanced2");

    // Goes back to the basic page, whose object is handed to the background dialog below.
    f.Show(0);
    // 0 keeps the fixture's handler from closing the dialog before RunModal's driver has looked at
    // it.
    f.backAnswer = 0;
    cStageBackDlg dialog(nullptr, 0, kStageBackDialogId, &page, 1, &g_WndManager);
    BoundIds backIds;
    backIds.Add(dialog.m_vValues, "colour").Add(dialog.m_vDoubles, "speed").Add(dialog.m_vEdits, "path")
        .Add(dialog.m_vChecks, "check").Add(dialog.m_vPictures, "preview").Add(dialog.m_vButtons, "browse");
    // The ids are compared before the dialog runs, so the constructor alone must have filled the
    // binding vectors.
    CheckBoundIds(kStageBackDialogId, backIds);
    RunModal(dialog, [](DialogDriver& d) {
        std::vector<ControlRow> rows = {{1253, E, 0, 0}, {1182, B, 0, 0}, {1250, B, 0, 0}, {1181, B, 0, 0},
                                        {1258, B, 0, 0}, {1261, B, 0, 0}, {1255, S, 0, 0}, {1254, B, 0, 0}};
        // The colour's up-down starts at 16 and ends at 207; the two pairs after it allow negative
        // speeds.
        AddValue(rows, 1251, 1252, 16, 207);
        AddValue(rows, 1256, 1257, -640, 640);
        AddValue(rows, 1259, 1260, -480, 480);
        CheckControls(d, rows);
        d.Screenshot("stage_background_dialog");
        // Cancel ends the modal run, so the page's background is left as it was.
        d.Click(1001);
    });
}
