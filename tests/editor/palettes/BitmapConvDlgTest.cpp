// The bitmap converter dialog under Wine: its bound ids, the file list filled by the file dialog
// and by dropped files and folders (each path once), the settings written at once, the run over
// the list with one output name per run, and an empty run doing nothing.
#include "editor/palettes/BitmapConvDlg.h"

#include "common/Paths.h"
#include "common/WndManager.h"
#include "editor/app/EditorGlobals.h"
#include "tests/support/BmpFile.h"
#include "tests/support/DialogHarness.h"
#include "tests/support/MessageBoxHook.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

// The paths that the next file choice hands out. A test sets them before it clicks the add button,
// and the fixture's constructor clears them so that no choice carries over from an earlier test.
std::vector<std::string> g_chosen;
// Stands in for the file dialog: it copies the scripted paths into the caller's list, and an empty
// script makes it return false.
bool ChooseScripted(HWND, std::vector<std::string>& paths)
{
    paths = g_chosen;
    return !paths.empty();
}

std::string Absolute(const std::string& path)
{
    char full[MAX_PATH] = "";
    GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    return full;
}

// What the dialog lists for a path of the project folder.
std::string Relative(const std::string& path)
{
    // ToRelativePath rewrites the string in place, so the path is made absolute first and the
    // result is what the list is compared with.
    std::string relative = Absolute(path);
    REQUIRE(ToRelativePath(relative));
    return relative;
}

// Writes a 4 x 2 picture whose pixels all hold the same index, over a grey ramp: index 100, for
// example, has the colour 0x646464.
void WritePicture(const std::string& path, uint8_t index)
{
    std::vector<uint32_t> table(256, 0);
    for (int i = 0; i < 256; ++i)
        table[size_t(i)] = 0x010101u * uint32_t(i);
    WriteBmp8(path, 4, 2, table, [index](int, int) { return index; });
}

// A project folder with pictures in bmp\, bmp\sub\ and bmp\other\, the converter's default
// settings, and the dialog.
struct ConverterFixture {
    // Declared first, so the folder is set up before the manager and the dialog exist and goes
    // away after them.
    TempDir dir;
    cWndManager manager;
    cBitmapConvDlg dialog{kBitmapConvDialogId, nullptr, 1, &manager};

    ConverterFixture()
    {
        // CreateDirectoryA makes one level at a time, so bmp has to come before the folders inside
        // it.
        for (const char* folder : {"bmp", "bmp\\sub", "bmp\\other", "bmp\\convert"})
            CreateDirectoryA(folder, nullptr);
        WritePicture("bmp\\a.bmp", 100);
        WritePicture("bmp\\b.bmp", 120);
        WritePicture("bmp\\sub\\c.bmp", 130);
        WritePicture("bmp\\other\\a.bmp", 140);
        WriteFileBytes("bmp\\note.txt", {1, 2});
        g_EditConfig.SetDefaults();
        g_chosen.clear();
        SetChooseBitmaps(ChooseScripted);
    }
    // Takes the scripted chooser out again, since the hook outlives this fixture.
    ~ConverterFixture() { SetChooseBitmaps(nullptr); }

    std::vector<std::string> Listed() const
    {
        return std::vector<std::string>(dialog.m_vFiles.begin(), dialog.m_vFiles.end());
    }
};

} // namespace

TEST_CASE("the converter dialog's template holds every id it binds")
{
    ConverterFixture f;
    BoundIds ids;
    ids.Add(f.dialog.m_List, "file list")
        .Add(f.dialog.m_vValues, "value edit")
        .Add(f.dialog.m_vEdits, "edit")
        .Add(f.dialog.m_vChecks, "check");
    // These four ids are given as plain numbers, while the ones above come from the dialog's own
    // members.
    for (unsigned id : {1008u, 1009u, 1333u, 1007u})
        ids.Add(id, "button");
    CHECK(CheckBoundIds(kBitmapConvDialogId, ids) == 0);
}

TEST_CASE("a file is listed once, however it was added; a dropped folder gives its own bitmaps only")
{
    ConverterFixture f;
    // The lambda runs while the dialog is open, so the list is checked between clicks and not only
    // after closing.
    RunModal(f.dialog, [&](DialogDriver& d) {
        g_chosen = {Absolute("bmp\\a.bmp")};
        d.Click(kConvAddButton);
        d.Click(kConvAddButton);
        // a.bmp arrives for the third time here, after two clicks on the add button, and note.txt
        // is not taken because it is no bitmap. One row remains.
        f.dialog.AddDropped({Absolute("bmp\\a.bmp"), Absolute("bmp\\note.txt")});
        CHECK(f.Listed() == std::vector<std::string>{Relative("bmp\\a.bmp")});
        // The folder adds only b.bmp: a.bmp is listed already, and the pictures in bmp\sub and
        // bmp\other are not reached because subfolders are not searched.
        f.dialog.AddDropped({Absolute("bmp")});
        CHECK(f.Listed() == std::vector<std::string>{Relative("bmp\\a.bmp"), Relative("bmp\\b.bmp")});
        CHECK(d.Items(kConvFileList).size() == 3);  // and the blank row
        d.Click(kConvClearButton);
        CHECK(f.Listed().empty());
    });
}

