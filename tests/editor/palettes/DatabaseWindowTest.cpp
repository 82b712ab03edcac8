// The database window under Wine with a fixture project: working copies and Cancel, OK and
// Apply writing the ten files, the shared page commands, the file choice, the previews and their
// idle tick, the pattern dialog from both animation pages, the sub-dialogs' OK and 適用, the
// character bitmaps' reload and a save that fails.
#include "tests/editor/palettes/DatabaseFixture.h"

#include "editor/app/EditorGlobals.h"
#include "editor/app/CharaExcBitmaps.h"
#include "editor/app/EditorMain.h"
#include "editor/palettes/AnimePage.h"
#include "editor/palettes/AnimePatternDlg.h"
#include "editor/palettes/AnimePreview.h"
#include "editor/palettes/AnimeSetPage.h"
#include "editor/palettes/CharaExcPage.h"
#include "editor/palettes/EffectFrameDlg.h"
#include "editor/palettes/EffectPage.h"
#include "editor/palettes/GraphicPicker.h"
#include "editor/palettes/PicturePage.h"
#include "editor/palettes/SwordPosDlg.h"
#include "editor/palettes/SwordTypePage.h"
#include "records/ProjectPaths.h"
#include "tests/support/BmpFile.h"
#include "tests/support/DialogHarness.h"
#include "tests/support/MessageBoxHook.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>


TEST_CASE("every page's template holds the ids its bindings name")
{
    WindowFixture f;
    cDatabaseWindow& window = f.Open();
    struct Page {
        int index;
        unsigned dialog;
        std::vector<unsigned> ids;
    } pages[] = {
        {kDbAnimeSetPage, kAnimeSetPageId, {1159, 1160, 1066, 1056, 11071, 1002, 1201, 1202, 1199, 1200, 1263, 1264, 1067, 1254, 1036, 1037, 1446, 1038, 1039, 1070}},
        {kDbAnimePage, kAnimePageId, {1160, 1066, 1056, 11071, 1002, 1226, 1254, 1036, 1037, 1446, 1038, 1039, 1070}},
        {kDbCharaExcPage, kCharaExcPageId, {1054, 1066, 1056, 11071, 1002, 14390, 1003, 1055, 14391, 1266}},
        {kDbPicturePage, kPicturePageId, {1232, 1066, 1056, 11071, 1002, 14390, 1003, 1055}},
        {-1, kAnimePatternDlgId, {1206, 1066, 1067, 1201, 1202, 1203, 1204, 1205, 1070, 1000, 1001}},
    };
    for (const Page& page : pages) {
        CAPTURE(page.dialog);
        BoundIds ids;
        for (unsigned id : page.ids)
            ids.Add(id, "control");
        CHECK(CheckBoundIds(page.dialog, ids) == 0);
    }
    CHECK(window.GetCurPage() == 0);
    char title[64] = "";
    GetWindowTextA(window.m_hWnd, title, sizeof title);
    CHECK(std::string(title) == "データベース");
}

TEST_CASE("Cancel leaves every database as it was, apart from the growth to each page's minimum")
{
    WindowFixture f;
    // Both databases are made shorter than their pages allow, and the copy is taken after that, so
    // the growth caused by opening the window is part of what is tested.
    g_Database.m_vAnimes.resize(1);
    g_Database.m_vBmpCharaExcs.clear();
    cEdDatabase before = g_Database;
    f.Open();
    cDatabasePage& anime = f.Show(kDbAnimePage);
    DialogDriver(anime).SetText(kPageNameEdit, "歩く");
    ListCommand(anime, kAnimePageListId, 40002);  // Ctrl+I: a new record
    CHECK(f.ApplyEnabled());
    f.Press(PSBTN_CANCEL);
    CHECK(g_lpDatabaseWindow == nullptr);

    // The growth is repeated by hand on the copy: one animation becomes two, and no character
    // bitmaps become two. The typed name and the inserted record must not appear.
    before.m_vAnimes.push_back(cEdAnime());
    before.m_vBmpCharaExcs.resize(2);
    CHECK(Equals(g_Database, before));
}

TEST_CASE("OK writes all ten files as the records' own writers do, a page never shown included")
{
    WindowFixture f;
    g_Database.m_vPictures.resize(1);  // the picture page raises it to two before anything is shown
    f.Open();
    cDatabasePage& anime = f.Show(kDbAnimePage);
    DialogDriver(anime).SetText(kPageNameEdit, "歩く");
    // OK while another page is in front: the first page still applies every page.
    f.Show(kDbCharaExcPage);
    f.Press(PSBTN_OK);
    CHECK(g_lpDatabaseWindow == nullptr);
    // Read before SaveDatabases runs below. That call writes to the same paths, so reading later
    // would compare the expected files with themselves.
    const std::vector<Bytes> written = DatabaseFiles();

    // Builds the expected result from the defaults plus the edit and the two growths. It matches
    // only as long as the fixture's project starts from the same defaults.
    cEdDatabase expected;
    expected.SetDefaults();
    // The name's edit stores what the page shows: the sample number stays the stored 0, below
    // the 1 its range starts at.
    expected.m_vAnimes.At(1).m_strName = "歩く";
    expected.m_vBmpCharaExcs.resize(2);
    expected.m_vPictures.resize(2);
    REQUIRE(expected.SaveDatabases(DatabasePathsFrom(ProjectPaths.Data())));
    const std::vector<Bytes> expectedFiles = DatabaseFiles();
    for (int i = 0; i < kDatabaseCount; ++i) {
        CAPTURE(i);
        CHECK(written[i] == expectedFiles[i]);
    }
    CHECK(g_Database.m_vAnimes.At(1).m_strName == "歩く");
}

