// System data: the defaults of a new project byte for byte, the stored layout, the upgrade of
// hand-made old files, the music index check, stable round trips and damaged files.
#include "records/SystemData.h"

#include "base/ReportLog.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace {

// Gives each test its own folder and report log. The destructor body runs before dir is destroyed,
// so the log is let go of while the folder still exists.
struct SystemDataLogFixture {
    TempDir dir;
    SystemDataLogFixture() { ReportLogInit("report.txt"); }
    ~SystemDataLogFixture()
    {
        // The count source is static and would otherwise carry over into the next test.
        cEdSystem::SetBgmCountSource(nullptr);
        ReportLogInit(nullptr);
    }
};

// The cast keeps the bit pattern, so -1 is stored as 0xffffffff.
void PutI32(Bytes& out, int32_t value) { PutU32(out, static_cast<uint32_t>(value)); }

// The plain members in file order with the versions that hold them (until 0: still stored).
struct StoredField {
    // The key used by OldSystemFile::values and MemberByName; it is not written to the file.
    const char* name;
    uint32_t from;
    // Inclusive: the version given here still stores the value.
    uint32_t until;
    // Width in the file in bytes, 4 or 1.
    int size;
};
// The row order is the file order, which is not the order of the versions: Build writes the rows
// as they stand, so a new row belongs at its place in the file. At version 668 every row but
// Retired applies, giving 37 values, 34 of them four bytes wide and 3 of one byte.
const StoredField kStoredFields[] = {
    {"OneUpOnClear", 185, 0, 4}, {"OneUpScore", 0, 0, 4}, {"HidePlacedOnPause", 0, 0, 4},
    {"SymbolImages", 0, 0, 4}, {"Font", 205, 0, 4}, {"EvenPitch", 170, 0, 4},
    {"TestFlowsAlways", 113, 0, 4}, {"ReplayKeys", 184, 0, 4}, {"TitlePicture", 157, 0, 4},
    {"ShareLives", 0, 0, 4}, {"MapOnDeath", 191, 0, 4}, {"MapShowsLives", 191, 0, 4},
    {"WorldCount", 0, 0, 4}, {"AllWorldsOpen", 0, 0, 4}, {"StoryHighScore", 167, 0, 4},
    {"StoryTotalScore", 167, 0, 4}, {"StoryRestoreVars", 188, 0, 4}, {"StoryRetry", 224, 0, 4},
    {"ChallengeHighScore", 167, 0, 4}, {"ChallengeTotalScore", 167, 0, 4},
    {"ChallengeRestoreVars", 188, 0, 4}, {"ChallengeRetry", 224, 0, 4}, {"FreeRestoreVars", 188, 0, 4},
    {"TestRestoreVars", 192, 0, 4}, {"ColourDepth", 187, 0, 4}, {"TransR", 187, 0, 1},
    {"TransG", 187, 0, 1}, {"TransB", 187, 0, 1}, {"OldAutoScrollMove", 214, 0, 4},
    {"Retired", 221, 259, 4}, {"OldGiantFlyPos", 261, 0, 4}, {"DeathEffectForStatus", 272, 0, 4},
    {"InvincibleEffect", 287, 0, 4}, {"EffectSpeed", 515, 0, 4}, {"ColourAnimation", 289, 0, 4},
    {"OldFlowCondition", 525, 0, 4}, {"OldLightning", 555, 0, 4}, {"OldBlockSummon", 637, 0, 4},
};

bool Stored(const StoredField& field, uint32_t version)
{
    // Both ends count. Retired, with 221 and 259, is stored in 221 and 259 but not in 220 or 260.
    return version >= field.from && (field.until == 0 || version <= field.until);
}

// The first three numbers are in every version; showNumber is written from 204 on, threshold and
// unit from 587 on.
struct OldStatus {
    int32_t show, symbol, digits, showNumber, threshold, unit;
    std::string caption;
};
struct OldMenuLine {
    int32_t enabled;
    std::string text;
};
// In the file both numbers come first and both strings after them: kind, value, key, text.
struct OldIni {
    int32_t kind;
    std::string key;
    int32_t value;
    std::string text;
};

// A System.dat as a writer of the given version produced it, built by hand from plain lists.
struct OldSystemFile {
    // The defaults describe a complete file of version 668, so a test sets only what it is about.
    // Build leaves out values and whole vectors that the version does not know, but it never
    // shortens a list: a test that wants the shorter lists of an old version has to supply them
    // itself.
    uint32_t version = 668;
    std::string title = "old game";
    // Values by the names in kStoredFields. A name left out is written as 0, not as the record's
    // default, and a name missing from the table is silently ignored.
    std::map<std::string, int32_t> values;
    std::vector<uint8_t> stock = std::vector<uint8_t>(25, 0);
    std::vector<uint8_t> stockReset = std::vector<uint8_t>(25, 0);
    std::vector<OldStatus> status = std::vector<OldStatus>(5, OldStatus{1, 0, 3, 0, 0, 0, "st"});
    std::vector<int32_t> initLives = {3, 3, 3, 3};
    std::vector<int32_t> infiniteLives = {0, 0, 0, 0};
    std::vector<std::vector<uint8_t>> modeRules = std::vector<std::vector<uint8_t>>(4, {1, 1, 1, 1, 1});
    std::vector<std::string> texts = std::vector<std::string>(28, "t");
    std::vector<std::string> sounds = std::vector<std::string>(17, "");
    std::vector<int32_t> bgm = {0, 0, 0, 0};
    std::vector<uint8_t> bgmLoop = {0, 0, 0, 0};
    std::vector<OldMenuLine> titleMenu = std::vector<OldMenuLine>(7, OldMenuLine{1, "m"});
    std::vector<OldMenuLine> worldMenu = std::vector<OldMenuLine>(4, OldMenuLine{1, "w"});
    std::vector<OldMenuLine> optionMenu = std::vector<OldMenuLine>(6, OldMenuLine{1, "o"});
    std::vector<OldIni> ini = std::vector<OldIni>(9, OldIni{0, "k", 0, ""});

