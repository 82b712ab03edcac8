// The stage settings sheet under Wine on the fixture stage (40 × 20, a block at (2, 3), undo count
// 3): the controls of its four dialogs against their table, Apply and Cancel, the resize with its
// direction, its memory refusal and its failure, the estimate of the undo history, the hidden
// widths and enable rules, the background list with its dialog, and the advanced pages.
#include "editor/app/StageAdvPages.h"
#include "editor/app/StageBackDlg.h"
#include "editor/app/StageBasicPage.h"
#include "editor/app/StageSettingsSheet.h"

#include "editor/app/FileAsk.h"
#include "editor/controls/BackgroundList.h"
#include "tests/editor/app/AvailMemoryScope.h"
#include "tests/editor/app/SheetFixture.h"
#include "tests/support/DialogHarness.h"

#include <doctest/doctest.h>

#include <prsht.h>

#include <climits>

#include <string>
#include <vector>

namespace {

int s_beeps = 0;
void CountBeep() { ++s_beeps; }

// The editor on the fixture stage with the stage settings sheet opened by its command, and the
// boxes and dialogs that come up answered: the background dialog by `backAnswer` (1000 OK, 1001
// Cancel), error and warning boxes with OK; the sheet and the busy popup are left alone.
struct SheetFixture : SettingsSheetFixture {
    SheetFixture()
    {
        g_ExpandDirH = g_ExpandDirV = 0;
        answerer.SetDialogHandler([this](HWND dialog) {
            char caption[64] = "";
            GetWindowTextA(dialog, caption, sizeof caption);
            const std::string text = caption;
            if (text == "背景") {
                ++backDialogs;
                return backAnswer;
            }
            return text == "エラー" || text == "警告" ? IDOK : 0;
        });
        Open();
    }
    ~SheetFixture() { cStageBasicPage::SetResizer(nullptr); }
    void Open()
    {
        OpenBy(40013);
        REQUIRE(cStageBasicPage::s_lpInstance);
    }
    cPropSheet*& Slot() override { return editor.window->m_lpStageSettingsSheet; }
    DialogDriver Basic() { return DialogDriver(*cStageBasicPage::s_lpInstance); }
    DialogDriver Adv()
    {
        Show(1);
        return DialogDriver(*cStageAdvPage::s_lpInstance);
    }
    DialogDriver Adv2()
    {
        Show(2);
        return DialogDriver(*cStageAdv2Page::s_lpInstance);
    }
    CTRL_LIST_CLASS<cEdStageBack>& List() { return cStageBasicPage::s_lpInstance->m_List.m_Ctrl; }