TEST_CASE("every page shown and OK without an edit: each file stays byte for byte, stored values out of the edits' ranges included")
{
    WindowFixture f;
    // Values the edits' own ranges do not take: a new animation's and set's sample number 0 (no
    // graphic; the edit counts from 1), a start frame past a character's 19, and effect parameters
    // below and above their kind's range.
    cEdAnime& setStand = g_Database.m_vAnimeSets.At(0).m_vAnimes.At(ANIMESET_STAND);
    setStand.m_sSampleNo = 0;
    setStand.m_sSampleFrame = 0;
    g_Database.m_vAnimes.At(1).m_sSampleNo = 0;
    g_Database.m_vAnimes.At(1).m_sSampleFrame = 25;
    g_Database.m_vCharaEffects.resize(2);
    cEdCharaEffect& charaEffect = g_Database.m_vCharaEffects.At(1);
    charaEffect.m_nKind = 1;
    charaEffect.m_nParams[0] = 0;  // kind 1's run time starts at 1
    g_Database.m_vScrEffects.resize(2);
    cEdScrEffect& screenEffect = g_Database.m_vScrEffects.At(1);
    screenEffect.m_nKind = 1;
    screenEffect.m_nParams[1] = 900;  // kind 1's start X reaches 640
    // Each page's minimum, which a page raises a shorter database to.
    g_Database.m_vBmpCharaExcs.resize(2);
    // The odd values are saved before the window opens, so the files and g_Database agree and the
    // bytes read next are a fair starting point.
    REQUIRE(g_Database.SaveDatabases(DatabasePathsFrom(ProjectPaths.Data())));
    const std::vector<Bytes> before = DatabaseFiles();

    f.Open();
    // Showing a page loads its record into the edits. This is the step at which a clamped value
    // could find its way back into the data.
    for (int page = 0; page < kDbPageCount; ++page)
        f.Show(page);
    // Filling the edits must not count as a change by the user, even where a shown value is out of
    // its range.
    CHECK_FALSE(f.ApplyEnabled());
    f.Press(PSBTN_OK);
    REQUIRE(g_lpDatabaseWindow == nullptr);
    const std::vector<Bytes> after = DatabaseFiles();
    for (int i = 0; i < kDatabaseCount; ++i) {
        CAPTURE(std::string(DatabasePathsFrom(ProjectPaths.Data())[size_t(i)]));
        CHECK(after[size_t(i)] == before[size_t(i)]);
    }
}

TEST_CASE("the main list's count, clear and cut follow the page conventions")
{
    WindowFixture f;
    f.Open();
    cDatabasePage& anime = f.Show(kDbAnimePage);
    auto& animes = static_cast<cAnimePage&>(anime).Working();

    SUBCASE("データ数 5 on the animation page gives six entries, entry 0 included")
    {
        // The number typed leaves entry 0 out, so 5 gives 5 + 1 = 6 entries. The working copy
        // changes first, and Apply then carries the new size to g_Database.
        f.m_fnDialog = [](HWND dialog) {
            SetDlgItemTextA(dialog, 1003, "5");
            return 1000;
        };
        DialogDriver(anime).Click(kPageCountButton);
        f.Pump();
        CHECK(animes.size() == 6u);
        f.Press(PSBTN_APPLYNOW);
        CHECK(g_Database.m_vAnimes.size() == 6u);
    }
    SUBCASE("Delete clears the selected records and removes none")
    {
        animes.At(1).m_strName = "走る";
        // The fixture starts with two entries; the two inserts make four, numbers 0 to 3.
        ListCommand(anime, kAnimePageListId, 40002);
        ListCommand(anime, kAnimePageListId, 40002);
        REQUIRE(animes.size() == 4u);
        animes.At(2).m_strName = "跳ぶ";
        animes.At(3).m_strName = "泳ぐ";
        // The list starts at record 1, so rows 0 and 2 are records 1 and 3. Record 2 lies between
        // them and must keep its name, which shows that the selection is taken row by row and not
        // as a range.
        SelectRows(anime, kAnimePageListId, {0, 2});
        ListCommand(anime, kAnimePageListId, 40008);
        CHECK(animes.size() == 4u);
        CHECK(animes.At(1).m_strName.empty());
        CHECK(animes.At(2).m_strName == "跳ぶ");
        CHECK(animes.At(3).m_strName.empty());
    }
    SUBCASE("a cut asks first, and removes nothing when the user declines")
    {
        ListCommand(anime, kAnimePageListId, 40002);
        REQUIRE(animes.size() == 3u);
        SelectRows(anime, kAnimePageListId, {0});
        // g_cutAnswer stands for the user's answer and g_cutQuestions counts how often it was
        // asked for. The declined cut must ask but leave all three entries.
        g_cutAnswer = false;
        ListCommand(anime, kAnimePageListId, 40009);
        CHECK(g_cutQuestions == 1);
        CHECK(animes.size() == 3u);
        g_cutAnswer = true;
        // A second command id that also cuts: it asks again, so the count goes to 2, and with a
        // yes the three entries become two.
        ListCommand(anime, kAnimePageListId, 40038);
        CHECK(g_cutQuestions == 2);
        CHECK(animes.size() == 2u);
    }
}

