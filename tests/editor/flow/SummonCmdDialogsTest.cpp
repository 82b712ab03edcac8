// The block, character and item summon dialogs under Wine: a new command's defaults, the palette
// and its entries, the enable rules, the force number's range, the formation's parameters and a
// summon without its shot record.
#include "editor/app/EditorGlobals.h"
#include "editor/app/StageEditState.h"
#include "editor/flow/SummonCmdDialogs.h"
#include "records/CommandNames.h"
#include "tests/editor/flow/CmdFixture.h"
#include "tests/support/DialogHarness.h"

#include <doctest/doctest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {
// Fills the global palettes for the length of one test and empties them in the destructor, which
// also runs when a failed REQUIRE leaves the test early. Entry 0 of each list is blank, so the
// usable entries start at 1. The edit source is reset here too, which lets a test change it
// without restoring it.
struct Palettes {
    Palettes()
    {
        SetRecordNames(g_CommonPalette.m_vBlockPalette, {"", "土", "岩"});
        SetRecordNames(g_Stage.m_vBlockPalette, {"", "氷", "雲", "砂"});
        SetRecordNames(g_CommonPalette.m_vCharaPalette, {"", "スライム"});
        SetRecordNames(g_CommonPalette.m_vItemPalette, {"", "鍵"});
    }
    ~Palettes()
    {
        g_CommonPalette.m_vBlockPalette.clear();
        g_Stage.m_vBlockPalette.clear();
        g_CommonPalette.m_vCharaPalette.clear();
        g_CommonPalette.m_vItemPalette.clear();
        g_EditState.m_nEntryEditSource = 0;
    }
};

// Any kind other than the block and character summons gives the item dialog, so a caller must pass
// one of the three summon kinds.
std::unique_ptr<cCmdSummonDlg> MakeSummon(int kind, const CommandEditBlock& block, cWndManager* manager)
{
    if (kind == CMD_SUMMON_BLOCK)
        return std::make_unique<cCmdSummonBlockDlg>(nullptr, nullptr, block, manager);
    if (kind == CMD_SUMMON_CHARA)
        return std::make_unique<cCmdSummonCharaDlg>(nullptr, nullptr, block, manager);
    return std::make_unique<cCmdSummonItemDlg>(nullptr, nullptr, block, manager);
}

// Works through the base class because the kind is chosen at run time, which lets one test loop
// over all three dialogs. The command is returned after the dialog has closed, with Cancel unless
// `closing` says otherwise.
cEdCommand Drive(int kind, cEdCommand command, int isNew, const std::function<void(DialogDriver&)>& drive,
                 WORD closing = 1001)
{
    cWndManager manager;
    std::unique_ptr<cCmdSummonDlg> dialog = MakeSummon(kind, Block(command, isNew), &manager);
    RunModal(*dialog, [&](DialogDriver& d) {
        drive(d);
        d.Click(closing);
    });
    return command;
}
} // namespace

TEST_CASE("a new block summon opens on the common palette's first block, failing on enemies only")
{
    Palettes palettes;
    cEdCommand command = Drive(CMD_SUMMON_BLOCK, Command(CMD_SUMMON_BLOCK), 1, [](DialogDriver& d) {
        CHECK(d.Text(1129) == "ブロックを召喚");
        CHECK(d.Text(1379) == "コモンパレット");
        CHECK(d.Text(1385) == "001 土");
        CHECK(d.Text(1069) == "1");
        CHECK(d.Text(12641) == "直進A");
        CHECK(d.Text(1151) == "間隔(hbl)");
        CHECK(d.Enabled(1041));
        CHECK_FALSE(d.Enabled(1042));
        CHECK_FALSE(d.Enabled(1043));
        CHECK(d.CheckState(1057) == BST_CHECKED);
        CHECK(d.CheckState(1054) == BST_UNCHECKED);
        CHECK(d.CheckState(1053) == BST_CHECKED);
    });
    // The dialog was closed with Cancel, yet the new command has its shot record, time 1 and entry
    // 1. These defaults are therefore in place without OK.
    REQUIRE(command.GetShot());
    CHECK(command.m_sTime == 1);
    CHECK(command.GetShot()->m_sSummonIndex == 1);
}

TEST_CASE("removing blocks needs no palette, entry or failure checks")
{
    Palettes palettes;
    // In order: the palette, the entry and the two failure checks.
    const WORD ids[] = {1379, 1385, 1054, 1057};
    std::vector<bool> removing, both;
    Drive(CMD_SUMMON_BLOCK, Command(CMD_SUMMON_BLOCK), 1, [&](DialogDriver& d) {
        d.Select(1129, 1);
        for (WORD id : ids)
            removing.push_back(d.Enabled(id));
        // The same dialog goes from removing to the third mode, so the four controls must also
        // come back after having been greyed.
        d.Select(1129, 2);
        for (WORD id : ids)
            both.push_back(d.Enabled(id));
    });
    CHECK(removing == std::vector<bool>{false, false, false, false});
    CHECK(both == std::vector<bool>{true, true, true, true});
}

TEST_CASE("the stage palette's blocks replace the common ones, keeping the entry number")
{
    Palettes palettes;
    std::vector<std::string> rows;
    std::string entry;
    cEdCommand stored = Command(CMD_SUMMON_BLOCK);
    // Entry 2 exists in both palettes under different names, 岩 and 雲. After the switch the row
    // must show 雲, which proves that the number was kept and the name looked up again.
    stored.NewShot().m_sSummonIndex = 2;
    cEdCommand result = Drive(CMD_SUMMON_BLOCK, stored, 0, [&](DialogDriver& d) {
        CHECK(d.Items(1385) == std::vector<std::string>{"001 土", "002 岩"});
        d.Select(1379, 1);
        rows = d.Items(1385);
        entry = d.Text(1385);
    }, 1000);
    CHECK(rows == std::vector<std::string>{"001 氷", "002 雲", "003 砂"});
    CHECK(entry == "002 雲");
    CHECK(result.GetShot()->m_cSummonPalette == 1);
    CHECK(result.GetShot()->m_sSummonIndex == 2);
}