TEST_CASE("the settings are written at once and enable their partners")
{
    ConverterFixture f;
    RunModal(f.dialog, [&](DialogDriver& d) {
        CHECK(d.Enabled(kConvTransEdit));
        CHECK_FALSE(d.Enabled(kConvLineFromEdit));
        // The default has the transparent colour switched on, so this first click switches it off
        // and locks its edit.
        d.Click(kConvUseTransCheck);
        CHECK(g_EditConfig.m_bConvUseTrans == 0);
        CHECK_FALSE(d.Enabled(kConvTransEdit));
        d.Click(kConvReplaceCheck);
        CHECK(d.Enabled(kConvLineToEdit));
        d.SetText(kConvLineToEdit, "12");
        // The value is in g_EditConfig while the dialog is still open, with no OK needed.
        CHECK(g_EditConfig.m_nConvLineTo == 12);
        d.Click(kConvOverwriteCheck);
        CHECK(g_EditConfig.m_bConvOverwrite == 1);
        // Overwriting writes each file back to its own path, so the output folder has no use and
        // its edit is locked.
        CHECK_FALSE(d.Enabled(kConvOutDirEdit));
    });
    // Closing does not take them back.
    CHECK(g_EditConfig.m_nConvLineTo == 12);
}

TEST_CASE("converting: nothing for an empty list; every file into the output folder, one output name per run")
{
    ConverterFixture f;
    // Kept from before the run, to show afterwards that the input whose output name was taken is
    // still as it was.
    const Bytes second = ReadFileBytes("bmp\\other\\a.bmp");
    RunModal(f.dialog, [&](DialogDriver& d) {
        MessageBoxAnswerer boxes(IDOK);
        d.Click(kConvRunButton);
        CHECK(boxes.Boxes().empty());
        CHECK_FALSE(PathExists("bmp\\convert\\a.bmp"));

        // The order matters: both a.bmp files map to bmp\convert\a.bmp, so the second one
        // collides, and b.bmp comes after the missing file to show that the run goes on past a
        // failure.
        g_chosen = {"bmp\\a.bmp", "bmp\\other\\a.bmp", "bmp\\missing.bmp", "bmp\\b.bmp"};
        d.Click(kConvAddButton);
        d.Click(kConvRunButton);
        std::vector<std::string> texts;
        // Boxes with the tool's own caption are left out, so the three texts below are the
        // collision, the failed load and the final message.
        for (const AnsweredBox& box : boxes.Boxes())
            if (box.caption != "ビットマップ変換ツール")
                texts.push_back(box.text);
        REQUIRE(texts.size() == 3);
        CHECK(texts[0] == "bmp\\convert\\a.bmp には既に出力しました！");
        CHECK(texts[1] == "bmp\\missing.bmp のロードに失敗！");
        CHECK(texts[2] == "変換完了");
    });
    CHECK(PathExists("bmp\\convert\\a.bmp"));
    CHECK(PathExists("bmp\\convert\\b.bmp"));
    CHECK(ReadFileBytes("bmp\\other\\a.bmp") == second);
    const Bytes converted = ReadFileBytes("bmp\\convert\\a.bmp");
    REQUIRE(converted.size() == ReadFileBytes("bmp\\a.bmp").size());
    // A row of four 8-bit pixels needs no padding, so the last byte of the file is a pixel. It was
    // 100 in the input.
    CHECK(converted.back() != 100);
}

TEST_CASE("an output goes over its input or under its file name into the folder")
{
    // The last argument chooses the target: 0 joins the folder and the bare file name, 1 returns
    // the input path and ignores the folder.
    CHECK(ConvertedPath("bmp\\x\\a.bmp", "bmp\\convert", 0) == "bmp\\convert\\a.bmp");
    CHECK(ConvertedPath("a.bmp", "bmp\\convert", 0) == "bmp\\convert\\a.bmp");
    CHECK(ConvertedPath("bmp\\x\\a.bmp", "bmp\\convert", 1) == "bmp\\x\\a.bmp");
}