TEST_CASE("the file choice takes a path relative to the project and the name from the file")
{
    WindowFixture f;
    f.Open();
    cDatabasePage& page = f.Show(kDbPicturePage);
    DialogDriver d(page);
    char folder[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof folder, folder);

    SUBCASE("a file on another drive is not taken and Apply stays off")
    {
        // Apply is switched off by hand, so it can only be on at the end if the refused file
        // counted as an edit.
        EnableWindow(GetDlgItem(f.Window().m_hWnd, kApplyButton), FALSE);
        const std::string before = d.Text(kPagePathEdit);
        // There is no relative path from one drive to another. The letter is chosen to differ from
        // the current directory's, wherever the tests are run: D for a project on C, otherwise C.
        g_chosenFile = std::string(folder).front() == 'C' ? "D:\\pictures\\Sea.bmp" : "C:\\pictures\\Sea.bmp";
        // The command alone, without the focus moving to the button.
        SendMessageA(page.m_hWnd, WM_COMMAND, MAKEWPARAM(kPageBrowseButton, BN_CLICKED), 0);
        CHECK(d.Text(kPagePathEdit) == before);
        CHECK_FALSE(f.ApplyEnabled());
    }
    SUBCASE("a file in the project becomes relative; with the name switch on the name follows, cut to 12")
    {
        // With the switch on, the name comes from the file, so its edit is closed to typing.
        d.Click(kPageNameFromFileCheck);
        CHECK_FALSE(d.Enabled(kPageNameEdit));
        g_chosenFile = std::string(folder) + "\\bmp\\picture\\SunsetOverTheSea.bmp";
        d.Click(kPageBrowseButton);
        CHECK(d.Text(kPagePathEdit) == ".\\bmp\\picture\\SunsetOverTheSea.bmp");
        // "SunsetOverTheSea" has 16 characters and is cut after the 12th, both in the edit and in
        // the stored record.
        CHECK(d.Text(kPageNameEdit) == "SunsetOverTh");
        auto& picture = static_cast<cPicturePage&>(page).Working().At(1);
        CHECK(picture.m_strName == "SunsetOverTh");
        CHECK(picture.m_strPath == ".\\bmp\\picture\\SunsetOverTheSea.bmp");
        // Turning the switch off gives the edit back but keeps the name it received.
        d.Click(kPageNameFromFileCheck);
        CHECK(d.Enabled(kPageNameEdit));
        CHECK(d.Text(kPageNameEdit) == "SunsetOverTh");
    }
}

TEST_CASE("the preview shows each step for its time in sixths of an idle tick, looping")
{
    cEdAnime anime;
    anime.m_vPatterns.clear();
    // Each pair is a step's frame and its time: frame 0 for 2 units, then frame 3 for 1 unit. One
    // unit lasts six ticks, so full steps take 12 and 6 ticks.
    for (auto [frame, time] : {std::pair{0, 2}, std::pair{3, 1}}) {
        cEdAnimePattern step;
        step.m_nFrame = frame;
        step.m_nTime = time;
        anime.m_vPatterns.push_back(step);
    }
    // The preview is shared state, and this call restarts it, so the ticks below are counted from
    // a known point.
    SetPreviewAnimation(anime);
    std::vector<int> frames;
    for (int tick = 0; tick < 11 + 6 + 12 + 6; ++tick)
        frames.push_back(PreviewFrame(10, 0, 1));
    std::vector<int> expected;
    // Right after the restart the first step lasts one tick less.
    expected.insert(expected.end(), 11, 10);
    expected.insert(expected.end(), 6, 13);
    expected.insert(expected.end(), 12, 10);
    expected.insert(expected.end(), 6, 13);
    expected.push_back(10);
    // The 36th call comes after 11 + 6 + 12 + 6 = 35 ticks and must be back on the first step,
    // which proves the second loop as well.
    frames.push_back(PreviewFrame(10, 0, 1));
    CHECK(frames == expected);
    // Base 10, shift 2 and step frame 0 make 12. An advance of 0 reads the frame without moving
    // the preview, as a plain redraw needs.
    CHECK(PreviewFrame(10, 2, 0) == 12);  // without advance: the shown step plus the shift
}

TEST_CASE("the idle tick steps the preview only while an animation page is in front")
{
    WindowFixture f;
    cDatabaseWindow& window = f.Open();
    CHECK(IdlePreviewRunning());
    struct Case {
        int page;
        bool steps;
    } cases[] = {{kDbAnimeSetPage, true}, {kDbAnimePage, true}, {kDbCharaExcPage, false}, {kDbPicturePage, false}};
    for (const Case& c : cases) {
        CAPTURE(c.page);
        f.Show(c.page);
        CHECK(IdlePreviewRunning() == c.steps);
        // Restarts the preview's tick count, so a single step leaves it at exactly 1 and a page
        // without animation leaves it at some other value.
        SetPreviewAnimation(g_Database.m_vAnimes.At(1));
        window.TickPreview(1);
        CHECK((g_AnimePreview.GetTick() == 1) == c.steps);
    }
    f.Press(PSBTN_CANCEL);
    // Once the window is closed, the idle tick must have nothing left to step.
    CHECK_FALSE(IdlePreviewRunning());
}

