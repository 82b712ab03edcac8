// The sword type, effect, character-effect, screen-effect, sound and music pages of the database
// window under Wine with a fixture project: their templates, the position and frame dialogs, the
// kind scheme of the effect kinds, the players, and OK writing what they edited.
#include "tests/editor/palettes/DatabaseFixture.h"

#include "common/Dib.h"
#include "editor/flow/CmdDialogs.h"
#include "editor/palettes/BgmPage.h"
#include "editor/palettes/EffectFrameDlg.h"
#include "editor/palettes/EffectKindPages.h"
#include "editor/palettes/EffectPage.h"
#include "editor/palettes/SoundPage.h"
#include "editor/palettes/SwordPosDlg.h"
#include "editor/palettes/SwordTypePage.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The music preview in place of the editor's player: a log of its calls.
class LoggedMusic : public cBgmPreview {
public:
    // The object installs itself as the preview for as long as it lives. Tests declare it after
    // the fixture, so it is destroyed, and uninstalled, before the fixture goes.
    LoggedMusic() { SetBgmPreview(this); }
    // Puts null back, so that no pointer to a destroyed local object stays behind for the tests
    // that follow.
    ~LoggedMusic() override { SetBgmPreview(nullptr); }
    // The call is logged before the answer is given, so a play that is answered with false still
    // appears in the log.
    bool Play(const std::string& path) override
    {
        m_vCalls.push_back("play " + path);
        return m_bPlays;
    }
    void Stop() override { m_vCalls.push_back("stop"); }

    std::vector<std::string> m_vCalls;
    // The answer Play gives. A test sets it to false to act out music that cannot be played.
    bool m_bPlays = true;
};

// A global, because the list's beep hook is given the plain function CountBeep. A test that counts
// must set it to 0 first, since it keeps its value between tests.
int g_nBeeps = 0;
void CountBeep() { ++g_nBeeps; }

// Only the four fields that the tests tell positions apart by are set. The others keep what a new
// cEdSwordPos holds, which is why the first row below reads a y shift, width and height of 0.
cEdSwordPos Position(int direction, int x, int time, int flipX)
{
    cEdSwordPos position;
    position.m_nDirection = direction;
    position.m_nOffsetX = x;
    position.m_nTime = time;
    position.m_bFlipX = flipX;
    return position;
}

// The frame rows one after another, each ended by "|", without the blank row.
std::string FrameRows(DialogDriver& d)
{
    // The last item is the blank row that stands for "insert at the end". Comparing i + 1 with the
    // size also keeps an empty list from wrapping below zero: the items "1-1", "2-1" and "" give
    // "1-1|2-1|".
    std::vector<std::string> rows = d.Items(kEffectFrameListId);
    std::string joined;
    for (size_t i = 0; i + 1 < rows.size(); ++i)
        joined += rows[i] + "|";
    return joined;
}

// Reads the data and not the list box. The tests give each position its own time, so the joined
// times show both which positions exist and their order: "1|9|2|" means the one with time 9 was
// put in the middle.
std::string Times(const cCheckedVector<cEdSwordPos>& positions)
{
    std::string times;
    for (const cEdSwordPos& position : positions)
        times += std::to_string(position.m_nTime) + "|";
    return times;
}

// An empty edit still adds its bar, so a text always lines up with its parameter's place in the
// result.
std::string ParamTexts(DialogDriver& d)
{
    std::string texts;
    for (WORD id : kEffectParamEdits)
        texts += d.Text(id) + "|";
    return texts;
}

// "1" for an enabled parameter edit, "0" for a disabled one.
std::string ParamEnables(DialogDriver& d)
{
    std::string enables;
    for (WORD id : kEffectParamEdits)
        enables += d.Enabled(id) ? "1" : "0";
    return enables;
}

// The list must hold at least kEffectParamCount values, because the loop indexes it without a
// check. Callers pass five, also for kinds that use fewer.
void SetEffect(cEdKindEffect& effect, const char* name, int kind, std::vector<int> params)
{
    effect.m_strName = name;
    effect.m_nKind = kind;
    for (int p = 0; p < kEffectParamCount; ++p)
        effect.m_nParams[p] = params[p];
}

} // namespace

