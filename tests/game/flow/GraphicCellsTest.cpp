// Graphic cells: the draw frame of each graphic kind and use, the fall-back of a character cell
// outside its sheet, giant sheets, the choice of video or system copies and small cells.
#include "game/flow/GraphicCells.h"

#include "game/records/GameGlobals.h"
#include "tests/support/DatabaseFixture.h"
#include "tests/support/DrawLog.h"
#include "tests/support/StageBuilder.h"

#include <doctest/doctest.h>

#include <string>

namespace {

const std::vector<std::string> kMap = {"...", ".P.", "###"};

// The character sheets 640 × 480 (sheet 2 only 64 dots high), and Bmp_CharaExc entry 1 giant
// with factor 2 and entry 2 ordinary, with their eight surfaces; put back after.
class cSheets {
public:
    cSheets()
    {
        // i / 2 is the sheet and the odd i are the right-facing ones. At 640 × 480 a sheet holds
        // 20 columns and 15 rows of 32 dots; sheet 2 has just two rows, so its third row lies
        // outside.
        for (int i = 0; i < 16; ++i) {
            g_Surfaces[IMG_CHARACTER1 + i].nWidth = 640;
            g_Surfaces[IMG_CHARACTER1 + i].nHeight = i / 2 == 2 ? 64 : 480;
        }
        g_Database.m_vBmpCharaExcs.resize(3);
        g_Database.m_vBmpCharaExcs[1].m_bGiant = 1;
        g_Database.m_vBmpCharaExcs[1].m_nGiantScale = 2;
        g_Database.m_vBmpCharaExcs[2].m_bGiant = 0;
        // The list must be saved before the next line overwrites it. Entries 1 and 2 take four
        // surfaces each: video left and right, then system left and right, so entry 2 starts at
        // C4.
        m_Saved.Assign(g_CharaExcSurfaces);
        g_CharaExcSurfaces.assign(8, DDSURFACEDATA());
    }
    ~cSheets()
    {
        for (int i = 0; i < 16; ++i)
            g_Surfaces[IMG_CHARACTER1 + i].nWidth = g_Surfaces[IMG_CHARACTER1 + i].nHeight = 0;
        g_CharaExcSurfaces.Assign(m_Saved);
        // A case may leave hardware stretch on; this turns it off even when a REQUIRE ends the
        // case early.
        SetVideoStretch(0);
    }

private:
    // As a member it is built before the constructor body changes g_Database and destroyed after
    // the destructor body has run.
    cDatabaseFixture m_Data;
    cCheckedVector<DDSURFACEDATA> m_Saved;
};

// "video/system mirrored-video/mirrored-system x,y [giant g]"; a member not set is null.
std::string Frame(cDrawLog& log, const cDrawFrame& f)
{
    // The sheet factor appears for giant sheets only, so for the others it needs a check of its
    // own.
    return log.Name(f.m_pVideo) + "/" + log.Name(f.m_pSystem) + " " + log.Name(f.m_pVideoMirror) + "/" +
           log.Name(f.m_pSystemMirror) + " " + std::to_string(f.m_nSrcX) + "," + std::to_string(f.m_nSrcY) +
           (f.m_bGiantSheet ? " giant" + std::to_string(f.m_cSheetFactor) : "");
}

} // namespace