TEST_CASE("the set page: flying slots shift the preview, an edited slot takes the set's sample")
{
    WindowFixture f;
    f.Open();
    auto& page = static_cast<cAnimeSetPage&>(f.Show(kDbAnimeSetPage));
    DialogDriver d(page);
    CHECK(d.Items(kSlotListId) == std::vector<std::string>{"立ち ×1", "立ち移動 ×1", "飛行 ×1", "飛行移動 ×1"});
    d.SetText(kFlyShiftEdit, "3");
    // The set's sample is changed to values that differ from those in its slots, which lets the
    // checks further down tell whether a slot took them.
    d.Select(kSampleKindCombo, 4);
    d.SetText(kSampleNoEdit, "1");
    d.SetText(kSampleFrameEdit, "7");
    struct Case {
        int slot;
        int shift;
    } cases[] = {{ANIMESET_STAND_MOVE, 0}, {ANIMESET_FLY, 3}, {ANIMESET_FLY_MOVE, 3}};
    // The loop ends on ANIMESET_FLY_MOVE, and the edit button below relies on that slot still
    // being selected.
    for (const Case& c : cases) {
        CAPTURE(c.slot);
        d.Select(kSlotListId, c.slot);
        page.DrawPreview(0);
        // The frame drawn is the start frame 7, plus the shift for a flying slot, plus the frame
        // of the animation's current step. The standing slot therefore gets no shift.
        CHECK(page.m_nPreviewFrame == 7 + c.shift + g_AnimePreview.GetValue());
    }

    // "編集" on slot 3: the dialog opens with the mark disabled; Cancel keeps the slot as it was,
    // OK stores it with the set's sample.
    bool markEnabled = true;
    // Captured by reference, so the same callback answers Cancel the first time and OK after the
    // variable is changed.
    int answer = kPatternCancelButton;
    f.m_fnDialog = [&](HWND dialog) {
        markEnabled = IsWindowEnabled(GetDlgItem(dialog, kPatternRunCheck));
        return answer;
    };
    d.Click(kSlotEditButton);
    f.Pump();
    CHECK_FALSE(markEnabled);
    const cEdAnimeSet& set = page.Working().At(0);
    const cEdAnime& slot = set.m_vAnimes.At(ANIMESET_FLY_MOVE);
    // After Cancel the slot still has its own sample, although the page's edits already show kind
    // 4, number 1 and frame 7.
    CHECK(int(slot.m_cSampleKind) == kSampleKindChara);
    CHECK(slot.m_sSampleFrame == 0);
    CHECK(slot.m_vPatterns.size() == 1u);

    answer = kPatternOkButton;
    d.Click(kSlotEditButton);
    f.Pump();
    // OK stores the sample even though the steps were not changed: the slot takes kind, number and
    // start frame from the page's edits.
    CHECK(int(slot.m_cSampleKind) == 4);
    CHECK(slot.m_sSampleNo == 1);
    CHECK(slot.m_sSampleFrame == 7);
    CHECK(slot.m_vPatterns.size() == 1u);
}

TEST_CASE("the pattern dialog from the animation page: the mark enabled, OK writes the steps back")
{
    WindowFixture f;
    f.Open();
    auto& page = static_cast<cAnimePage&>(f.Show(kDbAnimePage));
    SelectRows(page, kAnimePageListId, {0});
    bool markEnabled = false;
    // Inserts a step and marks it, so two steps come back: the new one first with the mark, then
    // the old one without.
    f.m_fnDialog = [&](HWND dialog) {
        markEnabled = IsWindowEnabled(GetDlgItem(dialog, kPatternRunCheck));
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kPatternInsertButton, BN_CLICKED), 0);
        SendDlgItemMessageA(dialog, kPatternRunCheck, BM_SETCHECK, BST_CHECKED, 0);
        // BM_SETCHECK sends no notification, so the click is reported by hand; the dialog needs it
        // to store the mark in the current step.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kPatternRunCheck, BN_CLICKED), 0);
        return kPatternOkButton;
    };
    DialogDriver(page).Click(kAnimePatternButton);
    f.Pump();
    CHECK(markEnabled);
    const cEdAnime& anime = page.Working().At(1);
    REQUIRE(anime.m_vPatterns.size() == 2u);
    CHECK(anime.m_vPatterns.At(0).m_bRunCommand == 1);
    std::string row;
    PatternRowText(row, 0, &page.Working().At(1).m_vPatterns.At(0));
    // The mark is shown as a word in front of the frame and the time. The second row has the same
    // frame and time but no mark.
    CHECK(row == "実行 0-1");
    PatternRowText(row, 0, &page.Working().At(1).m_vPatterns.At(1));
    CHECK(row == "0-1");
}

TEST_CASE("a sub-dialog's OK turns 適用 on only when it changed what it edits; Cancel never does")
{
    struct Case {
        const char* name;
        int page;
        WORD chosenList;  // a list whose row 0 is chosen first (0: the page's own choice)
        WORD opener;
        WORD edit;        // an edit of the dialog, and a text that changes its value
        const char* text;
    } cases[] = {
        {"アニメパターン from a slot of the set page", kDbAnimeSetPage, 0, kSlotEditButton, kPatternTimeEdit, "7"},
        {"アニメパターン from パターンの編集", kDbAnimePage, kAnimePageListId, kAnimePatternButton, kPatternTimeEdit, "7"},
        {"ソードの位置 from 編集", kDbSwordTypePage, kSwordPosListId, kSwordPosEditButton, kSwordTimeEdit, "9"},
        {"an effect frame from 編集", kDbEffectPage, kEffectFrameListId, kEffectFrameEditButton, kEffectFrameTimeEdit, "5"},
    };
    // Only the last of the three answers may turn Apply on. The second keeps a changed edit but
    // cancels, the first confirms without a change.
    struct Answer {
        const char* name;
        bool change;
        int button;
        bool applyAfter;
    } answers[] = {
        {"OK without a change", false, 1000, false},
        {"Cancel after a change", true, 1001, false},
        {"OK after a change", true, 1000, true},
    };
    for (const Case& c : cases) {
        for (const Answer& a : answers) {
            const std::string name = std::string(c.name) + ", " + a.name;
            CAPTURE(name);
            // A fresh project and window for each pair of case and answer, so Apply starts off and
            // no earlier edit can turn it on.
            WindowFixture f;
            // The effect page shows effect 1, which needs a frame to edit.
            g_Database.m_vEffects.resize(2);
            g_Database.m_vEffects.At(1).m_vFrames.push_back(cEdEffectFrame());
            f.Open();
            cDatabasePage& page = f.Show(c.page);
            // Pages whose first row has to be chosen name their list here. This happens before the
            // check that Apply is off, so selecting must not count as an edit.
            if (c.chosenList)
                SelectRows(page, c.chosenList, {0});
            REQUIRE_FALSE(f.ApplyEnabled());
            int opened = 0;
            f.m_fnDialog = [&](HWND dialog) {
                ++opened;
                if (a.change)
                    SetDlgItemTextA(dialog, c.edit, c.text);
                return a.button;
            };
            DialogDriver(page).Click(c.opener);
            f.Pump();
            // Without this count, the rows that expect Apply to stay off would also pass if the
            // dialog had not opened.
            CHECK(opened == 1);
            CHECK(f.ApplyEnabled() == a.applyAfter);
            f.Press(PSBTN_CANCEL);
        }
    }
}