TEST_CASE("every new page's template holds the ids its bindings name; screenshots of the pages")
{
    // The screenshots stay beside the test program, not in the fixture's folder.
    char start[MAX_PATH] = "";
    // This has to come before the fixture is made, while the current directory is still the one
    // the test program was started in.
    GetCurrentDirectoryA(sizeof start, start);
    const char* folder = std::getenv("KIT_SCREENSHOT_DIR");
    // A folder given from outside is kept; an unset or empty variable gets the default. The value
    // is set for the whole process, so later screenshots use it too.
    if (!folder || !*folder)
        _putenv_s("KIT_SCREENSHOT_DIR", (std::string(start) + "\\screenshots").c_str());
    WindowFixture f;
    f.Open();
    // The ids shared by the character-effect and screen-effect pages. The loop below appends them
    // to both entries, so a control added to the shared part is listed once here.
    const std::vector<unsigned> kindIds = {1040, 1455, 1165, 1166, 1167, 1168, 1170, 1160, 1163, 1161, 1164,
                                           1162, 1057, 1169, 1058, 1171, 1059};
    // An index of -1 marks a dialog that is not a page of the window. Its template is checked in
    // the same way, but it is not shown and has no screenshot name.
    struct Page {
        int index;
        unsigned dialog;
        std::vector<unsigned> ids;
        const char* shot;
    } pages[] = {
        {kDbSwordTypePage, kSwordTypePageId, {1207, 1066, 1056, 11071, 1002, 14390, 1208, 1209, 1210, 1211, 1215, 1214, 1212, 1213}, "db_sword_type"},
        {kDbEffectPage, kEffectPageId, {1158, 1066, 1056, 11071, 1002, 14390, 1003, 1055, 11210, 11212, 11211, 11166, 1225, 1206, 1227, 1228, 1229}, "db_effect"},
        {kDbCharaEffectPage, kCharaEffectPageId, {1157, 1066, 1056, 11071, 1002, 1185}, "db_chara_effect"},
        {kDbScrEffectPage, kScrEffectPageId, {1224, 1066, 1056, 11071, 1002}, "db_screen_effect"},
        {kDbSoundPage, kSoundPageId, {1057, 1066, 1056, 11071, 1002, 14390, 1003, 1055, 1309}, "db_sound"},
        {kDbBgmPage, kBgmPageId, {1198, 1066, 1056, 11071, 1002, 14390, 1003, 1055, 1309}, "db_bgm"},
        {-1, kSwordPosDlgId, {1128, 1040, 1045, 1048, 1049, 1053, 1055, 11210, 11212, 11211, 11166, 1216, 1217, 1218, 1219, 1113, 1114, 1000, 1001}, nullptr},
        {-1, kEffectFrameDlgId, {1202, 1203, 1204, 1205, 1000, 1001}, nullptr},
    };
    for (Page& page : pages) {
        CAPTURE(page.dialog);
        if (page.dialog == kCharaEffectPageId || page.dialog == kScrEffectPageId)
            page.ids.insert(page.ids.end(), kindIds.begin(), kindIds.end());
        BoundIds ids;
        for (unsigned id : page.ids)
            ids.Add(id, "control");
        CHECK(CheckBoundIds(page.dialog, ids) == 0);
        if (page.index >= 0)
            DialogDriver(f.Show(page.index)).Screenshot(page.shot);
    }
}