    int backAnswer = 1000;
    int backDialogs = 0;
};

// One control of a dialog: its id, its window class, and for an up-down its range.
struct ControlRow {
    unsigned id;
    const char* kind;
    int low, high;
};

void CheckControls(DialogDriver& d, const std::vector<ControlRow>& rows)
{
    for (const ControlRow& row : rows) {
        CAPTURE(row.id);
        HWND item = GetDlgItem(d.m_Dialog.m_hWnd, int(row.id));
        REQUIRE(item);
        char name[64] = "";
        GetClassNameA(item, name, sizeof name);
        CHECK(std::string(name) == row.kind);
        if (std::string(row.kind) != UPDOWN_CLASSA)
            continue;
        int low = -1, high = -1;
        SendMessageA(item, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
        CHECK(low == row.low);
        CHECK(high == row.high);
    }
}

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
    SheetFixture f;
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
    DialogDriver b = f.Basic();
    CheckControls(b, basic);
    cStageBasicPage& page = *cStageBasicPage::s_lpInstance;
    BoundIds basicIds;
    basicIds.Add(page.m_vValues, "value").Add(page.m_vDoubles, "double").Add(page.m_vEdits, "edit")
        .Add(page.m_vCombos, "combo").Add(page.m_vChecks, "check").Add(page.m_vPlains, "plain").Add(page.m_List, "list");
    CheckBoundIds(kStageBasicDialogId, basicIds);
    CHECK(page.m_vValues.size() + page.m_vDoubles.size() + page.m_vEdits.size() + page.m_vCombos.size() +
              page.m_vChecks.size() + page.m_vPlains.size() == 47);
    b.Screenshot("stage_settings_basic");

    std::vector<ControlRow> adv = {{1272, B, 0, 0}, {1273, B, 0, 0}, {1271, C, 0, 0}, {1279, C, 0, 0}};
    AddValue(adv, 11222, 11167, 30, 120);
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
    CHECK(advPage.m_vValues.size() + advPage.m_vChecks.size() + advPage.m_vCombos.size() == 45);
    a.Screenshot("stage_settings_advanced");

    std::vector<ControlRow> adv2;
    for (const HitRangeRow& r : kHitRanges) {
        adv2.push_back({r.m_wCaption, S, 0, 0});
        AddValue(adv2, r.m_wWidth, r.m_wWidthSpin, 1, r.m_nMax);
        AddValue(adv2, r.m_wHeight, r.m_wHeightSpin, 1, r.m_nMax);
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

    f.Show(0);
    f.backAnswer = 0;
    cStageBackDlg dialog(nullptr, 0, kStageBackDialogId, &page, 1, &g_WndManager);
    BoundIds backIds;
    backIds.Add(dialog.m_vValues, "colour").Add(dialog.m_vDoubles, "speed").Add(dialog.m_vEdits, "path")
        .Add(dialog.m_vChecks, "check").Add(dialog.m_vPictures, "preview").Add(dialog.m_vButtons, "browse");
    CheckBoundIds(kStageBackDialogId, backIds);
    RunModal(dialog, [](DialogDriver& d) {
        std::vector<ControlRow> rows = {{1253, E, 0, 0}, {1182, B, 0, 0}, {1250, B, 0, 0}, {1181, B, 0, 0},
                                        {1258, B, 0, 0}, {1261, B, 0, 0}, {1255, S, 0, 0}, {1254, B, 0, 0}};
        AddValue(rows, 1251, 1252, 16, 207);
        AddValue(rows, 1256, 1257, -640, 640);
        AddValue(rows, 1259, 1260, -480, 480);
        CheckControls(d, rows);
        d.Screenshot("stage_background_dialog");
        d.Click(1001);
    });
}

TEST_CASE("OK stores the typed settings with the sizes raised to one screen; Cancel changes nothing")
{
    SUBCASE("OK")
    {
        SheetFixture f;
        DialogDriver b = f.Basic();
        b.SetText(1002, "森");
        b.SetText(kStageWidthEdit, "5");
        b.SetText(kStageHeightEdit, "3");
        b.Click(1266);
        b.SetText(11216, "39");
        b.SetText(11223, "0.7");
        f.Press(PSBTN_OK);
        CHECK_FALSE(f.Slot());
        CHECK(g_Stage.m_strName == "森");
        CHECK(g_Stage.m_nWidth == 20);
        CHECK(g_Stage.m_nHeight == 15);
        CHECK(g_Stage.m_bScrollMaxX == 1);
        CHECK(g_Stage.m_nScrollMaxX == 19);
        CHECK(g_Stage.m_dGravity == doctest::Approx(0.7));
        CHECK(g_EditState.g_bStageModified == 1);
        // The history follows the new size, three steps deep.
        REQUIRE(g_EditState.m_vUndoBlocks.size() == 3);
        CHECK(g_EditState.m_vUndoBlocks.At(0).size() == std::size_t(g_Stage.m_nPitch * 15));
        CHECK(IsWindowEnabled(f.editor.window->m_hWnd));
        CHECK(IsWindowVisible(f.editor.window->m_hWnd));
        // Saved and read back.
        REQUIRE(f.editor.window->SaveStage(1));
        cEdStage saved;
        REQUIRE(saved.Load(kFixtureStagePath));
        CHECK(saved.m_nWidth == 20);
        CHECK(saved.m_strName == "森");
        CHECK(saved.m_dGravity == doctest::Approx(0.7));
    }
    SUBCASE("Cancel")
    {
        SheetFixture f;
        g_EditState.g_bStageModified = 0;
        const std::string name = g_Stage.m_strName;
        DialogDriver b = f.Basic();
        CHECK_FALSE(IsWindowEnabled(f.editor.window->m_hWnd));
        b.SetText(1002, "森");
        b.SetText(kStageWidthEdit, "60");
        DialogDriver a = f.Adv();
        a.SetText(11222, "30");
        f.Press(PSBTN_CANCEL);
        CHECK_FALSE(f.Slot());
        CHECK(g_Stage.m_strName == name);
        CHECK(g_Stage.m_nWidth == kFixtureStageWidth);
        CHECK(g_Stage.m_nFrameRate == 60);
        CHECK(g_EditState.g_bStageModified == 0);
        CHECK(IsWindowEnabled(f.editor.window->m_hWnd));
    }
}

TEST_CASE("widening by 4 to the left moves every object 4 cells right; the player stays")
{
    SheetFixture f;
    cEdChara player;
    player.m_sGraphic = 1;
    player.m_cOperation = 0;
    g_Stage.PlaceChara(5, 6, player);
    DialogDriver b = f.Basic();
    b.Select(kStageGrowXCombo, 1);
    b.SetText(kStageWidthEdit, "44");
    f.Press(PSBTN_APPLYNOW);
    CHECK(f.BoxTexts().empty());
    CHECK(g_Stage.m_nWidth == 44);
    CHECK(g_Stage.m_vBlockLayer.At(g_Stage.CellIndex(6, 3)).m_sGraphic == 5);
    CHECK(g_Stage.m_vBlockLayer.At(g_Stage.CellIndex(2, 3)).m_sGraphic == 0);
    int x = -1, y = -1;
    REQUIRE(g_Stage.FindPlayer(x, y));
    CHECK(x == 9);
    CHECK(y == 6);
    CHECK(g_ExpandDirH == 1);
    // Applying again (OK) changes the size no further.
    f.Press(PSBTN_OK);
    CHECK(g_Stage.m_nWidth == 44);
    CHECK(g_Stage.m_vBlockLayer.At(g_Stage.CellIndex(6, 3)).m_sGraphic == 5);
}

TEST_CASE("a size that memory cannot hold, or a resize that fails, is refused once and leaves the stage")
{
    struct Case {
        const char* name;
        uint64_t memory;
        bool failResize;
        const char* box;
    } cases[] = {
        {"growing without the memory", 1000, false, "メモリ不足により、サイズの変更に失敗しました！"},
        {"the resize fails", ~0ull >> 1, true, "サイズの変更に失敗しました！"},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        SheetFixture f;
        AvailMemoryScope memory(c.memory);
        if (c.failResize)
            cStageBasicPage::SetResizer([](int, int, int, int) { return 0; });
        DialogDriver b = f.Basic();
        b.SetText(1002, "森");
        b.SetText(kStageWidthEdit, "100");
        f.answerer.Clear();
        f.Press(PSBTN_OK);
        const std::vector<std::string> boxes = f.BoxTexts();
        REQUIRE(boxes.size() == 1);
        CHECK(boxes[0] == c.box);
        CHECK(g_Stage.m_nWidth == kFixtureStageWidth);
        CHECK(g_Stage.m_vBlockLayer.At(g_Stage.CellIndex(2, 3)).m_sGraphic == 5);
        CHECK(g_Stage.m_strName == "森");
        CHECK(IsWindow(g_hMainWnd));
    }
}

TEST_CASE("the undo estimate counts in 64 bits and leaves no steps when the two snapshots do not fit")
{
    struct Case {
        const char* name;
        uint64_t snapshot, current, available;
        uint64_t consumption, limit;
        int steps;
    } cases[] = {
        {"room for three more", 100, 100, 400, 200, 500, 3},
        {"just the two", 100, 0, 200, 200, 200, 0},
        {"short", 100, 0, 150, 200, 150, 0},
        {"beyond 32 bits", 0xC0000000ull, 0xC0000000ull, 0x300000000ull, 0x180000000ull, 0x3C0000000ull, 3},
        {"no wrap at the top", 0xFFFFFFFFull, 0xFFFFFFFFull, ~0ull, 0x1FFFFFFFEull, ~0ull, INT_MAX},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        const UndoEstimate e = EstimateUndoMemory(c.snapshot, c.current, c.available);
        CHECK(e.m_nConsumption == c.consumption);
        CHECK(e.m_nLimit == c.limit);
        CHECK(e.m_nSteps == c.steps);
    }
    SheetFixture f;
    AvailMemoryScope memory(1000);
    DialogDriver b = f.Basic();
    b.SetText(kStageWidthEdit, "41");
    CHECK(b.Text(kStageUndoWarning) == "※元に戻せる回数 3 → 0");
}

TEST_CASE("the hidden widths follow the typed limits; the checks enable their edits")
{
    SheetFixture f;
    DialogDriver b = f.Basic();
    for (unsigned check : {1265u, 1266u, 1267u, 1268u})
        if (b.CheckState(check) != BST_CHECKED)
            b.Click(check);
    b.SetText(11214, "30");
    b.SetText(11216, "511");
    b.SetText(11218, "2");
    b.SetText(11220, "15");
    CHECK(b.Text(1429) == "隠れる幅 20(bl)");
    CHECK(b.Text(1430) == "隠れる幅 0(bl)");
    CHECK(b.Text(1431) == "隠れる幅 2(bl)");
    CHECK(b.Text(1432) == "隠れる幅 4(bl)");
    b.Click(1265);
    CHECK_FALSE(b.Enabled(11214));
    CHECK_FALSE(IsWindowVisible(b.Item(1429)));
    CHECK(b.Enabled(11216));
    if (b.CheckState(1269) == BST_CHECKED)
        b.Click(1269);
    CHECK_FALSE(b.Enabled(1258));
    CHECK_FALSE(b.Enabled(1262));
    b.Click(1269);
    CHECK(b.Enabled(1258));
    if (b.CheckState(1285) != BST_CHECKED)
        b.Click(1285);
    for (unsigned id = 1316; id <= 1320; ++id)
        CHECK_FALSE(b.Enabled(id));
}

TEST_CASE("background rows: shown or not, colour number or picture path")
{
    struct Case {
        int shown, colour, number;
        const char* file;
        const char* text;
    } cases[] = {
        {1, 1, 16, "", "○ 色番号16"},
        {0, 0, 16, "bmp\\back\\sky.bmp", "‐ bmp\\back\\sky.bmp"},
    };
    for (const Case& c : cases) {
        cEdStageBack back;
        back.m_bShowFromStart = c.shown;
        back.m_bUseColor = c.colour;
        back.m_nColor = c.number;
        back.m_strFile = c.file;
        std::string text;
        BackgroundRowText(text, 0, &back);
        CHECK(text == c.text);
    }
}

TEST_CASE("the background list: at most eight, insert and Cancel leaves it, insert and OK goes on below, all can go")
{
    g_Stage.m_vBacks.clear();
    SheetFixture f;
    CTRL_LIST_CLASS<cEdStageBack>& list = f.List();
    list.m_ListBox.m_fnBeep = CountBeep;
    DialogDriver b = f.Basic();
    REQUIRE(list.Size() == 1);
    CHECK(b.Items(kBackgroundListId)[0] == "1 ○ 色番号16");

    f.backAnswer = 1001;
    b.Click(kStageBackInsert);
    CHECK(f.backDialogs == 1);
    CHECK(list.Size() == 1);

    f.backAnswer = 1000;
    list.SetCurSel(0, 1);
    b.Click(kStageBackInsert);
    CHECK(list.Size() == 2);
    CHECK(list.GetCurSel() == 1);

    list.SetCurSel(list.Size(), 0);
    const int before = f.backDialogs;
    b.Click(kStageBackEdit);
    CHECK(f.backDialogs == before);

    while (list.Size() < kMaxBackgrounds)
        b.Click(kStageBackInsert);
    s_beeps = 0;
    b.Click(kStageBackInsert);
    CHECK(s_beeps == 1);
    CHECK(list.Size() == kMaxBackgrounds);
    f.Press(PSBTN_APPLYNOW);
    CHECK(g_Stage.m_vBacks.size() == std::size_t(kMaxBackgrounds));

    // Every background can go; the blank row stays.
    for (int row = 0; row < kMaxBackgrounds; ++row)
        list.m_vSel.At(row) = 1;
    b.Click(kStageBackDelete);
    CHECK(list.Size() == 0);
    CHECK(b.Items(kBackgroundListId).size() == 1);
    f.Press(PSBTN_OK);
    CHECK(g_Stage.m_vBacks.empty());
}

TEST_CASE("the background dialog: the colour check's enables, the clamped colour and its preview, the chooser")
{
    static std::string s_chosen;
    SetFileAsker([](HWND, const FileRequest& request, std::string& chosen) {
        CHECK(request.m_strFolder == "bmp\\back\\");
        chosen = s_chosen;
        return true;
    });
    SheetFixture f;
    f.backAnswer = 0;
    char folder[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, folder);
    s_chosen = std::string(folder) + "\\bmp\\back\\sky.bmp";
    cStageBasicPage& page = *cStageBasicPage::s_lpInstance;
    f.List().SetCurSel(0, 1);
    cEdStageBack& back = page.m_vBacks.At(0);
    back.m_bUseColor = 0;
    back.m_strFile = "bmp\\back\\old.bmp";
    for (int ok : {0, 1}) {
        CAPTURE(ok);
        cStageBackDlg dialog(nullptr, 0, kStageBackDialogId, &page, 1, &g_WndManager);
        RunModal(dialog, [&](DialogDriver& d) {
            CHECK_FALSE(d.Enabled(kBackColourEdit));
            CHECK(d.Enabled(kBackPathEdit));
            d.Click(kBackBrowse);
            CHECK(d.Text(kBackPathEdit) == ".\\bmp\\back\\sky.bmp");
            d.Click(kBackColourCheck);
            CHECK(d.Enabled(kBackColourEdit));
            CHECK_FALSE(d.Enabled(kBackPathEdit));
            CHECK_FALSE(d.Enabled(kBackBrowse));
            CHECK_FALSE(d.Enabled(kBackSpeedXEdit));
            CHECK_FALSE(d.Enabled(kBackAutoYCheck));
            CHECK(d.Enabled(kBackShownCheck));
            CHECK(d.Enabled(kBackFrontCheck));
            d.SetText(kBackColourEdit, "300");
            d.m_Dialog.Draw();
            HDC canvas = dialog.m_vPictures.At(0).m_Ctrl.m_Dib.GetDC();
            CHECK(GetPixel(canvas, 3, 3) == ProjectColour(kBackLastColour));
            d.SetText(kBackSpeedXEdit, "1000");
            d.Click(ok ? 1000 : 1001);
        });
        if (!ok) {
            CHECK(back.m_strFile == "bmp\\back\\old.bmp");
            CHECK(back.m_bUseColor == 0);
            continue;
        }
        CHECK(back.m_strFile == ".\\bmp\\back\\sky.bmp");
        CHECK(back.m_bUseColor == 1);
        CHECK(back.m_nColor == kBackLastColour);
    }
    SetFileAsker(nullptr);
}

TEST_CASE("advanced pages: margins follow their edges, the level's rows, clamped ranges, captions once")
{
    SheetFixture f;
    DialogDriver a = f.Adv();
    for (int i = 0; i < 20; ++i) {
        CAPTURE(i);
        const unsigned check = kVanishCheck + unsigned(i);
        const unsigned edit = kVanishEdit + unsigned(i);
        if (a.CheckState(check) != BST_CHECKED)
            a.Click(check);
        CHECK(a.Enabled(edit));
        a.SetText(edit, std::to_string(i + 1));
        a.Click(check);
        CHECK_FALSE(a.Enabled(edit));
    }
    a.Select(kHitLevelCombo, 10);
    DialogDriver a2 = f.Adv2();
    a2.SetText(1312, "40");
    a2.SetText(1284, "40");
    a2.SetText(11232, "0");
    a2.Select(1274, 0);
    CHECK_FALSE(a2.Enabled(1275));
    a2.Select(1274, 2);
    CHECK(a2.Enabled(1275));
    CHECK(a2.Text(12862) == "歩行時：対ブロック (16,24,下)");
    CHECK(a2.Text(1287) == "対アイテム (16,16)");
    f.Press(PSBTN_OK);
    CHECK(g_Stage.m_nHitLevel == 11);
    CHECK(g_Stage.m_VanishRules[0].m_bLeft == 0);
    CHECK(g_Stage.m_VanishRules[0].m_nLeft == 1);
    CHECK(g_Stage.m_VanishRules[4].m_nBottom == 20);
    CHECK(g_Stage.m_nHeroWalkBlockW == 32);
    CHECK(g_Stage.m_nHeroShotCharaW == 16);
    CHECK(g_Stage.m_nHeroWalkBlockH == 1);
    CHECK(g_Stage.m_nHeroItemShow == 2);

    f.Open();
    DialogDriver again = f.Adv2();
    CHECK(again.Text(12862) == "歩行時：対ブロック (16,24,下)");
    CHECK(again.Text(1303) == "対ショット (16,16)");
    DialogDriver a1 = f.Adv();
    a1.Select(kHitLevelCombo, 0);
    f.Press(PSBTN_OK);
    CHECK(g_Stage.m_nHitLevel == 1);
}