TEST_CASE("character bitmaps: the page raises the entries to two, Apply reloads and reports a missing file")
{
    WindowFixture f;
    g_Database.m_vBmpCharaExcs.resize(1);
    // A sheet of 64 by 32 dots that uses only palette index 1. The test needs a file that loads,
    // not a particular picture.
    WriteBmp8("bmp\\chara_sp\\Walker.bmp", 64, 32, std::vector<uint32_t>(256, 0), [](int, int) { return uint8_t(1); });
    f.Open();
    CHECK(g_Database.m_vBmpCharaExcs.size() == 2u);
    cDatabasePage& page = f.Show(kDbCharaExcPage);
    DialogDriver d(page);
    d.SetText(kPagePathEdit, "bmp\\chara_sp\\Walker.bmp");
    d.Click(kCharaExcGiantCheck);
    CHECK(d.Enabled(kCharaExcGiantCombo));
    // The scale is chosen while the switch is on, then the switch is turned off. The scale must
    // still be stored, as 3 for the combo's second entry, with the switch stored as 0.
    d.Select(kCharaExcGiantCombo, 1);
    d.Click(kCharaExcGiantCheck);
    CHECK_FALSE(d.Enabled(kCharaExcGiantCombo));
    f.Press(PSBTN_APPLYNOW);
    CHECK(f.Messages().empty());
    CHECK(g_Database.m_vBmpCharaExcs.At(1).m_nGiantScale == 3);
    CHECK(g_Database.m_vBmpCharaExcs.At(1).m_bGiant == 0);
    // Two entries give at least four pictures, and entry 1's first picture is looked for at index
    // 2. The size is required first, so the index below is in range.
    REQUIRE(g_CharaExcPictures.size() >= 4u);
    CHECK(g_CharaExcPictures.At(2).GetBits() != nullptr);

    // The path names a file that was not written. Apply takes the edit as before, and the failure
    // shows only in the reload that follows.
    d.SetText(kPagePathEdit, "bmp\\chara_sp\\Gone.bmp");
    f.Press(PSBTN_APPLYNOW);
    const std::vector<std::string> messages = f.Messages();
    // The loader's own message (naming the file) comes first, the page's last.
    REQUIRE(messages.size() >= 2u);
    CHECK(messages.front().find("bmp\\chara_sp\\Gone.bmp") != std::string::npos);
    CHECK(messages.back() == "キャラの専用bmpの生成に失敗しました！");
}

TEST_CASE("a save that fails names the files, keeps the working copies and the window open")
{
    WindowFixture f;
    f.Open();
    // A folder where Picture.dat belongs: it cannot be replaced.
    const std::string picturePath = DatabasePathsFrom(ProjectPaths.Data())[7];
    // The file has to go first, since a folder cannot be created under a name that is in use.
    DeleteFileA(picturePath.c_str());
    CreateDirectoryA(picturePath.c_str(), nullptr);
    // The file inside keeps the folder from being empty, so it cannot be removed as an empty
    // folder either and the save has to fail.
    WriteFileBytes(picturePath + "\\inside.dat", Bytes{1, 2});
    cDatabasePage& anime = f.Show(kDbAnimePage);
    DialogDriver(anime).SetText(kPageNameEdit, "歩く");
    f.Press(PSBTN_OK);
    REQUIRE(g_lpDatabaseWindow != nullptr);
    // Exactly one message is expected, and it names only the path that could not be written.
    CHECK(f.Messages() == std::vector<std::string>{DatabaseSaveErrorText({picturePath})});
    for (const AnsweredBox& box : f.m_Boxes->Boxes())
        if (!box.text.empty())
            CHECK(box.caption == "エラー");
    // The typed name is still in the working copy, so the user can clear the obstacle and press OK
    // again without losing the edit.
    CHECK(static_cast<cAnimePage&>(anime).Working().At(1).m_strName == "歩く");
    f.Press(PSBTN_CANCEL);
}