TEST_CASE("sword positions: insert and Cancel change nothing, OK stores every control, one position stays")
{
    WindowFixture f;
    cEdSwordType& type = g_Database.m_vSwordTypes.At(0);
    // The fixture's data is changed before Open, because the pages edit working copies taken from
    // g_Database. A later change here would not reach the page.
    type.m_vPositions.clear();
    type.m_vPositions.push_back(Position(0, 5, 1, 0));
    type.m_vPositions.push_back(Position(2, 6, 2, 1));
    f.Open();
    auto& page = static_cast<cSwordTypePage&>(f.Show(kDbSwordTypePage));
    DialogDriver d(page);
    // Refers to the vector in the working copy and not to one of its elements, so it keeps showing
    // the current contents while positions are inserted and deleted.
    cCheckedVector<cEdSwordPos>& stored = page.Working().At(0).m_vPositions;
    CHECK(d.Items(kSwordPosListId).front() == "前(5,0) 横0 縦0 時間1");

    SUBCASE("Cancel after insert, or after editing the mirror switch, leaves the positions as they were")
    {
        int mirror = -1;
        // The callback acts as the user inside the dialog, and its return value is the button
        // pressed at the end: 1000 for OK, 1001 for Cancel. The switch is read before it is
        // changed, so mirror holds what the dialog opened with.
        f.m_fnDialog = [&](HWND dialog) {
            mirror = int(SendDlgItemMessageA(dialog, kSwordMirrorXCheck, BM_GETCHECK, 0, 0));
            SendDlgItemMessageA(dialog, kSwordMirrorXCheck, BM_SETCHECK, BST_CHECKED, 0);
            // BM_SETCHECK changes the box without telling the dialog, so the click notification is
            // sent by hand as a real click would send it.
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kSwordMirrorXCheck, BN_CLICKED), 0);
            return 1001;
        };
        SelectRows(page, kSwordPosListId, {0});
        d.Click(kSwordPosEditButton);
        f.Pump();
        CHECK(mirror == 0);  // the stored switch shows as it is
        d.Click(kSwordPosInsertButton);
        f.Pump();
        // Both the cancelled edit of row 0 and the cancelled insert are covered here: the times
        // show that no position was added, the mirror switches that none was altered.
        CHECK(Times(stored) == "1|2|");
        CHECK(stored.At(0).m_bFlipX == 0);
        CHECK(stored.At(1).m_bFlipX == 1);
        CHECK(d.Items(kSwordPosListId).size() == 3u);  // two rows and the blank row
    }
    SUBCASE("OK after insert stores every control into a new position before the current one")
    {
        f.m_fnDialog = [](HWND dialog) {
            SendDlgItemMessageA(dialog, kSwordDirectionCombo, CB_SETCURSEL, 3, 0);
            // The numbers all differ, so two controls bound to each other's fields would show up.
            // The -7 also proves that a shift may be negative.
            const std::pair<WORD, const char*> texts[] = {
                {kSwordShiftXEdit, "-7"}, {kSwordShiftYEdit, "8"}, {kSwordWidthEdit, "40"}, {kSwordHeightEdit, "20"},
                {kSwordSrcXEdit, "64"}, {kSwordSrcYEdit, "32"}, {kSwordTimeEdit, "9"}};
            for (auto [id, text] : texts)
                SetDlgItemTextA(dialog, id, text);
            // The two mirror switches get opposite states, so exchanging them would fail the
            // checks.
            SendDlgItemMessageA(dialog, kSwordMirrorXCheck, BM_SETCHECK, BST_UNCHECKED, 0);
            SendDlgItemMessageA(dialog, kSwordMirrorYCheck, BM_SETCHECK, BST_CHECKED, 0);
            return 1000;
        };
        // Row 1 holds the position with time 2. The new one takes index 1 and pushes it to index
        // 2, where the current row follows it.
        SelectRows(page, kSwordPosListId, {1});
        d.Click(kSwordPosInsertButton);
        f.Pump();
        REQUIRE(Times(stored) == "1|9|2|");
        const cEdSwordPos& added = stored.At(1);
        CHECK(added.m_nDirection == 3);
        CHECK(added.m_nOffsetX == -7);
        CHECK(added.m_nOffsetY == 8);
        CHECK(added.m_nWidth == 40);
        CHECK(added.m_nHeight == 20);
        CHECK(added.m_nSrcX == 64);
        CHECK(added.m_nSrcY == 32);
        CHECK(added.m_bFlipX == 0);
        CHECK(added.m_bFlipY == 1);
        CHECK(page.Positions().GetCurIndex() == 2);
        CHECK(d.Items(kSwordPosListId).at(1) == "下(-7,8) 横40 縦20 時間9");
    }
    SUBCASE("deleting down to one position keeps the last; a full list opens nothing and inserts nothing")
    {
        g_nBeeps = 0;
        // The counter takes the place of the list's beep, which makes a refused command visible to
        // the test.
        page.Positions().m_ListBox.m_fnBeep = CountBeep;
        SelectRows(page, kSwordPosListId, {0});
        d.Click(kSwordPosDeleteButton);
        CHECK(Times(stored) == "2|");
        // Only the position with time 2 is left, so this delete is refused with one beep and the
        // list stays as it is.
        d.Click(kSwordPosDeleteButton);
        CHECK(Times(stored) == "2|");
        CHECK(g_nBeeps == 1);

        int opened = 0;
        // Answers OK, so a dialog that opened by mistake would also add a position and break the
        // size check, not just the counter.
        f.m_fnDialog = [&](HWND) {
            ++opened;
            return 1000;
        };
        // One position is left, and 98 more make 99, the full list. They go straight into the edit
        // buffer, so the list box knows nothing of them until Refill.
        for (int i = 1; i < 99; ++i)
            page.EditBuffer().m_vPositions.push_back(Position(0, 0, 3, 1));
        page.Positions().Refill();
        SelectRows(page, kSwordPosListId, {0});
        d.Click(kSwordPosInsertButton);
        f.Pump();
        CHECK(opened == 0);
        CHECK(g_nBeeps == 2);
        CHECK(page.EditBuffer().m_vPositions.size() == 99u);
    }
}

