// System.ini: the defaults from the System data, the byte rules of keys and values, the ends of
// the file, key names chosen by the project, and buffers that never overrun.
#include "records/SystemIni.h"

#include "records/SystemData.h"
#include "base/ReportLog.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <string>

namespace {

// The constructor body runs after the members are built, so the report is opened once TempDir
// exists, and it is closed by the destructor body before TempDir goes.
struct IniFixture {
    TempDir dir;
    cEdSystem system;
    cSystemIni ini;
    IniFixture() { ReportLogInit("report.txt"); }
    ~IniFixture() { ReportLogInit(nullptr); }

    // Copies the text by its length, not up to a NUL, so zero bytes, CRs and missing line ends
    // reach the file as written. The result is the reader's own: true when it met an end of the
    // settings.
    bool Read(const std::string& text)
    {
        WriteFileBytes("System.ini", Bytes(text.begin(), text.end()));
        return ReadSystemIniOverDefaults("System.ini", ini, system.m_vIniItems);
    }
};

} // namespace

TEST_CASE_FIXTURE(IniFixture, "the defaults come from the System data's setting list")
{
    // FreeStage is the one value set by hand; the other expected numbers are those of a newly
    // built cEdSystem.
    system.m_vIniItems.At(kIniFreeStage).m_strValue = "data\\stg4\\a.stg4";
    SetSystemIniDefaults(ini, system.m_vIniItems);
    CHECK(ini.m_nDirect3D == 2);
    CHECK(ini.m_nWindowMode == 0);
    CHECK(ini.m_nBpp == 0);
    CHECK(ini.m_nVSync == 2);
    CHECK(ini.m_nD3DFontCache == 0);
    CHECK(ini.m_nDDFontCache == 1);
    CHECK(ini.m_nDDVideoStretch == 0);
    CHECK(ini.m_nShowFps == 1);
    CHECK(ini.m_strFreeStage == "data\\stg4\\a.stg4");
}

TEST_CASE_FIXTURE(IniFixture, "a missing file gives the defaults and a report")
{
    // 7 differs from the default 1, so finding 1 afterwards proves that the failed read still
    // wrote the defaults.
    ini.m_nShowFps = 7;
    CHECK_FALSE(ReadSystemIniOverDefaults("System.ini", ini, system.m_vIniItems));
    CHECK(ini.m_nShowFps == 1);
    CHECK(ini.m_nDirect3D == 2);
    CHECK(ReadFileText("report.txt").find("System.ini の読み込みに失敗しました！") != std::string::npos);
}

TEST_CASE_FIXTURE(IniFixture, "keys, values and the ends of the file")
{
    struct Case {
        const char* name;
        // A std::string because one case holds a zero byte. Its explicit length 22 is 10 + 1 + 10
        // characters and the literal's closing NUL; without the length the text would stop at the
        // first NUL.
        std::string text;
        // The expected return value. Where it is false the settings must be the defaults 2 and 1,
        // even though a line such as Direct3D=1 was complete.
        bool ended;
        int32_t direct3D, showFps;
        std::string freeStage;
    };
    const std::string longStage(259, 'a');
    // Numbers are read as far as they go: "-12ab" gives -12 and "x9" gives 0, which differs from
    // leaving the ShowFps default of 1.
    const Case cases[] = {
        {"plain settings", "Direct3D=1\nShowFps=0\nExit\n", true, 1, 0, ""},
        {"blanks, TABs and CRs inside a key are dropped", "D i r e\tc t 3\rD=0\nExit\n", true, 0, 1, ""},
        {"a comment after a blank", "Direct3D=0 // DirectDraw\nExit\n", true, 0, 1, ""},
        {"a comment after a slash", "ShowFps=2/x=1\nExit\n", true, 2, 2, ""},
        {"keys are case-sensitive", "direct3d=0\nExit\n", true, 2, 1, ""},
        {"CR LF line ends", "ShowFps=2\r\nExit\r\n", true, 2, 2, ""},
        {"the last of a repeated key wins", "ShowFps=3\nShowFps=4\nExit\n", true, 2, 4, ""},
        {"unknown keys and lines without '=' are ignored", "Foo=1\nhello\nShowFps=5\nExit\n", true, 2, 5, ""},
        {"a sign and leading digits", "Direct3D=-12ab\nShowFps=x9\nExit\n", true, -12, 0, ""},
        {"a NUL ends the file", std::string("ShowFps=6\n\0ShowFps=7\n", 22), true, 2, 6, ""},
        {"the last line without Exit fails: defaults", "Direct3D=1\nShowFps=0", false, 2, 1, ""},
        {"a file without Exit fails", "Direct3D=1\n", false, 2, 1, ""},
        {"FreeStage of 2 characters", "FreeStage=ab\nExit\n", true, 2, 1, "ab"},
        {"FreeStage of 1 character is ignored", "FreeStage=a\nExit\n", true, 2, 1, ""},
        {"FreeStage of 259 characters", "FreeStage=" + longStage + "\nExit\n", true, 2, 1, longStage},
        {"FreeStage of 260 characters is ignored", "FreeStage=" + longStage + "b\nExit\n", true, 2, 1, ""},
        {"'=' inside a value is a value byte", "FreeStage=a=b\nExit\n", true, 2, 1, "a=b"},
        {"Exit with blanks", " E x i t \n", true, 2, 1, ""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        // A fresh object for each case, so that no value of the case before can pass for a result.
        ini = cSystemIni();
        CHECK(Read(c.text) == c.ended);
        CHECK(ini.m_nDirect3D == c.direct3D);
        CHECK(ini.m_nShowFps == c.showFps);
        CHECK(ini.m_strFreeStage == c.freeStage);
    }
}

TEST_CASE_FIXTURE(IniFixture, "a project's own key names are the only ones recognised")
{
    // With both entries called "Fps", 16 goes to m_nBpp alone, and the "ShowFps" line names no
    // entry, so m_nShowFps keeps its default 1.
    system.m_vIniItems.At(kIniShowFps).m_strKey = "Fps";
    system.m_vIniItems.At(kIniBpp).m_strKey = "Fps";   // the first entry of a name decides
    CHECK(Read("ShowFps=0\nFps=16\nExit\n"));
    CHECK(ini.m_nShowFps == 1);
    CHECK(ini.m_nBpp == 16);
}

TEST_CASE_FIXTURE(IniFixture, "over-long keys and values are ignored without overrunning")
{
    const std::string longKey(5000, 'K');
    const std::string longValue(5000, '7');
    // Bpp=8 follows both over-long tokens, so it also shows that reading finds the next line again
    // after ignoring them.
    CHECK(Read(longKey + "=1\nShowFps=" + longValue + "\nBpp=8\nExit\n"));
    CHECK(ini.m_nShowFps == 1);
    CHECK(ini.m_nBpp == 8);
    // The blanks and the three letters make exactly kMaxTokenChars characters before the '='.
    CHECK(Read(std::string(cSystemIni::kMaxTokenChars - 3, ' ') + "Bpp=" + std::string(2047, '0') + "\nExit\n"));
    CHECK(ini.m_nBpp == 0);
}

TEST_CASE_FIXTURE(IniFixture, "the file counts as ended after 10000 entries")
{
    std::string text;
    // A line without '=' counts as an entry too. These use up the limit, so Read succeeds without
    // an Exit and the ShowFps=0 after them is not applied.
    for (int i = 0; i < cSystemIni::kMaxEntries; ++i)
        text += "x\n";
    CHECK(Read(text + "ShowFps=0\n"));
    CHECK(ini.m_nShowFps == 1);
}