    Bytes Build() const
    {
        Bytes out;
        PutU32(out, version);
        // The count precedes the values, so the table is walked twice with the same condition. It
        // counts values, not bytes: TransR, TransG and TransB add one each although they are one
        // byte wide.
        size_t valueCount = 0;
        for (const auto& field : kStoredFields)
            valueCount += Stored(field, version) ? 1 : 0;
        PutU32(out, static_cast<uint32_t>(valueCount));
        for (const auto& field : kStoredFields) {
            if (!Stored(field, version))
                continue;
            auto found = values.find(field.name);
            const int32_t value = found == values.end() ? 0 : found->second;
            // Only the low byte is kept here, so test values for these fields have to stay below
            // 256.
            if (field.size == 1)
                out.push_back(static_cast<uint8_t>(value));
            else
                PutI32(out, value);
        }
        // The record body ends with its string count and strings; the title is the only one.
        PutU32(out, 1);
        PutString(out, title);

        PutBytes(out, stock);
        // From here on each vector starts with its own element count. One that the version lacks
        // is left out entirely, count included, so the next vector follows directly.
        if (version >= 501)
            PutBytes(out, stockReset);
        PutU32(out, static_cast<uint32_t>(status.size()));
        for (const auto& item : status)
            PutStatus(out, item);
        PutInts(out, initLives);
        if (version >= 191)
            PutInts(out, infiniteLives);
        if (version >= 186) {
            PutU32(out, static_cast<uint32_t>(modeRules.size()));
            // A rule is a record body with one value and no strings, followed by its columns as a
            // byte vector of their own. The ranking flag is derived: 1 as soon as there are any
            // columns, whatever they contain.
            for (const auto& columns : modeRules) {
                PutU32(out, 1);
                PutI32(out, columns.empty() ? 0 : 1);
                PutU32(out, 0);
                PutBytes(out, columns);
            }
        }
        PutStrings(out, texts);
        PutStrings(out, sounds);
        PutInts(out, bgm);
        if (version >= 202)
            PutBytes(out, bgmLoop);
        // The three menus share one layout, and their order in this list is their order in the
        // file. Each line is a record of one value and one string.
        for (const auto* menu : {&titleMenu, &worldMenu, &optionMenu}) {
            PutU32(out, static_cast<uint32_t>(menu->size()));
            for (const auto& line : *menu) {
                PutU32(out, 1);
                PutI32(out, line.enabled);
                PutU32(out, 1);
                PutString(out, line.text);
            }
        }
        PutU32(out, static_cast<uint32_t>(ini.size()));
        for (const auto& item : ini) {
            PutU32(out, 2);
            PutI32(out, item.kind);
            PutI32(out, item.value);
            PutU32(out, 2);
            PutString(out, item.key);
            PutString(out, item.text);
        }
        return out;
    }

    void PutStatus(Bytes& out, const OldStatus& item) const
    {
        // The record grows with the version: three values before 204, four from 204 on, six from
        // 587 on. The count written below follows from the vector, so it cannot disagree with the
        // values.
        std::vector<int32_t> fields = {item.show, item.symbol, item.digits};
        if (version >= 204)
            fields.push_back(item.showNumber);
        if (version >= 587) {
            fields.push_back(item.threshold);
            fields.push_back(item.unit);
        }
        PutU32(out, static_cast<uint32_t>(fields.size()));
        for (int32_t value : fields)
            PutI32(out, value);
        PutU32(out, 1);
        PutString(out, item.caption);
    }
    static void PutBytes(Bytes& out, const std::vector<uint8_t>& bytes)
    {
        PutU32(out, static_cast<uint32_t>(bytes.size()));
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    static void PutInts(Bytes& out, const std::vector<int32_t>& ints)
    {
        PutU32(out, static_cast<uint32_t>(ints.size()));
        for (int32_t value : ints)
            PutI32(out, value);
    }
    static void PutStrings(Bytes& out, const std::vector<std::string>& strings)
    {
        PutU32(out, static_cast<uint32_t>(strings.size()));
        for (const auto& text : strings)
            PutString(out, text);
    }
};

// Returns the record even when the load was expected to fail, so the caller can look at what was
// left in it. The outcome goes through CHECK, which lets the test continue after a mismatch. Each
// call overwrites the same System.dat.
cEdSystem LoadFile(const Bytes& file, int expected = 1)
{
    WriteFileBytes("System.dat", file);
    cEdSystem system;
    CHECK(system.Load("System.dat") == expected);
    return system;
}

// Reads a saved file back with plain reads, counting the elements of every vector.
struct FileWalker {
    // Only a reference: the bytes must outlive the walker.
    const Bytes& bytes;
    // Starts behind the version word, which is not checked here.
    size_t at = 4;

    uint32_t U32()
    {
        // REQUIRE ends the test before a wrong count could lead to a read beyond the buffer.
        REQUIRE(at + 4 <= bytes.size());
        uint32_t value = 0;
        // Copied rather than cast, as one-byte values and strings leave later words at unaligned
        // offsets.
        std::memcpy(&value, &bytes[at], 4);
        at += 4;
        return value;
    }
    void Skip(size_t count)
    {
        REQUIRE(at + count <= bytes.size());
        at += count;
    }
    void Strings(uint32_t count)
    {
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t length = U32();
            // A string's length counts its terminating zero, so "abc" has length 4 and four bytes.
            // The empty string is the exception: it has length 1 and no bytes after it.
            Skip(length == 1 ? 0 : length);
        }
    }
    // A record body whose values are all 4 bytes wide.
    void Body()
    {
        // Both counts are read from the file as the walk goes, values first and strings after
        // them. The main record cannot be walked this way, because three of its values are one
        // byte wide.
        Skip(4 * size_t{U32()});
        Strings(U32());
    }
    uint32_t Vector(size_t elementBytes)
    {
        const uint32_t count = U32();
        // elementBytes has to match the stored width: with a wrong one the next count would be
        // read from the middle of the data.
        Skip(count * elementBytes);
        return count;
    }
    // With withColumns each body is followed by a byte vector, which is how the ranking rules are
    // stored.
    uint32_t RecordVector(bool withColumns = false)
    {
        const uint32_t count = U32();
        for (uint32_t i = 0; i < count; ++i) {
            Body();
            if (withColumns)
                Vector(1);
        }
        return count;
    }
    uint32_t StringVector()
    {
        const uint32_t count = U32();
        Strings(count);
        return count;
    }
};

// Copies into a std::vector, so that the bytes can be compared with one built in the test.
std::vector<uint8_t> Plain(const cCheckedVector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// A member of a record, named, and the value it must hold.
struct MemberValue {
    const char* name;
    int32_t value;
    int32_t expected;
};

void CheckMembers(std::initializer_list<MemberValue> members)
{
    for (const MemberValue& member : members) {
        // Names the member in a failure message; the comparison below shows only numbers.
        CAPTURE(std::string(member.name));
        CHECK(member.value == member.expected);
    }
}

} // namespace