TEST_CASE("effect frames: insert and edit through the frame dialog, Cancel changes nothing")
{
    WindowFixture f;
    // Entry 1 is the record the page shows first, so the database needs two entries for there to
    // be frames to work on.
    g_Database.m_vEffects.resize(2);
    cEdEffect& effect = g_Database.m_vEffects.At(1);
    effect.m_vFrames.clear();
    for (int cell : {1, 2}) {
        cEdEffectFrame frame;
        frame.m_nFrame = cell;
        frame.m_nTime = 1;
        effect.m_vFrames.push_back(frame);
    }
    f.Open();
    auto& page = static_cast<cEffectPage&>(f.Show(kDbEffectPage));
    DialogDriver d(page);
    SelectRows(page, kEffectFrameListId, {1});
    f.m_fnDialog = [](HWND) { return 1001; };
    d.Click(kEffectFrameInsertButton);
    f.Pump();
    CHECK(FrameRows(d) == "1-1|2-1|");

    // Row 1 is still current after the cancelled insert, so the new frame lands between the two
    // old ones. The time 0 is kept as typed.
    f.m_fnDialog = [](HWND dialog) {
        SetDlgItemTextA(dialog, kEffectFrameCellEdit, "640");
        SetDlgItemTextA(dialog, kEffectFrameTimeEdit, "0");
        return 1000;
    };
    d.Click(kEffectFrameInsertButton);
    f.Pump();
    CHECK(FrameRows(d) == "1-1|640-0|2-1|");
    const cCheckedVector<cEdEffectFrame>& stored = page.Working().At(1).m_vFrames;
    REQUIRE(stored.size() == 3u);
    CHECK(stored.At(1).m_nFrame == 640);
    CHECK(stored.At(1).m_nTime == 0);

    f.m_fnDialog = [](HWND dialog) {
        SetDlgItemTextA(dialog, kEffectFrameCellEdit, "12");
        SetDlgItemTextA(dialog, kEffectFrameTimeEdit, "5");
        return 1000;
    };
    SelectRows(page, kEffectFrameListId, {0});
    // A double click edits the current row in place: the notification is sent with the list's
    // handle, as the list box itself would, and row 0 changes from "1-1" to "12-5".
    SendMessageA(page.m_hWnd, WM_COMMAND, MAKEWPARAM(kEffectFrameListId, LBN_DBLCLK), LPARAM(d.Item(kEffectFrameListId)));
    f.Pump();
    CHECK(d.Items(kEffectFrameListId).front() == "12-5");
    CHECK(stored.At(0).m_nTime == 5);
}