TEST_CASE("while a common-palette entry is edited every summon offers the common palette only")
{
    Palettes palettes;
    for (int kind : {CMD_SUMMON_BLOCK, CMD_SUMMON_CHARA, CMD_SUMMON_ITEM}) {
        CAPTURE(kind);
        for (int source : {kEditPlacedObject, kEditCommonPaletteEntry}) {
            CAPTURE(source);
            // Set before the dialog opens, as the palette rows are read from a freshly opened
            // dialog. The Palettes object resets it at the end of the test.
            g_EditState.m_nEntryEditSource = source;
            std::vector<std::string> rows;
            Drive(kind, Command(kind), 1, [&](DialogDriver& d) { rows = d.Items(1379); });
            if (source == kEditCommonPaletteEntry)
                CHECK(rows == std::vector<std::string>{"コモンパレット"});
            else
                CHECK(rows == std::vector<std::string>{"コモンパレット", "ステージパレット"});
        }
    }
}

TEST_CASE("a new character summon lives 10 s with no score; a force number of 0..7 only when chosen")
{
    Palettes palettes;
    std::vector<std::string> typed;
    // Each flag starts at the opposite of what is expected, so one that was never read fails its
    // check.
    bool forceEnabled = true, byNumber = false, lifeAfterUncheck = true;
    cEdCommand command = Drive(CMD_SUMMON_CHARA, Command(CMD_SUMMON_CHARA), 1, [&](DialogDriver& d) {
        CHECK(d.CheckState(1393) == BST_CHECKED);
        // The edit counts tenths of a second: 100 stands for 10 s.
        CHECK(d.Text(1394) == "100");
        CHECK(d.CheckState(1381) == BST_CHECKED);
        CHECK(d.Text(1129) == "パレットの設定に準ずる");
        CHECK(d.Text(1385) == "001 スライム");
        forceEnabled = d.Enabled(1261);
        // Row 1 leaves the force number greyed as well; only row 2 makes it usable.
        d.Select(1129, 1);
        CHECK_FALSE(d.Enabled(1261));
        d.Select(1129, 2);
        byNumber = d.Enabled(1261);
        // 8 is cut to 7, the upper limit. Typing 7 afterwards shows that the limit itself is
        // accepted.
        d.SetText(1261, "8");
        typed.push_back(d.Text(1261));
        d.SetText(1261, "7");
        typed.push_back(d.Text(1261));
        d.Click(1393);
        lifeAfterUncheck = d.Enabled(1394);
    }, 1000);
    CHECK_FALSE(forceEnabled);
    CHECK(byNumber);
    CHECK(typed == std::vector<std::string>{"7", "7"});
    CHECK_FALSE(lifeAfterUncheck);
    CHECK(command.GetShot()->m_cFaction == 7);
    CHECK(command.GetShot()->m_cSummonFaction == 2);
    // The life check was cleared before the dialog was closed with 1000, so the flag is stored as
    // 0.
    CHECK(command.GetShot()->m_bRange == 0);
}

TEST_CASE("a new item summon scores nothing and lives 10 s")
{
    Palettes palettes;
    cEdCommand command = Drive(CMD_SUMMON_ITEM, Command(CMD_SUMMON_ITEM), 1, [](DialogDriver& d) {
        CHECK(d.Text(1385) == "001 鍵");
        CHECK(d.Enabled(1394));
    }, 1000);
    CHECK(command.GetShot()->m_bZeroScore == 1);
    // The same 10 s in tenths of a second, stored by OK without any edit.
    CHECK(command.GetShot()->m_sRange == 100);
    CHECK(command.GetShot()->m_bFlipX == 1);
}

TEST_CASE("the formation 包囲 loads its distance 6 within 0..40")
{
    Palettes palettes;
    std::vector<std::string> seen;
    Drive(CMD_SUMMON_ITEM, Command(CMD_SUMMON_ITEM), 1, [&](DialogDriver& d) {
        // Choosing the formation loads its default 6 into the first parameter. Typing 41, one
        // above the limit, then has to give 40, while the second parameter stays greyed.
        d.Select(12641, 5);
        seen.push_back(d.Text(1151));
        seen.push_back(d.Text(1041));
        d.SetText(1041, "41");
        seen.push_back(d.Text(1041));
        seen.push_back(d.Enabled(1042) ? "enabled" : "grey");
    });
    CHECK(seen == std::vector<std::string>{"距離(hbl)", "6", "40", "grey"});
}

TEST_CASE("a summon without its shot record: cancel leaves it without one, OK gives it one")
{
    Palettes palettes;
    for (WORD closing : {WORD(1001), WORD(1000)}) {
        CAPTURE(closing);
        // Opened as an existing command, because a new one has a shot record even after Cancel.
        // The count is changed to 5 so that OK has something to store.
        cEdCommand result = Drive(CMD_SUMMON_CHARA, Command(CMD_SUMMON_CHARA), 0, [](DialogDriver& d) {
            d.SetText(1069, "5");
        }, closing);
        if (closing == 1001) {
            CHECK(result.GetShot() == nullptr);
        } else {
            // Stops the test here if there is no record, before the next line reads through the
            // pointer.
            REQUIRE(result.GetShot());
            CHECK(result.GetShot()->m_cCount == 5);
        }
    }
}