TEST_CASE_FIXTURE(SystemDataLogFixture, "a new System data is saved with 37 values and the listed vector sizes")
{
    cEdSystem system;
    REQUIRE(system.Save("System.dat"));
    const Bytes file = ReadFileBytes("System.dat");
    FileWalker walk{file};
    CHECK(walk.U32() == 37);
    // 34 values of four bytes and the three transparency bytes, 139 bytes in all.
    walk.Skip(34 * 4 + 3);
    CHECK(walk.U32() == 1);
    CHECK(walk.U32() == 1);  // empty title

    // Each call below both reports a size and moves on to the next vector, so the calls have to
    // stay in file order.
    std::vector<uint32_t> sizes;
    sizes.push_back(walk.Vector(1));
    sizes.push_back(walk.Vector(1));
    sizes.push_back(walk.RecordVector());
    sizes.push_back(walk.Vector(4));
    sizes.push_back(walk.Vector(4));
    // The one vector of records with columns; read as plain bodies, it would put everything after
    // it out of step.
    sizes.push_back(walk.RecordVector(true));
    sizes.push_back(walk.StringVector());
    sizes.push_back(walk.StringVector());
    sizes.push_back(walk.Vector(4));
    sizes.push_back(walk.Vector(1));
    // The three menus and the ini settings, all plain record vectors: 7, 4, 6 and 9 elements.
    for (int menu = 0; menu < 4; ++menu)
        sizes.push_back(walk.RecordVector());
    CHECK(sizes == std::vector<uint32_t>{25, 25, 5, 4, 4, 4, 28, 17, 4, 4, 7, 4, 6, 9});
    // Nothing may be left over: a further vector at the end would pass the checks above but not
    // this one.
    CHECK(walk.at == file.size());
}

TEST_CASE("every default text of a new System data")
{
    const cEdSystem system;
    // A text is known by its index alone, as several are equal: 2 and 5, 21 and 22, and also 11,
    // 13 and 18. Two of them swapped would not show here.
    const char* const texts[28] = {
        "ワールド", "ステージ", "スコア", "ハイスコア", "トータルスコア", "スコア", "残り時間",
        "クリア時間", "残りHP", "残りSP", "ステージに挑む", "やっぱりやめる", "セーブする",
        "やっぱりやめる", "オートセーブＯＮ", "オートセーブＯＦＦ",
        "保存先が不明です！一度は「セーブ」して下さい！", "タイトルへ戻る", "やっぱりやめる",
        "しゅうりょう", "つづける", "リトライ", "リトライ", "マップへ戻る", "Vキーでジャンルの切り替え",
        "スペースキーでタイトルへ戻る", "スペースキーで終了", "F3キーでランキングへ登録",
    };
    // At(i) below relies on this size, so a wrong one ends the test.
    REQUIRE(system.m_vTexts.size() == 28);
    for (int i = 0; i < 28; ++i) {
        CAPTURE(i);
        CHECK(system.m_vTexts.At(i) == texts[i]);
    }

    struct MenuCase {
        // Points into system, which lives until the end of the test.
        const cCheckedVector<cEdSysMenuItem>* menu;
        std::vector<std::string> lines;
    };
    for (const MenuCase& c : {
             MenuCase{&system.m_vTitleMenu,
                      {"はじめから", "つづきから", "チャレンジ", "フリー", "リプレイ", "オプション", "しゅうりょう"}},
             MenuCase{&system.m_vWorldMenu, {"セーブ", "オートセーブ", "もどる", "タイトルへ"}},
             MenuCase{&system.m_vOptionMenu, {"カラー", "BGM", "SE", "ランキング登録", "ランキング登録名", "もどる"}},
         }) {
        REQUIRE(c.menu->size() == c.lines.size());
        for (size_t i = 0; i < c.lines.size(); ++i) {
            CAPTURE(c.lines[i]);
            CHECK(c.menu->At(static_cast<int>(i)).m_strText == c.lines[i]);
            CHECK(c.menu->At(static_cast<int>(i)).m_bEnabled == 1);
        }
    }

    struct StatusCase {
        int32_t digits;
        const char* caption;
    };
    const StatusCase status[5] = {{4, "スコア"}, {3, "スコア"}, {0, "HP"}, {0, "SP"}, {2, "人"}};
    REQUIRE(system.m_vStatusItems.size() == 5);
    for (int i = 0; i < 5; ++i) {
        const cEdSysStatusItem& item = system.m_vStatusItems.At(i);
        CAPTURE(i);
        CHECK(item.m_bShow == 1);
        CHECK(item.m_bSymbol == 1);
        CHECK(item.m_nDigits == status[i].digits);
        CHECK(item.m_strCaption == status[i].caption);
        CHECK(item.m_bShowNumber == 0);
        CHECK(item.m_nBarThreshold == 0);
        CHECK(item.m_nBarUnit == 0);
    }

    struct IniCase {
        int32_t kind;
        const char* key;
        int32_t value;
    };
    // The order counts, because settings are reached by index, for example through kIniVSync.
    // FreeStage is the only one of kind 1.
    const IniCase ini[9] = {{0, "Direct3D", 2}, {0, "WindowMode", 0}, {0, "Bpp", 0},
                            {0, "VSync", 2},    {0, "D3D_FontCache", 0}, {0, "DD_FontCache", 1},
                            {0, "DD_VideoStretch", 0}, {0, "ShowFps", 1}, {1, "FreeStage", 0}};
    REQUIRE(system.m_vIniItems.size() == 9);
    for (int i = 0; i < 9; ++i) {
        const cEdSysIniItem& item = system.m_vIniItems.At(i);
        CAPTURE(ini[i].key);
        CHECK(item.m_nKind == ini[i].kind);
        CHECK(item.m_strKey == ini[i].key);
        CHECK(item.m_nValue == ini[i].value);
        CHECK(item.m_strValue.empty());
    }

    // The member is an index into FontFaceNames, 60 by default, and not the name itself.
    CHECK(std::string(FontFaceNames[system.m_nFont]) == "ＭＳ Ｐゴシック");
}