TEST_CASE("effect kinds: a kind change gives the kind's defaults, ranges and labels; a record load does not")
{
    WindowFixture f;
    g_Database.m_vCharaEffects.resize(3);
    // Record 1 is stored as kind 11 with the same numbers that kind gives as defaults. Record 2 is
    // kind 12 with numbers that differ from its defaults, so a load that wrongly applied defaults
    // would show there.
    SetEffect(g_Database.m_vCharaEffects.At(1), "膨らむ", 11, {10, 32, 64, 0, 0});
    SetEffect(g_Database.m_vCharaEffects.At(2), "覗く", 12, {10, 50, 5, 3, 2});
    f.Open();
    auto& page = static_cast<cCharaEffectPage&>(f.Show(kDbCharaEffectPage));
    DialogDriver d(page);
    SelectRows(page, kCharaEffectListId, {0});

    // The combo counts from 0 and the kinds from 1, so combo 11 is kind 12. The enabled text has
    // one digit per parameter edit: "11100" means that the last two are off.
    struct Case {
        int combo;  // kind - 1
        const char* values;
        const char* enabled;
        const char* label2;
    } cases[] = {
        {11, "10|100|5|0|0|", "11111", "開始距離"},
        {10, "10|32|64|0|0|", "11100", "開始幅(dot)"},
        {10, "10|32|64|0|0|", "11100", "開始幅(dot)"},  // the same kind again
        {0, "5|0|32|0|0|", "11100", "開始位置(dot)"},
        {15, "10|1|4|0|0|", "11100", "開始強度"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.combo);
        d.Select(kEffectKindCombo, c.combo);
        CHECK(ParamTexts(d) == std::string(c.values));
        CHECK(ParamEnables(d) == std::string(c.enabled));
        CHECK(d.Text(1166) == c.label2);
    }
    CHECK(d.Text(kEffectKindNote) == "");  // "ぼかし" has no note
    d.Select(kEffectKindCombo, 6);
    CHECK(d.Text(kEffectKindNote) == "Direct3D有効時：回転Aと回転Bは同じ\nDirect3D無効時：やや遅い。巨大キャラには描画精度重視");
    // Combo 15 must be stored as kind 16, and its third default, 4, must reach the working copy as
    // well as the edit.
    d.Select(kEffectKindCombo, 15);
    CHECK(page.Working().At(1).m_nKind == 16);
    CHECK(page.Working().At(1).m_nParams[2] == 4);

    // Kind 1 clamps into its ranges: the run time starts at 1.
    d.Select(kEffectKindCombo, 0);
    // The text may be out of range while it is being typed. Leaving the edit is what clamps it,
    // here from 0 to 1.
    d.SetText(kEffectParamEdits[0], "0");
    d.LeaveEdit(kEffectParamEdits[0]);
    CHECK(d.Text(kEffectParamEdits[0]) == "1");

    // Another record keeps its stored values; a kind change after it gives defaults, even to the
    // kind that was shown before the selection changed.
    d.Select(kEffectKindCombo, 10);
    SelectRows(page, kCharaEffectListId, {1});
    // These are record 2's own values. Defaults for its kind 12 would read "10|100|5|0|0|".
    CHECK(ParamTexts(d) == "10|50|5|3|2|");
    d.Select(kEffectKindCombo, 10);
    CHECK(ParamTexts(d) == "10|32|64|0|0|");
}

TEST_CASE("the colour swatch shows only for 色変化 and follows the colour typed")
{
    WindowFixture f;
    // The palette is shared by the whole program, so it is saved here and put back at the end for
    // the tests that follow.
    RGBQUAD saved[256];
    std::copy(g_Palette, g_Palette + 256, saved);
    g_Palette[40] = {0x30, 0x20, 0x10, 0};  // blue, green, red
    f.Open();
    auto& page = static_cast<cCharaEffectPage&>(f.Show(kDbCharaEffectPage));
    DialogDriver d(page);
    d.Select(kEffectKindCombo, 11);
    CHECK_FALSE(IsWindowVisible(d.Item(kEffectSwatch)));
    d.Select(kEffectKindCombo, 12);
    CHECK(IsWindowVisible(d.Item(kEffectSwatch)));
    // The fourth parameter is the palette index of the colour. The swatch has to follow the typing
    // itself, as the edit is not left before the dot is read.
    d.SetText(kEffectParamEdits[3], "40");
    const uint8_t* dot = page.Swatch().m_Dib.GetBits();
    // The dots are stored blue, green, red, so the bytes are turned round to give 0x102030, the
    // colour put into entry 40.
    CHECK((int(dot[2]) << 16 | int(dot[1]) << 8 | dot[0]) == 0x102030);
    std::copy(saved, saved + 256, g_Palette);
}

TEST_CASE("the screen page uses the screen kinds")
{
    WindowFixture f;
    f.Open();
    DialogDriver d(f.Show(kDbScrEffectPage));
    // The count separates the two schemes: the character page's combo has at least 16 kinds, as
    // combo 15 is chosen there.
    CHECK(d.Items(kEffectKindCombo).size() == 13u);
    d.Select(kEffectKindCombo, 0);
    CHECK(d.Text(1166) == "開始座標X(dot)");
    d.Select(kEffectKindCombo, 1);
    CHECK(ParamTexts(d) == "10|4|4|0|0|");
    CHECK(ParamEnables(d) == "11100");
}