namespace {

// Entry 1 of the own bitmaps: frame 0 red, frame 1 green, loaded as the editor loads them with
// the project's palette taken from the bitmap. The palette is put back when it ends.
struct TwoFrameBitmap {
    RGBQUAD m_Palette[256];
    // Needs a living WindowFixture, because it writes into the project folder by a relative path
    // and changes g_Database. The order inside matters too: the file must exist before its palette
    // is read, and the palette must be in place before the pictures are made from it.
    TwoFrameBitmap()
    {
        std::copy(g_Palette, g_Palette + 256, m_Palette);
        // Three entries, with entry 0 not offered, leave the sample numbers 1 and 2. The range
        // test below counts on this.
        g_Database.m_vBmpCharaExcs.resize(3);
        g_Database.m_vBmpCharaExcs.At(1).m_strPath = "bmp\\chara_sp\\Walker.bmp";
        std::vector<uint32_t> colours(256, 0);
        colours[1] = 0xFF0000;
        colours[2] = 0x00FF00;
        // Each frame is 32 dots wide: the left half of the sheet uses index 1, red, and the right
        // half index 2, green.
        WriteBmp8("bmp\\chara_sp\\Walker.bmp", 64, 32, colours, [](int x, int) { return uint8_t(x < 32 ? 1 : 2); });
        REQUIRE(LoadBmpPalette("bmp\\chara_sp\\Walker.bmp"));
        REQUIRE(LoadCharaExcBitmaps(g_CharaExcPictures, g_Database.m_vBmpCharaExcs));
    }
    ~TwoFrameBitmap() { std::copy(m_Palette, m_Palette + 256, g_Palette); }
};

// The colour (0xRRGGBB) of a dot of a 32-bit surface.
uint32_t Dot(const cDib& surface, int x, int y)
{
    // A row starts at stride times y and a dot takes four bytes in the order blue, green, red. The
    // place is not checked, so x and y must lie inside the surface.
    const uint8_t* p = surface.GetBits() + surface.GetStride() * y + 4 * x;
    return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

// Records each popup menu that opens on this thread and closes it at once.
struct PopupCatcher {
    // Static, because Windows calls the hook as a plain function without an object. Two catchers
    // alive at once would therefore share the count.
    static inline int s_nOpened = 0;
    HHOOK m_hHook;
    // The hook covers only the calling thread, the one the windows under test run on. The count
    // starts again with each catcher.
    PopupCatcher() { s_nOpened = 0; m_hHook = SetWindowsHookExA(WH_CALLWNDPROC, Hook, nullptr, GetCurrentThreadId()); }
    ~PopupCatcher() { UnhookWindowsHookEx(m_hHook); }
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam)
    {
        const CWPSTRUCT* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        // lParam is read only for HC_ACTION, as the hook's contract asks. WM_INITMENUPOPUP arrives
        // just before a popup is shown, and that is the moment counted.
        if (code == HC_ACTION && call->message == WM_INITMENUPOPUP) {
            ++s_nOpened;
            // An open popup runs its own message loop until the user chooses something. Ending the
            // menu here lets the command that opened it return, so the test does not hang.
            EndMenu();
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
};

// A right click on a row of a list, as the list box passes it to its dialog.
void RightClickRow(cDatabasePage& page, WORD listId, int row)
{
    // LB_GETITEMRECT answers in the list's own coordinates, while WM_CONTEXTMENU carries screen
    // coordinates, hence the conversion. The point is moved 4 dots right and 1 down so that it
    // falls inside the row and not on its edge. The row must exist and be visible.
    HWND list = GetDlgItem(page.m_hWnd, listId);
    RECT rect;
    SendMessageA(list, LB_GETITEMRECT, WPARAM(row), reinterpret_cast<LPARAM>(&rect));
    POINT point = {rect.left + 4, rect.top + 1};
    ClientToScreen(list, &point);
    SendMessageA(page.m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list), MAKELPARAM(point.x, point.y));
}

} // namespace

TEST_CASE("the preview draws the sample's frame as the editor draws a character")
{
    WindowFixture f;
    // Declared after the fixture, whose project it changes, and before Open, so the window takes
    // over the three entries.
    TwoFrameBitmap bitmap;
    f.Open();
    auto& page = static_cast<cAnimePage&>(f.Show(kDbAnimePage));
    DialogDriver d(page);
    d.Select(kSampleKindCombo, kSampleKindOwnBitmap);
    d.SetText(kSampleNoEdit, "1");
    // Frames 0 and 1 are the red and green halves of the sheet. Frame 2 lies past its 64 dots, and
    // nothing but black is drawn for it.
    struct Case {
        const char* frame;
        uint32_t colour;
    } cases[] = {{"0", 0xFF0000}, {"1", 0x00FF00}, {"2", 0x000000}};
    for (const Case& c : cases) {
        CAPTURE(c.frame);
        d.SetText(kSampleFrameEdit, c.frame);
        page.DrawPreview(0);
        // The dot is taken from the middle of a 32-dot frame, away from the borders between
        // frames.
        CHECK(Dot(page.PreviewPicture().m_Dib, 16, 16) == c.colour);
    }
}

TEST_CASE("the sample kind sets the ranges: own bitmaps up to their count, 240 frames, no picker")
{
    WindowFixture f;
    TwoFrameBitmap bitmap;  // three entries: numbers 1..2
    f.Open();
    DialogDriver d(f.Show(kDbAnimePage));
    d.Select(kSampleKindCombo, kSampleKindOwnBitmap);
    CHECK_FALSE(d.Enabled(kSamplePickButton));
    CHECK(d.Enabled(kSampleFrameEdit));
    // With three entries the highest number is 2, so the 5 becomes 2 when the edit is left. Frames
    // count from 0, so 240 of them end at 239 and the 300 becomes that.
    d.SetText(kSampleNoEdit, "5");
    d.LeaveEdit(kSampleNoEdit);
    CHECK(d.Text(kSampleNoEdit) == "2");
    d.SetText(kSampleFrameEdit, "300");
    d.LeaveEdit(kSampleFrameEdit);
    CHECK(d.Text(kSampleFrameEdit) == "239");

    // Changing the kind applies the new range at once, without leaving the edit: 239 drops to a
    // character's last frame, 19.
    d.Select(kSampleKindCombo, kSampleKindChara);
    CHECK(d.Enabled(kSamplePickButton));
    CHECK(d.Text(kSampleFrameEdit) == "19");
    // This kind is the reverse of an own bitmap: it has a sheet to pick from but no start frame to
    // set.
    d.Select(kSampleKindCombo, 2);
    CHECK_FALSE(d.Enabled(kSampleFrameEdit));
    CHECK(d.Enabled(kSamplePickButton));
}

TEST_CASE("a command shows the stored sample again in edits that show another value before it returns")
{
    WindowFixture f;
    f.Open();
    auto& page = static_cast<cAnimePage&>(f.Show(kDbAnimePage));
    DialogDriver d(page);
    // Written straight into the working copy, so the edits still show the old sample until the
    // page next compares the two.
    page.Working().At(1).m_sSampleNo = 50;
    page.Working().At(1).m_sSampleFrame = 7;
    // A command of no bound control: the enable update sees the difference, nothing is stored.
    SendMessageA(page.m_hWnd, WM_COMMAND, MAKEWPARAM(0, 0), 0);
    CHECK(d.Text(kSampleNoEdit) == "50");
    CHECK(d.Text(kSampleFrameEdit) == "7");
}

// Down in a page's main list from a record whose sample range starts at 1 to one that stores
// sample number 0 (a new record's "no graphic") and an own-bitmap start frame past a character's
// 19: the edits show the stored values once the key is handled, they stay so while another page
// is in front and the editor's idle step runs for every window, and a name typed after the key
// stores the sample as it was.
TEST_CASE("Down in the main list shows the next record's stored sample at once, and it stays while another page is in front")
{
    struct Case {
        const char* name;
        int page;
        WORD list;
        int row;  // the record's row: the animation list starts at record 1, the set list at 0
    };
    const Case cases[] = {
        {"the animation page", kDbAnimePage, kAnimePageListId, 1},
        {"the basic animation set page", kDbAnimeSetPage, kAnimeSetListId, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        WindowFixture f;
        TwoFrameBitmap bitmap;
        // The databases are sized before the references below are taken. A resize after that could
        // move the records and leave the references dangling.
        g_Database.m_vAnimes.resize(3);
        g_Database.m_vAnimeSets.resize(2);
        cEdAnime& from = c.page == kDbAnimePage ? g_Database.m_vAnimes.At(c.row)
                                                : g_Database.m_vAnimeSets.At(c.row).m_vAnimes.At(ANIMESET_STAND);
        cEdAnime& to = c.page == kDbAnimePage ? g_Database.m_vAnimes.At(c.row + 1)
                                              : g_Database.m_vAnimeSets.At(c.row + 1).m_vAnimes.At(ANIMESET_STAND);
        // The first record has a character sample with a number and frame inside the ranges, so
        // the edits hold different ranges and values from those the next record needs.
        from.m_cSampleKind = kSampleKindChara;
        from.m_sSampleNo = 5;
        from.m_sSampleFrame = 3;
        to.m_cSampleKind = kSampleKindOwnBitmap;
        to.m_sSampleNo = 0;
        to.m_sSampleFrame = 25;
        f.Open();
        cDatabasePage& page = f.Show(c.page);
        DialogDriver d(page);
        REQUIRE(d.Text(kSampleNoEdit) == "5");
        SetFocus(d.Item(c.list));
        // The key goes to the list that has the focus and moves the selection from row 0 to row 1.
        // The texts are read straight afterwards, without an idle step in between.
        d.PressKey(VK_DOWN);
        REQUIRE(d.Selection(c.list) == 1);
        const std::string number = d.Text(kSampleNoEdit);
        const std::string frame = d.Text(kSampleFrameEdit);
        CHECK(number == "0");
        CHECK(frame == "25");

        f.Show(kDbPicturePage);
        // The loop runs over its own copy of the window list, so a change to the manager's list
        // during OnIdle would not disturb it.
        const std::vector<WND_CLASS*> windows = g_WndManager.Windows();
        for (WND_CLASS* window : windows)
            window->OnIdle();
        f.Pump();
        CHECK(d.Text(kSampleNoEdit) == number);
        CHECK(d.Text(kSampleFrameEdit) == frame);

        f.Show(c.page);
        // Storing the name also goes through the page's other edits. It is the moment when 0 and
        // 25 would be clamped to 1 and 19 if the edits still had the earlier record's ranges.
        d.SetText(kPageNameEdit, "跳ぶ");
        f.Press(PSBTN_APPLYNOW);
        // Looked up again from g_Database, because the earlier reference was taken before Apply
        // wrote the database.
        const cEdAnime& stored = c.page == kDbAnimePage ? g_Database.m_vAnimes.At(c.row + 1)
                                                        : g_Database.m_vAnimeSets.At(c.row + 1).m_vAnimes.At(ANIMESET_STAND);
        CHECK(stored.m_sSampleNo == 0);
        CHECK(stored.m_sSampleFrame == 25);
    }
}

TEST_CASE("the set page shows a stored own-bitmap start frame past 19 once made, and the next edit keeps it")
{
    WindowFixture f;
    TwoFrameBitmap bitmap;
    if (g_Database.m_vAnimeSets.empty())
        g_Database.m_vAnimeSets.resize(1);
    cEdAnime& stand = g_Database.m_vAnimeSets.At(0).m_vAnimes.At(ANIMESET_STAND);
    stand.m_cSampleKind = kSampleKindOwnBitmap;
    stand.m_sSampleNo = 1;
    stand.m_sSampleFrame = 25;
    f.Open();
    auto& page = static_cast<cAnimeSetPage&>(f.Show(kDbAnimeSetPage));
    DialogDriver d(page);
    // Read right after the page is made, with no key or selection change to trigger a refresh. The
    // range for an own bitmap must already hold at this point, or 25 would be cut to 19.
    CHECK(d.Text(kSampleFrameEdit) == "25");
    d.SetText(kPageNameEdit, "歩き");
    const cEdAnime& stored = page.Working().At(0).m_vAnimes.At(ANIMESET_STAND);
    CHECK(stored.m_sSampleFrame == 25);
    CHECK(page.Working().At(0).m_strName == "歩き");
}

TEST_CASE("coming to the front reloads the page's edit buffer from its working copy")
{
    WindowFixture f;
    f.Open();
    auto& page = static_cast<cAnimePage&>(f.Show(kDbAnimePage));
    // Changes the working copy behind the page's back. The edit buffer is a separate copy and
    // keeps the old name while the page is left and another one is in front.
    page.Working().At(1).m_strName = "跳ねる";
    f.Show(kDbPicturePage);
    CHECK(page.EditBuffer().m_strName != "跳ねる");
    f.Show(kDbAnimePage);
    CHECK(page.EditBuffer().m_strName == "跳ねる");
}

TEST_CASE("a right click on a main list row selects it and opens the list's popup menu")
{
    WindowFixture f;
    f.Open();
    auto& page = static_cast<cAnimePage&>(f.Show(kDbAnimePage));
    // The insert makes three records, which gives the list two rows. The right click below needs
    // the second one.
    ListCommand(page, kAnimePageListId, 40002);
    REQUIRE(page.Working().size() == 3u);
    // Made only now, so a menu is counted only if the right click opens it.
    PopupCatcher popups;
    RightClickRow(page, kAnimePageListId, 1);
    CHECK(PopupCatcher::s_nOpened == 1);
    CHECK(page.List().GetCurSel() == 1);
}

TEST_CASE("the set page: a double click on a slot opens the pattern dialog; handled messages redraw the preview")
{
    WindowFixture f;
    f.Open();
    auto& page = static_cast<cAnimeSetPage&>(f.Show(kDbAnimeSetPage));
    DialogDriver d(page);
    int opened = 0;
    f.m_fnDialog = [&](HWND) {
        ++opened;
        return kPatternCancelButton;
    };
    d.Select(kSlotListId, ANIMESET_FLY);
    // The list box would send this to the page after a real double click. The slot chosen just
    // before is the one the dialog opens for.
    SendMessageA(page.m_hWnd, WM_COMMAND, MAKEWPARAM(kSlotListId, LBN_DBLCLK), LPARAM(d.Item(kSlotListId)));
    f.Pump();
    CHECK(opened == 1);

    d.SetText(kFlyShiftEdit, "5");
    // The slot changes without a notification; the next handled message draws it.
    SendMessageA(d.Item(kSlotListId), LB_SETCURSEL, ANIMESET_STAND, 0);
    // Sent only as a message that the page handles; the page is already in front. It must be
    // enough to redraw the preview for the slot that is selected now.
    NMHDR active = {page.m_hWnd, 0, UINT(PSN_SETACTIVE)};
    SendMessageA(page.m_hWnd, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&active));
    const int standing = page.m_nPreviewFrame;
    SendMessageA(d.Item(kSlotListId), LB_SETCURSEL, ANIMESET_FLY, 0);
    SendMessageA(page.m_hWnd, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&active));
    // Apart from the shift, both slots lead to the same frame, so the difference is exactly the 5
    // typed above.
    CHECK(page.m_nPreviewFrame == standing + 5);
}