TEST_CASE("default texts are Shift-JIS bytes")
{
    const cEdSystem system;
    struct Case {
        std::string text;
        std::string bytes;
    };
    // The right-hand sides are spelled out as bytes. The test above compares literals with
    // literals and could pass even if both had been compiled in the same wrong encoding; this one
    // could not. Full-width characters take two bytes, so substr(24, 10) skips twelve of them and
    // takes five.
    for (const Case& c : {
             Case{system.m_vTexts.At(0), "\x83\x8f\x81\x5b\x83\x8b\x83\x68"},
             Case{system.m_vTexts.At(8), "\x8e\x63\x82\xe8HP"},
             Case{system.m_vTexts.At(14), "\x83\x49\x81\x5b\x83\x67\x83\x5a\x81\x5b\x83\x75\x82\x6e\x82\x6d"},
             Case{system.m_vTexts.At(16).substr(0, 8), "\x95\xdb\x91\xb6\x90\xe6\x82\xaa"},
             Case{system.m_vTexts.At(16).substr(system.m_vTexts.At(16).size() - 8), "\x89\xba\x82\xb3\x82\xa2\x81\x49"},
             Case{system.m_vTexts.At(16).substr(24, 10), "\x81\x75\x83\x5a\x81\x5b\x83\x75\x81\x76"},
             Case{system.m_vStatusItems.At(4).m_strCaption, "\x90\x6c"},
             Case{FontFaceNames[60], "\x82\x6c\x82\x72 \x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e"},
         }) {
        CHECK(c.text == c.bytes);
    }
}

TEST_CASE("plain members, per-mode rules and switches of a new System data")
{
    const cEdSystem system;
    // Trans adds up the three colour bytes; as none can be negative, a sum of 0 means that all
    // three are 0.
    CheckMembers({
        {"OneUpOnClear", system.m_bOneUpOnClear, 0}, {"OneUpScore", system.m_nOneUpScore, 100},
        {"HidePlacedOnPause", system.m_bHidePlacedOnPause, 1}, {"SymbolImages", system.m_bSymbolImages, 0},
        {"Font", system.m_nFont, 60}, {"EvenPitch", system.m_bEvenPitch, 0}, {"ReplayKeys", system.m_bReplayKeys, 1},
        {"TestFlowsAlways", system.m_bTestFlowsAlways, 0}, {"TitlePicture", system.m_bTitlePicture, 1},
        {"ShareLives", system.m_bShareLives, 1}, {"MapOnDeath", system.m_bMapOnDeath, 1},
        {"MapShowsLives", system.m_bMapShowsLives, 1}, {"WorldCount", system.m_nWorldCount, 40},
        {"AllWorldsOpen", system.m_bAllWorldsOpen, 1}, {"StoryHighScore", system.m_bStoryHighScore, 1},
        {"StoryTotalScore", system.m_bStoryTotalScore, 1}, {"StoryRestoreVars", system.m_bStoryRestoreVars, 1},
        {"StoryRetry", system.m_bStoryRetry, 1}, {"ChallengeHighScore", system.m_bChallengeHighScore, 1},
        {"ChallengeTotalScore", system.m_bChallengeTotalScore, 1},
        {"ChallengeRestoreVars", system.m_bChallengeRestoreVars, 1}, {"ChallengeRetry", system.m_bChallengeRetry, 1},
        {"FreeRestoreVars", system.m_bFreeRestoreVars, 1}, {"TestRestoreVars", system.m_bTestRestoreVars, 0},
        {"ColourDepth", system.m_nColourDepth, 0}, {"Trans", system.m_cTransR + system.m_cTransG + system.m_cTransB, 0},
        {"OldAutoScrollMove", system.m_bOldAutoScrollMove, 0}, {"OldGiantFlyPos", system.m_bOldGiantFlyPos, 0},
        {"OldFlowCondition", system.m_bOldFlowCondition, 0}, {"OldLightning", system.m_bOldLightning, 0},
        {"OldBlockSummon", system.m_bOldBlockSummon, 0}, {"DeathEffectForStatus", system.m_bDeathEffectForStatus, 0},
        {"InvincibleEffect", system.m_bInvincibleEffect, 0}, {"ColourAnimation", system.m_bColourAnimation, 0},
        {"EffectSpeed", system.m_nEffectSpeed, 16},
    });
    CHECK(system.m_strTitle.empty());

    CHECK(std::vector<int32_t>(system.m_vInitLives.begin(), system.m_vInitLives.end()) ==
          std::vector<int32_t>{5, 5, 5, 99});
    CHECK(std::vector<int32_t>(system.m_vInfiniteLives.begin(), system.m_vInfiniteLives.end()) ==
          std::vector<int32_t>{1, 1, 1, 1});
    for (int mode = 0; mode < 4; ++mode) {
        // The fourth mode differs from the others: no ranking, and all five columns off.
        const uint8_t on = mode < 3 ? 1 : 0;
        CAPTURE(mode);
        CHECK(system.m_vModeRules.At(mode).m_bRanking == on);
        CHECK(Plain(system.m_vModeRules.At(mode).m_bbColumns) == std::vector<uint8_t>(5, on));
    }

    std::vector<uint8_t> stock(25, 0);
    // These nine of the 25 entries are on in a new project, the others off.
    for (int target : {0, 1, 13, 14, 16, 17, 19, 20, 21})
        stock[static_cast<size_t>(target)] = 1;
    CHECK(Plain(system.m_bbStock) == stock);
    std::vector<uint8_t> reset(25, 0);
    // Only entries 11 and 12 are reset; neither of them is among the stock entries set above.
    reset[11] = reset[12] = 1;
    CHECK(Plain(system.m_bbStockResetOnDeath) == reset);

    CHECK(system.m_vSoundFiles == cCheckedVector<std::string>(17, ""));
    CHECK(std::vector<int32_t>(system.m_vBgmIndex.begin(), system.m_vBgmIndex.end()) ==
          std::vector<int32_t>{0, 0, 0, 0});
    CHECK(Plain(system.m_bbBgmLoop) == std::vector<uint8_t>{1, 1, 1, 1});
}