TEST_CASE("SelectGraphicFrame by kind and use: sheets for the facing, cells, mirrored columns and giants")
{
    cStageFixture stage(kMap);
    cSheets sheets;
    cDrawLog log;
    cHero& right = stage.Hero();
    right.m_bRight = 1;
    struct Case {
        const char* name;
        int use, kind, number, frame;
        const cGameObject* obj;
        int animeFrame;
        const char* expected;
    };
    // Characters go 15 to a sheet: 17 is sheet 1, row 2, so y is 64, and frame 3 gives x 96.
    // Number 32 is row 2 of the short sheet 2, and 120 would be sheet 8; both fall back to
    // Character1's corner, as does column 20 at x 640. A display object's frame 23 is column 23 -
    // 20 = 3 of the mirrored sheet. Giant cells are 64 dots, 8 a row, so frame 9 is at 64,64;
    // ordinary ones go 16 a row, so 17 is at 32,32.
    const Case cases[] = {
        {"character 17 facing right, frame 3", GRAPHIC_USE_CHARA, GRAPHIC_CHARA, 17, 3, &right, 0, "S7/S25 S6/S24 96,64"},
        {"the animation adds to the column", GRAPHIC_USE_CHARA, GRAPHIC_CHARA, 17, 1, &right, 2, "S7/S25 S6/S24 96,64"},
        {"facing left without an object", GRAPHIC_USE_CHARA, GRAPHIC_CHARA, 0, 0, nullptr, 0, "S4/S22 S5/S23 0,0"},
        {"display object frame 23: the mirrored sheet", GRAPHIC_USE_CELL, GRAPHIC_CHARA, 2, 23, nullptr, 0,
         "S5/S23 null/null 96,64"},
        {"a row below a short sheet: Character1's corner", GRAPHIC_USE_CHARA, GRAPHIC_CHARA, 32, 0, &right, 0,
         "S4/S22 S4/S22 0,0"},
        {"a column past the sheet", GRAPHIC_USE_CHARA, GRAPHIC_CHARA, 1, 20, &right, 0, "S4/S22 S4/S22 0,0"},
        {"a sheet past the eighth", GRAPHIC_USE_CHARA, GRAPHIC_CHARA, 120, 0, &right, 0, "S4/S22 S4/S22 0,0"},
        {"block 20", GRAPHIC_USE_CELL, GRAPHIC_BLOCK, 20, 0, nullptr, 0, "S2/S3 S2/S3 32,160"},
        {"an item object takes the right half", GRAPHIC_USE_ITEM, GRAPHIC_ITEM, 16, 0, nullptr, 1, "S40/S41 S40/S41 96,32"},
        {"an item on a character, the left half", GRAPHIC_USE_CHARA, GRAPHIC_ITEM, 16, 0, &right, 1,
         "S40/S41 S40/S41 64,32"},
        {"shot 31 facing right", GRAPHIC_USE_CHARA, GRAPHIC_SHOT, 31, 0, &right, 0, "S64/S64 S63/S63 64,32"},
        {"giant factor 2, frame 9", GRAPHIC_USE_CELL, GRAPHIC_CHARA_EXC, 1, 9, nullptr, 0, "C0/C2 null/null 64,64 giant2"},
        {"giant facing right", GRAPHIC_USE_CHARA, GRAPHIC_CHARA_EXC, 1, 8, &right, 1, "C1/C3 C0/C2 64,64 giant2"},
        {"an ordinary entry, 16 cells a row", GRAPHIC_USE_CELL, GRAPHIC_CHARA_EXC, 2, 17, nullptr, 0, "C4/C6 null/null 32,32"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        // A new frame for each case, so no pointer or giant mark from the case before can satisfy
        // the check.
        cDrawFrame frame;
        frame.SelectGraphicFrame(c.use, c.kind, c.number, c.frame, c.obj, c.animeFrame);
        CHECK(Frame(log, frame) == c.expected);
        CHECK(frame.m_cSheetFactor == (frame.m_bGiantSheet ? 2 : 1));
    }
}

TEST_CASE("the chosen copies and the work surfaces follow the hardware-stretch switch")
{
    cStageFixture stage(kMap);
    cSheets sheets;
    cDrawLog log;
    cDrawFrame frame;
    frame.SelectGraphicFrame(GRAPHIC_USE_CHARA, GRAPHIC_CHARA, 0, 0, &stage.Hero(), 0);
    CHECK(frame.m_pChosen == frame.m_pSystem);
    CHECK(frame.m_pChosenMirror == frame.m_pSystemMirror);
    SelectCharaSurfaces();
    // The three names run together: mark sheet, effect work, filter work. With stretch on, the
    // first two change to S43 and S67 while the filter work stays on S68.
    CHECK(log.Name(g_MarkSheet) + log.Name(g_EffectWork) + log.Name(g_FilterWork) == "S44S68S68");

    SetVideoStretch(1);
    // The choice is made when the frame is selected, so after the switch changes it has to be
    // selected again.
    frame.SelectGraphicFrame(GRAPHIC_USE_CHARA, GRAPHIC_CHARA, 0, 0, &stage.Hero(), 0);
    CHECK(frame.m_pChosen == frame.m_pVideo);
    CHECK(frame.m_pChosenMirror == frame.m_pVideoMirror);
    SelectCharaSurfaces();
    CHECK(log.Name(g_MarkSheet) + log.Name(g_EffectWork) + log.Name(g_FilterWork) == "S43S67S68");
}

TEST_CASE("DrawGraphicCell shrinks each kind's cell to 16 × 16; items come from the small sheet")
{
    cSheets sheets;
    cDrawLog log;
    // Stretch is off, so the sources are the system copies: S24 for character 17, C2 and C6 for
    // the two entries. The giant's 64 × 64 cell shrinks to the same 16 × 16. An item is copied
    // without scaling, at 32,16 in S42, half of its 64,32 in the large sheet.
    struct Case {
        int kind, number, frame;
        const char* expected;
    } cases[] = {
        {GRAPHIC_BLOCK, 20, 0, "bltex BB 8,24 16x16 <- S3 32,160 32x32 f1"},
        {GRAPHIC_CHARA, 17, 3, "bltex BB 8,24 16x16 <- S24 96,64 32x32 f1"},
        {GRAPHIC_ITEM, 16, 0, "blt BB 8,24 16x16 <- S42 32,16 f1"},
        {GRAPHIC_SHOT, 31, 0, "bltex BB 8,24 16x16 <- S63 64,32 32x32 f1"},
        {GRAPHIC_CHARA_EXC, 1, 9, "bltex BB 8,24 16x16 <- C2 64,64 64x64 f1"},
        {GRAPHIC_CHARA_EXC, 2, 17, "bltex BB 8,24 16x16 <- C6 32,32 32x32 f1"},
    };
    for (const auto& c : cases) {
        CAPTURE(c.expected);
        log.Clear();
        DrawGraphicCell(&BackBuffer, 8, 24, c.kind, c.number, c.frame);
        REQUIRE(log.Lines().size() == 1);
        CHECK(log.Lines()[0] == c.expected);
    }
    log.Clear();
    // An unknown kind and a character far past the last sheet (300 / 15 = 20) draw nothing; there
    // is no fall-back to Character1's corner here.
    DrawGraphicCell(&BackBuffer, 8, 24, 7, 1, 0);
    DrawGraphicCell(&BackBuffer, 8, 24, GRAPHIC_CHARA, 300, 0);
    CHECK(log.Lines().empty());
}