TEST_CASE("music: 再生 plays the stored path and restarts it, nothing for no path, closing stops it")
{
    WindowFixture f;
    // Made before the window opens and still alive when it closes, so the stop sent on closing is
    // logged too.
    LoggedMusic music;
    f.Open();
    DialogDriver d(f.Show(kDbBgmPage));
    d.Click(kPagePlayButton);
    CHECK(music.m_vCalls.empty());
    d.SetText(kPagePathEdit, "bgm\\Theme.ogg");
    d.Click(kPagePlayButton);
    d.Click(kPagePlayButton);
    // The second click plays the path from the start again; no stop is logged between the two
    // calls.
    CHECK(music.m_vCalls == std::vector<std::string>{"play bgm\\Theme.ogg", "play bgm\\Theme.ogg"});

    SUBCASE("music that does not play is reported and ends the command")
    {
        music.m_bPlays = false;
        // Typing the path may have turned Apply on. It is switched off here, so if it is on
        // afterwards, the play command did it.
        EnableWindow(GetDlgItem(f.Window().m_hWnd, kApplyButton), FALSE);
        // The command alone, without the focus moving to the button.
        SendMessageA(d.m_Dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(kPagePlayButton, BN_CLICKED), 0);
        CHECK(f.Messages() == std::vector<std::string>{"読み込み失敗！"});
        CHECK_FALSE(f.ApplyEnabled());
        music.m_bPlays = true;
    }
    f.Press(PSBTN_CANCEL);
    CHECK(g_lpDatabaseWindow == nullptr);
    CHECK(music.m_vCalls.back() == "stop");
}

TEST_CASE("sound: 再生 with no path does nothing, a file that does not play is reported, and playing changes no value")
{
    WindowFixture f;
    f.Open();
    DialogDriver d(f.Show(kDbSoundPage));
    d.Click(kPagePlayButton);
    CHECK(f.Messages().empty());
    d.SetText(kPagePathEdit, "wave\\Gone.wav");
    // Apply starts from off, so the check below shows that a failed play does not count as an
    // edit.
    EnableWindow(GetDlgItem(f.Window().m_hWnd, kApplyButton), FALSE);
    d.Click(kPagePlayButton);
    CHECK(f.Messages() == std::vector<std::string>{"読み込み失敗！"});
    CHECK_FALSE(f.ApplyEnabled());
}

TEST_CASE("sound: a chosen file is stored at once; the name from it keeps 12 characters")
{
    WindowFixture f;
    f.Open();
    auto& page = static_cast<cSoundPage&>(f.Show(kDbSoundPage));
    DialogDriver d(page);
    char folder[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof folder, folder);
    d.Click(kPageNameFromFileCheck);
    // The fixture's file choice answers with this path, so it must be set before the browse button
    // is clicked. It lies below the current directory, which is what becomes the leading ".\" of
    // the stored path.
    g_chosenFile = std::string(folder) + "\\wave\\ThunderAndRain.wav";
    d.Click(kPageBrowseButton);
    CHECK(page.Working().At(1).m_strPath == ".\\wave\\ThunderAndRain.wav");
    // "ThunderAndRain" has 14 characters; the first 12 are kept.
    CHECK(page.Working().At(1).m_strName == "ThunderAndRa");
}

TEST_CASE("OK writes what the new pages edited, and the files read back the same")
{
    WindowFixture f;
    f.Open();
    const std::pair<int, const char*> names[] = {{kDbSwordTypePage, "剣"}, {kDbEffectPage, "爆発"},
                                                 {kDbCharaEffectPage, "揺れ"}, {kDbScrEffectPage, "地震"},
                                                 {kDbSoundPage, "足音"}, {kDbBgmPage, "街"}};
    // Each page is left with its edit not yet applied, so OK has to gather the edits of pages that
    // are no longer in front.
    for (auto [index, name] : names)
        DialogDriver(f.Show(index)).SetText(kPageNameEdit, name);
    f.Press(PSBTN_OK);
    REQUIRE(g_lpDatabaseWindow == nullptr);
    CHECK(g_Database.m_vSwordTypes.At(0).m_strName == "剣");
    CHECK(g_Database.m_vEffects.At(1).m_strName == "爆発");
    CHECK(g_Database.m_vCharaEffects.At(1).m_strName == "揺れ");
    CHECK(g_Database.m_vScrEffects.At(1).m_strName == "地震");
    CHECK(g_Database.m_vSounds.At(1).m_strName == "足音");
    CHECK(g_Database.m_vBgms.At(1).m_strName == "街");
    // Loaded into a fresh object, so the comparison is with what is on disk and not with memory.
    cEdDatabase read;
    REQUIRE(read.LoadDatabases(DatabasePathsFrom(ProjectPaths.Data())));
    CHECK(Equals(read, g_Database));
}