TEST_CASE_FIXTURE(SystemDataLogFixture, "a file of version 150 is brought to the current layout")
{
    const cEdSystem defaults;
    OldSystemFile old;
    // Older than most rows of kStoredFields, so the majority of the members checked below come
    // from the upgrade and not from the file.
    old.version = 150;
    old.values = {{"OneUpScore", 250}, {"HidePlacedOnPause", 0}, {"SymbolImages", 1}, {"TestFlowsAlways", 1},
                  {"ShareLives", 0}, {"WorldCount", 12}, {"AllWorldsOpen", 0}};
    old.stock.clear();
    // 22 different bytes, 0x40 to 0x55, so that each entry can be followed to its new index.
    for (uint8_t i = 0; i < 22; ++i)
        old.stock.push_back(static_cast<uint8_t>(0x40 + i));
    // The texts of that time: today's list without the seven added later.
    old.texts.clear();
    // Leaves out 8, 9, 14, 15, 16, 22 and 23, which makes 21 texts. The upgrade has to put each
    // missing one back at its own index for the comparison with the defaults to hold.
    for (int i = 0; i < 28; ++i)
        if (i != 8 && i != 9 && (i < 14 || i > 16) && i != 22 && i != 23)
            old.texts.push_back(defaults.m_vTexts.At(i));
    // Three lines only. The middle one is disabled, so its move from index 1 to 2 can be seen from
    // its switch.
    old.worldMenu = {{1, "save"}, {0, "back"}, {1, "title"}};
    old.status = std::vector<OldStatus>(4, OldStatus{1, 1, 5, 0, 0, 0, "s"});
    // Five settings instead of nine, each with a text of its own, which shows later where an
    // inserted setting was copied from.
    old.ini = {{0, "WindowMode", 1, "w"}, {0, "Bpp", 16, "b"}, {0, "VSync", 1, "v"}, {0, "ShowFps", 0, "f"},
               {1, "FreeStage", 0, "stage"}};
    cEdSystem system = LoadFile(old.Build());

    std::vector<uint8_t> stock;
    for (uint8_t i = 0; i < 22; ++i)
        stock.push_back(static_cast<uint8_t>(0x40 + i));
    // The indices rise, so each is also the final place of the new entry. Old entry 9 (0x49) moves
    // to 10, entry 14 (0x4e) to 16 and entry 16 (0x50) to 19, and 22 entries become 25. The last
    // one inserted is on, the other two are off.
    stock.insert(stock.begin() + 9, 0);
    stock.insert(stock.begin() + 15, 0);
    stock.insert(stock.begin() + 18, 1);
    CHECK(Plain(system.m_bbStock) == stock);
    // The file has no such vector before version 501, and the upgrade turns all switches off; a
    // new project has 11 and 12 on.
    CHECK(Plain(system.m_bbStockResetOnDeath) == std::vector<uint8_t>(25, 0));

    REQUIRE(system.m_vTexts.size() == 28);
    for (int i = 0; i < 28; ++i) {
        CAPTURE(i);
        CHECK(system.m_vTexts.At(i) == defaults.m_vTexts.At(i));
    }

    REQUIRE(system.m_vWorldMenu.size() == 4);
    CHECK(system.m_vWorldMenu.At(0).m_strText == "save");
    // The inserted line brings the default text and is enabled, whatever its neighbours in the
    // file are.
    CHECK(system.m_vWorldMenu.At(1).m_strText == "オートセーブ");
    CHECK(system.m_vWorldMenu.At(1).m_bEnabled == 1);
    CHECK(system.m_vWorldMenu.At(2).m_bEnabled == 0);
    CHECK(system.m_vWorldMenu.At(3).m_strText == "title");

    const char* const keys[9] = {"Direct3D", "WindowMode", "Bpp", "VSync", "D3D_FontCache",
                                 "DD_FontCache", "DD_VideoStretch", "ShowFps", "FreeStage"};
    // Settings from the file keep their values: WindowMode 1, Bpp 16, VSync 1, ShowFps 0. The
    // inserted Direct3D gets 1, whereas a new project has 2; of the other three inserted only
    // DD_FontCache is 1.
    const int32_t values[9] = {1, 1, 16, 1, 0, 1, 0, 0, 0};
    // An inserted setting keeps the text default of the one it was copied from.
    const char* const texts[9] = {"w", "w", "b", "v", "f", "f", "f", "f", "stage"};
    REQUIRE(system.m_vIniItems.size() == 9);
    for (int i = 0; i < 9; ++i) {
        CAPTURE(keys[i]);
        CHECK(system.m_vIniItems.At(i).m_strKey == keys[i]);
        CHECK(system.m_vIniItems.At(i).m_nValue == values[i]);
        CHECK(system.m_vIniItems.At(i).m_strValue == texts[i]);
        CHECK(system.m_vIniItems.At(i).m_nKind == (i == 8 ? 1 : 0));
    }

    REQUIRE(system.m_vStatusItems.size() == 5);
    for (int i = 0; i < 5; ++i) {
        CAPTURE(i);
        const cEdSysStatusItem& item = system.m_vStatusItems.At(i);
        // Only the items at 2 and 3, HP and SP in a new project, get a threshold of 33 and a unit
        // of 1; the file's own items have neither value at this version.
        CHECK(item.m_nBarThreshold == (i == 2 || i == 3 ? 33 : 0));
        CHECK(item.m_nBarUnit == (i == 2 || i == 3 ? 1 : 0));
        CHECK(item.m_bShowNumber == (i < 4 ? 1 : 0));  // the fifth is a new item
    }

    // Files without ranking rules keep the defaults' rules, with the two newer columns off.
    for (int mode = 0; mode < 4; ++mode) {
        const uint8_t on = mode < 3 ? 1 : 0;
        CHECK(Plain(system.m_vModeRules.At(mode).m_bbColumns) == std::vector<uint8_t>{on, on, on, 0, 0});
    }

    // Values from the file stand beside values from the upgrade, and the latter often differ from
    // a new project: TitlePicture, MapOnDeath and MapShowsLives are 0 instead of 1, while
    // OneUpOnClear, TestRestoreVars and the Old switches are 1 instead of 0. TransG becomes 177,
    // and TransR stays 0.
    CheckMembers({
        {"OneUpScore", system.m_nOneUpScore, 250}, {"SymbolImages", system.m_bSymbolImages, 1},
        {"HidePlacedOnPause", system.m_bHidePlacedOnPause, 0}, {"TestFlowsAlways", system.m_bTestFlowsAlways, 1},
        {"WorldCount", system.m_nWorldCount, 12}, {"TitlePicture", system.m_bTitlePicture, 0},
        {"StoryHighScore", system.m_bStoryHighScore, 1}, {"EvenPitch", system.m_bEvenPitch, 0},
        {"ReplayKeys", system.m_bReplayKeys, 1}, {"OneUpOnClear", system.m_bOneUpOnClear, 1},
        {"ColourDepth", system.m_nColourDepth, 0}, {"TransG", system.m_cTransG, 177}, {"TransR", system.m_cTransR, 0},
        {"StoryRestoreVars", system.m_bStoryRestoreVars, 1}, {"MapOnDeath", system.m_bMapOnDeath, 0},
        {"MapShowsLives", system.m_bMapShowsLives, 0}, {"TestRestoreVars", system.m_bTestRestoreVars, 1},
        {"Font", system.m_nFont, 60}, {"OldAutoScrollMove", system.m_bOldAutoScrollMove, 1},
        {"StoryRetry", system.m_bStoryRetry, 0}, {"ChallengeRetry", system.m_bChallengeRetry, 0},
        {"OldGiantFlyPos", system.m_bOldGiantFlyPos, 1}, {"ColourAnimation", system.m_bColourAnimation, 1},
        {"EffectSpeed", system.m_nEffectSpeed, 16}, {"OldFlowCondition", system.m_bOldFlowCondition, 1},
        {"OldLightning", system.m_bOldLightning, 1}, {"OldBlockSummon", system.m_bOldBlockSummon, 1},
    });
    // Stored only from 191 on. The upgrade gives 1 to the last entry alone, where a new project
    // has 1 in all four.
    CHECK(std::vector<int32_t>(system.m_vInfiniteLives.begin(), system.m_vInfiniteLives.end()) ==
          std::vector<int32_t>{0, 0, 0, 1});
    CHECK(Plain(system.m_bbBgmLoop) == std::vector<uint8_t>{1, 1, 1, 1});
    CHECK(system.m_strTitle == "old game");
}