TEST_CASE("the cell picker numbers cells down each column and ignores clicks beside the sheet")
{
    // A cell is 32 dots square, and a column holds 15 of them. Column 2, row 4 gives 2 * 15 + 4 =
    // 34, and the last cell is 7 * 15 + 14 = 119. The points at x 256 and y 480 are the first ones
    // outside the 8 by 15 cells and give -1.
    struct Case {
        int x, y, cell;
    } cases[] = {{0, 0, 0}, {2 * 32 + 5, 4 * 32 + 5, 34}, {7 * 32 + 31, 14 * 32 + 31, 119},
                 {256, 0, -1}, {0, 480, -1}, {-1, 10, -1}};
    for (const Case& c : cases) {
        CAPTURE(c.x);
        CAPTURE(c.y);
        CHECK(PickerCellAt(c.x, c.y) == c.cell);
    }
}

TEST_CASE("一覧 picks the sample number from the sheet; closing keeps it; own bitmaps have no sheet")
{
    WindowFixture f;
    f.Open();
    auto& page = static_cast<cAnimePage&>(f.Show(kDbAnimePage));
    DialogDriver d(page);
    d.SetText(kSampleNoEdit, "3");
    std::string caption;
    RECT view = {};
    bool click = true;
    f.m_fnDialog = [&](HWND dialog) {
        char text[64] = "";
        GetWindowTextA(dialog, text, sizeof text);
        caption = text;
        GetClientRect(dialog, &view);
        // The click lands in column 2, row 4 of the sheet, which is cell 34. It is sent, so it has
        // been handled when the callback returns; the close is posted and handled afterwards.
        if (click)
            SendMessageA(dialog, WM_LBUTTONDOWN, 0, MAKELPARAM(2 * 32 + 5, 4 * 32 + 5));
        else
            PostMessageA(dialog, WM_CLOSE, 0, 0);
        // No button ends this dialog. The click or the close does, so the callback returns 0 and
        // not a button's id.
        return 0;
    };
    d.Click(kSamplePickButton);
    f.Pump();
    CHECK(caption == "グラフィック");
    CHECK(view.right == kPickerWidth);
    CHECK(view.bottom == kPickerHeight);
    CHECK(d.Text(kSampleNoEdit) == "34");

    click = false;
    // Emptied so that the next caption check proves the dialog opened a second time, and did not
    // just find the text from the first.
    caption.clear();
    d.Click(kSamplePickButton);
    f.Pump();
    CHECK(caption == "グラフィック");
    CHECK(d.Text(kSampleNoEdit) == "34");

    int16_t number = 9;
    caption.clear();
    // Called directly, because the button is disabled for this kind. The result 0, the number
    // still at 9 and the empty caption show that it returned without opening a dialog.
    CHECK(PickGraphicByKind(&number, kSampleKindOwnBitmap, &page, nullptr) == 0);
    CHECK(number == 9);
    CHECK(caption.empty());
}