TEST_CASE_FIXTURE(SystemDataLogFixture, "version-dependent upgrade steps")
{
    struct Case {
        uint32_t version;
        int32_t colourDepth;
        int32_t colourAnimation;  // expected
        int32_t oldBlockSummon;   // expected
    };
    // Before 289 ColourAnimation is derived from the colour depth: 1 for depth 0, else 0. From 289
    // on the stored 7 is kept. OldBlockSummon is stored from 637 on, but its derived value changes
    // earlier: 1 up to 616, and 0 from 617 on.
    for (Case c : {Case{200, 1, 0, 1}, Case{200, 0, 1, 1}, Case{288, 1, 0, 1}, Case{289, 1, 7, 1},
                   Case{616, 0, 7, 1}, Case{617, 0, 7, 0}, Case{620, 0, 7, 0}, Case{637, 0, 7, 5},
                   Case{668, 0, 7, 5}}) {
        CAPTURE(c.version);
        CAPTURE(c.colourDepth);
        OldSystemFile old;
        old.version = c.version;
        // 7 and 5 are values that the upgrade does not produce, so finding them proves that they
        // were read. Build drops them for versions that do not store them.
        old.values = {{"ColourDepth", c.colourDepth}, {"ColourAnimation", 7}, {"OldBlockSummon", 5}};
        cEdSystem system = LoadFile(old.Build());
        CHECK(system.m_nColourDepth == c.colourDepth);
        CHECK(system.m_bColourAnimation == c.colourAnimation);
        CHECK(system.m_bOldBlockSummon == c.oldBlockSummon);
    }
}

// Every plain member by its name in kStoredFields.
int32_t MemberByName(const cEdSystem& s, const std::string& name)
{
    // Each row of kStoredFields needs an entry here, except Retired, which has no member. A row
    // added to the table alone fails at the REQUIRE below.
    const std::map<std::string, int32_t> members = {
        {"OneUpOnClear", s.m_bOneUpOnClear}, {"OneUpScore", s.m_nOneUpScore},
        {"HidePlacedOnPause", s.m_bHidePlacedOnPause}, {"SymbolImages", s.m_bSymbolImages}, {"Font", s.m_nFont},
        {"EvenPitch", s.m_bEvenPitch}, {"TestFlowsAlways", s.m_bTestFlowsAlways}, {"ReplayKeys", s.m_bReplayKeys},
        {"TitlePicture", s.m_bTitlePicture}, {"ShareLives", s.m_bShareLives}, {"MapOnDeath", s.m_bMapOnDeath},
        {"MapShowsLives", s.m_bMapShowsLives}, {"WorldCount", s.m_nWorldCount},
        {"AllWorldsOpen", s.m_bAllWorldsOpen}, {"StoryHighScore", s.m_bStoryHighScore},
        {"StoryTotalScore", s.m_bStoryTotalScore}, {"StoryRestoreVars", s.m_bStoryRestoreVars},
        {"StoryRetry", s.m_bStoryRetry}, {"ChallengeHighScore", s.m_bChallengeHighScore},
        {"ChallengeTotalScore", s.m_bChallengeTotalScore}, {"ChallengeRestoreVars", s.m_bChallengeRestoreVars},
        {"ChallengeRetry", s.m_bChallengeRetry}, {"FreeRestoreVars", s.m_bFreeRestoreVars},
        {"TestRestoreVars", s.m_bTestRestoreVars}, {"ColourDepth", s.m_nColourDepth}, {"TransR", s.m_cTransR},
        {"TransG", s.m_cTransG}, {"TransB", s.m_cTransB}, {"OldAutoScrollMove", s.m_bOldAutoScrollMove},
        {"OldGiantFlyPos", s.m_bOldGiantFlyPos}, {"DeathEffectForStatus", s.m_bDeathEffectForStatus},
        {"InvincibleEffect", s.m_bInvincibleEffect}, {"EffectSpeed", s.m_nEffectSpeed},
        {"ColourAnimation", s.m_bColourAnimation}, {"OldFlowCondition", s.m_bOldFlowCondition},
        {"OldLightning", s.m_bOldLightning}, {"OldBlockSummon", s.m_bOldBlockSummon},
    };
    auto found = members.find(name);
    REQUIRE(found != members.end());
    return found->second;
}

TEST_CASE_FIXTURE(SystemDataLogFixture, "each plain member is read from exactly the versions that store it")
{
    // 100 lies before the first version that adds a value (113), 668 is the version the other
    // tests treat as current, and 700 is a later one.
    std::vector<uint32_t> versions = {100, 668, 700};
    for (const auto& field : kStoredFields) {
        // Both sides of each limit are tried. For rows with from 0 this adds version 0 and, since
        // the subtraction is unsigned, the largest 32-bit number, which counts as later than every
        // limit. Versions that appear more than once are just loaded again.
        versions.push_back(field.from);
        versions.push_back(field.from - 1);
        if (field.until) {
            versions.push_back(field.until);
            versions.push_back(field.until + 1);
        }
    }
    for (uint32_t version : versions) {
        CAPTURE(version);
        OldSystemFile old;
        old.version = version;
        // The 38 rows get 101 to 138: all different, so a value read from a neighbouring slot is
        // noticed, and all small enough for the one-byte fields.
        int32_t next = 101;
        for (const auto& field : kStoredFields)
            old.values[field.name] = next++;
        cEdSystem system = LoadFile(old.Build());
        for (const auto& field : kStoredFields) {
            // What the version does not store gets its value from the upgrade, which other tests
            // check. Retired is in the file but has no member to compare.
            if (!Stored(field, version) || std::string(field.name) == "Retired")
                continue;
            CAPTURE(field.name);
            CHECK(MemberByName(system, field.name) == old.values[field.name]);
        }
        // The title comes right after the values, so it would be garbled if their block had been
        // read with a wrong length.
        CHECK(system.m_strTitle == "old game");
    }
}

TEST_CASE_FIXTURE(SystemDataLogFixture, "a file of version 200 has no reset switches and no effect speed")
{
    OldSystemFile old;
    old.version = 200;
    cEdSystem system = LoadFile(old.Build());
    // The reset switches start at version 501 and the effect speed at 515, so both are filled in
    // by the load: all switches off, and the speed of a new project.
    CHECK(Plain(system.m_bbStockResetOnDeath) == std::vector<uint8_t>(25, 0));
    CHECK(system.m_nEffectSpeed == 16);
    CHECK(system.m_bbStock.size() == 25u);
}

TEST_CASE_FIXTURE(SystemDataLogFixture, "the retired value of versions 221 to 259 keeps later values in line")
{
    // Both ends of the retired range and the versions next to them. In 221 to 259 the retired
    // value is the last one before the string count; version 260 has neither it nor
    // OldGiantFlyPos, which starts at 261.
    for (uint32_t version : {220u, 221u, 259u, 260u, 261u}) {
        CAPTURE(version);
        OldSystemFile old;
        old.version = version;
        old.values = {{"OldAutoScrollMove", 3}, {"Retired", 99}, {"OldGiantFlyPos", 4}};
        cEdSystem system = LoadFile(old.Build());
        CHECK(system.m_bOldAutoScrollMove == 3);
        // Before 261 the upgrade sets 1; the 4 can come only from the file.
        CHECK(system.m_bOldGiantFlyPos == (version >= 261 ? 4 : 1));
        // The file holds 0, as Build writes for names not given. A stored 0 must not be replaced
        // by the default of 100.
        CHECK(system.m_nOneUpScore == 0);
    }
}

TEST_CASE_FIXTURE(SystemDataLogFixture, "vertical sync above 2 becomes 2 when Direct3D is inserted")
{
    struct Case {
        uint32_t version;
        int32_t vsync;
        int32_t expected;
    };
    // The limit belongs to the step that inserts Direct3D before version 286: 5 and 3 become 2,
    // while 2 and 0 stay. At 286 the setting is already in the file, the step is not taken and 5
    // survives.
    for (Case c : {Case{285, 5, 2}, Case{285, 3, 2}, Case{285, 2, 2}, Case{285, 0, 0}, Case{286, 5, 5}}) {
        CAPTURE(c.version);
        CAPTURE(c.vsync);
        OldSystemFile old;
        old.version = c.version;
        // The list has to fit the version: with Direct3D already present VSync is at index 3,
        // without it at index 2 until the insertion moves it.
        if (c.version < 286)
            old.ini = {{0, "WindowMode", 0, ""}, {0, "Bpp", 0, ""}, {0, "VSync", c.vsync, ""},
                       {0, "ShowFps", 0, ""}, {1, "FreeStage", 0, ""}};
        else
            old.ini = {{0, "Direct3D", 0, ""}, {0, "WindowMode", 0, ""}, {0, "Bpp", 0, ""},
                       {0, "VSync", c.vsync, ""}, {0, "ShowFps", 0, ""}, {1, "FreeStage", 0, ""}};
        cEdSystem system = LoadFile(old.Build());
        // Makes sure that the index really means VSync after the insertion, before its value is
        // judged.
        CHECK(system.m_vIniItems.At(kIniVSync).m_strKey == "VSync");
        CHECK(system.m_vIniItems.At(kIniVSync).m_nValue == c.expected);
    }
}

TEST_CASE_FIXTURE(SystemDataLogFixture, "status items before version 204 show the number with the bar")
{
    for (uint32_t version : {203u, 204u}) {
        OldSystemFile old;
        old.version = version;
        cEdSystem system = LoadFile(old.Build());
        // The file of version 203 has no such value and the upgrade gives 1; at 204 the stored 0
        // is kept.
        CHECK(system.m_vStatusItems.At(kStatusHp).m_bShowNumber == (version < 204 ? 1 : 0));
    }
}

TEST_CASE_FIXTURE(SystemDataLogFixture, "music indices outside the Bgm database become 0 on load and save")
{
    OldSystemFile old;
    // With a count of 3, -1 is below the range, 3 is the first index beyond it and 2 the last one
    // allowed.
    old.bgm = {-1, 3, 2, 0};
    cEdSystem::SetBgmCountSource([]() -> uint32_t { return 3; });
    cEdSystem system = LoadFile(old.Build());
    CHECK(std::vector<int32_t>(system.m_vBgmIndex.begin(), system.m_vBgmIndex.end()) ==
          std::vector<int32_t>{0, 0, 2, 0});

    system.m_vBgmIndex.At(1) = 9;
    REQUIRE(system.Save("saved.dat"));
    // Saving corrects the record in memory too, not just what goes into the file.
    CHECK(system.m_vBgmIndex.At(1) == 0);

    old.version = 150;   // an older file is clamped after its upgrade as well
    system = LoadFile(old.Build());
    CHECK(std::vector<int32_t>(system.m_vBgmIndex.begin(), system.m_vBgmIndex.end()) ==
          std::vector<int32_t>{0, 0, 2, 0});

    old.version = 668;
    // Without a count source there is no upper limit, so 3 and 70 are kept; a negative index still
    // becomes 0.
    cEdSystem::SetBgmCountSource(nullptr);
    old.bgm = {-1, 3, 2, 70};
    system = LoadFile(old.Build());
    CHECK(std::vector<int32_t>(system.m_vBgmIndex.begin(), system.m_vBgmIndex.end()) ==
          std::vector<int32_t>{0, 3, 2, 70});
}

TEST_CASE_FIXTURE(SystemDataLogFixture, "load, save, load, save gives the same bytes")
{
    // doctest runs the whole test once for each SUBCASE. Either one leaves a first.dat behind,
    // which the common part below then loads.
    SUBCASE("an edited record")
    {
        cEdSystem system;
        system.m_strTitle = "題名";
        // Line breaks inside the string vectors have to come back unchanged.
        system.m_vTexts.At(3) = "line\r\nbreak";
        system.m_vSoundFiles.At(16) = "wave\\rank.wav";
        system.m_vModeRules.At(1).m_bbColumns.At(2) = 0;
        system.m_vIniItems.At(kIniFreeStage).SetText("FreeStage", "data\\stg4\\a.stg4_668");
        system.m_cTransB = 200;
        system.m_bOldLightning = 1;
        // A seventh line in a menu that has six by default: the size of the vector must come from
        // the record and not from a fixed number.
        system.m_vOptionMenu.push_back(cEdSysMenuItem());
        REQUIRE(system.Save("first.dat"));
    }
    SUBCASE("an upgraded version-150 file")
    {
        OldSystemFile old;
        old.version = 150;
        // The list lengths of a version 150 file: 21 texts, 22 stock entries and 5 settings, as in
        // the upgrade test. Saving the upgraded record gives a file in the current layout.
        old.texts.resize(21);
        old.stock.resize(22);
        old.ini.resize(5);
        WriteFileBytes("old.dat", old.Build());
        cEdSystem system;
        REQUIRE(system.Load("old.dat"));
        REQUIRE(system.Save("first.dat"));
    }
    cEdSystem loaded;
    REQUIRE(loaded.Load("first.dat"));
    REQUIRE(loaded.Save("second.dat"));
    cEdSystem again;
    REQUIRE(again.Load("second.dat"));
    REQUIRE(again.Save("third.dat"));
    // The first comparison shows that loading a saved file changes nothing in it, the second that
    // this stays so.
    CHECK(ReadFileBytes("first.dat") == ReadFileBytes("second.dat"));
    CHECK(ReadFileBytes("second.dat") == ReadFileBytes("third.dat"));
    CHECK(Equals(loaded, again));
}

TEST_CASE_FIXTURE(SystemDataLogFixture, "damaged string vectors and counts fail the load without over-reading")
{
    OldSystemFile old;
    const Bytes good = old.Build();
    // Every cut from the bare version word up to one byte short of the whole file must be refused.
    for (size_t length = 4; length < good.size(); ++length) {
        CAPTURE(length);
        LoadFile(Bytes(good.begin(), good.begin() + static_cast<long>(length)), 0);
    }

    // Where the text vector starts: right after the ranking rules.
    OldSystemFile probe;
    // A single text of bytes that are easy to find; searching for it avoids computing the offset
    // from the layout by hand.
    probe.texts = {"\x7f\x7f\x7f"};
    const Bytes probeBytes = probe.Build();
    // The text as stored: length 4 for three characters and the terminating zero, then the bytes.
    const Bytes marker = {4, 0, 0, 0, 0x7f, 0x7f, 0x7f, 0};
    auto found = std::search(probeBytes.begin(), probeBytes.end(), marker.begin(), marker.end());
    REQUIRE(found != probeBytes.end());
    // The match begins at the length word of the text. The word before it is the element count, so
    // the count is at textCountAt and the length four bytes further on.
    const size_t textCountAt = static_cast<size_t>(found - probeBytes.begin()) - 4;

    struct Case {
        const char* name;
        uint32_t count;
        uint32_t length;
    };
    // Length 0 is invalid because even the empty string has length 1. In the last two cases the
    // one text is readable, but the claimed count goes far beyond the bytes that follow.
    for (Case c : {Case{"zero length word", 1, 0}, Case{"length beyond the file", 1, 0x7fffffff},
                   Case{"count beyond the file", 0x00ffffff, 4}, Case{"count beyond any limit", 0xffffffff, 4}}) {
        CAPTURE(c.name);
        Bytes bad = probeBytes;
        std::memcpy(&bad[textCountAt], &c.count, 4);
        std::memcpy(&bad[textCountAt + 4], &c.length, 4);
        cEdSystem system = LoadFile(bad, 0);
        // At most the one text that is really there may remain; the vector must not be sized by
        // the claimed count.
        CHECK(system.m_vTexts.size() <= 1u);
    }

    // A fixed start value gives the same 300 files in every run, so a failure can be repeated.
    uint32_t seed = 777;
    for (int round = 0; round < 300; ++round) {
        Bytes scrambled = good;
        for (int flips = 0; flips < 3; ++flips) {
            seed = seed * 1103515245u + 12345u;
            // Offsets start at 4, which leaves the version word intact and keeps every round on
            // the same layout. The offset comes from the bits above the lowest eight, the new
            // value from the top eight.
            scrambled[4 + (seed >> 8) % (scrambled.size() - 4)] = static_cast<uint8_t>(seed >> 24);
        }
        WriteFileBytes("System.dat", scrambled);
        cEdSystem system;
        // The result is not checked, since a file with a changed value byte may still load
        // correctly. What counts is that the load returns and the vector stays small.
        system.Load("System.dat");
        CHECK(system.m_vTexts.size() < 1000u);
    }
}

TEST_CASE_FIXTURE(SystemDataLogFixture, "the CR switch strips the title but not the string vectors")
{
    OldSystemFile old;
    old.title = "a\r\nb";
    old.texts.at(4) = "c\r\nd";
    old.sounds.at(0) = "e\r";
    // The second argument turns the switch on. It is global state, so it is turned off again right
    // after the load, before the checks.
    SetDataVersion(668, 1);
    cEdSystem system = LoadFile(old.Build());
    SetDataVersion(668, 0);
    // The CR before the line feed is gone from the title, while the vectors keep theirs, even the
    // single one at the end of a sound name.
    CHECK(system.m_strTitle == "a\nb");
    CHECK(system.m_vTexts.At(4) == "c\r\nd");
    CHECK(system.m_vSoundFiles.At(0) == "e\r");
}
