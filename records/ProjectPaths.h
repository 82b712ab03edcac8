// The project folder layout: the table of project paths, the extension table, the names of
// the invincibility effects and the folders created at start-up.
#pragma once

// Positions of ProjectPaths. Both programs run with the project folder as the current
// directory; every path is relative to it. A default\ entry mirrors the data\ entry before it.
enum ProjectPath : int {
    kPathDataFolder,               // working data (CreateDefaultData copies into it)
    kPathShippedFolder,            // shipped defaults (source of that copy)
    kPathOldStageFolder,           // stage files of old versions
    kPathStageBackupFolder,        // backup of the stage being saved
    kPathEditConfig,
    kPathPrjOption,
    kPathShippedPrjOption,
    kPathCommonPalette,
    kPathShippedCommonPalette,
    kPathGValInfo,
    kPathShippedGValInfo,
    kPathDefaultStage,             // the newest numbered file after the extension is replaced
    kPathShippedDefaultStage,
    kPathWorldMap,
    kPathShippedWorldMap,
    kPathAnimeSetDatabase,
    kPathShippedAnimeSetDatabase,
    kPathAnimeDatabase,
    kPathShippedAnimeDatabase,
    kPathBmpCharaExcDatabase,
    kPathShippedBmpCharaExcDatabase,
    kPathSwordTypeDatabase,
    kPathShippedSwordTypeDatabase,
    kPathEffectDatabase,
    kPathShippedEffectDatabase,
    kPathCharaEffectDatabase,
    kPathShippedCharaEffectDatabase,
    kPathScrEffectDatabase,
    kPathShippedScrEffectDatabase,
    kPathPictureDatabase,
    kPathShippedPictureDatabase,
    kPathSoundDatabase,
    kPathShippedSoundDatabase,
    kPathBgmDatabase,
    kPathShippedBgmDatabase,
    kPathSystem,
    kPathShippedSystem,
    kPathStageSelectStem,          // + two-digit number, "-1.", extension
    kPathStoryFolder,
    kPathChallengeFolder,
    kPathFreeFolder,
    kPathStorySlotStem,            // + slot number + 1 as two digits, ".dat"
    kPathChallengeSave,
    kPathOption,
    kPathUserDataFolder,
    kPathKeyConfig,
    kPathBoot,
    kProjectPathCount
};

// A table of constant strings addressed by the names of its positions only: a raw number does
// not compile.
template <typename Position, int Count>
struct NamedTable {
    const char* m_szEntries[Count];
    constexpr const char* operator[](Position position) const { return m_szEntries[position]; }
    constexpr const char* const* Data() const { return m_szEntries; }
    static constexpr int Size() { return Count; }
};

namespace ProjectPathTable {

struct Row {
    ProjectPath m_nPosition;
    const char* m_szPath;
};

// Each row beside the name of its position.
inline constexpr Row kRows[] = {
    {kPathDataFolder, "data\\"},
    {kPathShippedFolder, "default\\"},
    {kPathOldStageFolder, "data\\stg4\\old_ver\\"},
    {kPathStageBackupFolder, "data\\work\\"},
    {kPathEditConfig, "e_data\\EditConfig.dat"},
    {kPathPrjOption, "data\\PrjOption.dat"},
    {kPathShippedPrjOption, "default\\PrjOption.dat"},
    {kPathCommonPalette, "data\\CommonPalette.cplt4"},
    {kPathShippedCommonPalette, "default\\CommonPalette.cplt4"},
    {kPathGValInfo, "data\\GValInfo.dat"},
    {kPathShippedGValInfo, "default\\GValInfo.dat"},
    {kPathDefaultStage, "data\\stg4\\Default.stg4_***"},
    {kPathShippedDefaultStage, "default\\stg4\\Default.stg4_***"},
    {kPathWorldMap, "data\\WorldMap.dat"},
    {kPathShippedWorldMap, "default\\WorldMap.dat"},
    {kPathAnimeSetDatabase, "data\\database\\AnimeSet.dat"},
    {kPathShippedAnimeSetDatabase, "default\\database\\AnimeSet.dat"},
    {kPathAnimeDatabase, "data\\database\\Anime.dat"},
    {kPathShippedAnimeDatabase, "default\\database\\Anime.dat"},
    {kPathBmpCharaExcDatabase, "data\\database\\Bmp_CharaExc.dat"},
    {kPathShippedBmpCharaExcDatabase, "default\\database\\Bmp_CharaExc.dat"},
    {kPathSwordTypeDatabase, "data\\database\\SwordType.dat"},
    {kPathShippedSwordTypeDatabase, "default\\database\\SwordType.dat"},
    {kPathEffectDatabase, "data\\database\\Effect.dat"},
    {kPathShippedEffectDatabase, "default\\database\\Effect.dat"},
    {kPathCharaEffectDatabase, "data\\database\\CharaEffect.dat"},
    {kPathShippedCharaEffectDatabase, "default\\database\\CharaEffect.dat"},
    {kPathScrEffectDatabase, "data\\database\\ScrEffect.dat"},
    {kPathShippedScrEffectDatabase, "default\\database\\ScrEffect.dat"},
    {kPathPictureDatabase, "data\\database\\Picture.dat"},
    {kPathShippedPictureDatabase, "default\\database\\Picture.dat"},
    {kPathSoundDatabase, "data\\database\\Sound.dat"},
    {kPathShippedSoundDatabase, "default\\database\\Sound.dat"},
    {kPathBgmDatabase, "data\\database\\Bgm.dat"},
    {kPathShippedBgmDatabase, "default\\database\\Bgm.dat"},
    {kPathSystem, "data\\System.dat"},
    {kPathShippedSystem, "default\\System.dat"},
    {kPathStageSelectStem, "data\\stg4\\c"},
    {kPathStoryFolder, "user_data\\story\\"},
    {kPathChallengeFolder, "user_data\\challenge\\"},
    {kPathFreeFolder, "user_data\\free\\"},
    {kPathStorySlotStem, "user_data\\story\\Story"},
    {kPathChallengeSave, "user_data\\challenge\\Challenge.dat"},
    {kPathOption, "user_data\\Option.dat"},
    {kPathUserDataFolder, "user_data\\"},
    {kPathKeyConfig, "user_data\\KeyConfig.dat"},
    {kPathBoot, "user_data\\Boot.dat"},
};

constexpr bool RowsInOrder()
{
    int position = 0;
    for (const Row& row : kRows)
        if (row.m_nPosition != position++)
            return false;
    return position == kProjectPathCount;
}
static_assert(RowsInOrder(), "every position of the path table has its row, in order");

using Paths = NamedTable<ProjectPath, kProjectPathCount>;

constexpr Paths Build()
{
    Paths paths{};
    for (const Row& row : kRows)
        paths.m_szEntries[row.m_nPosition] = row.m_szPath;
    return paths;
}

} // namespace ProjectPathTable

// The 47 project paths, addressed by ProjectPath; positions never change.
inline constexpr ProjectPathTable::Paths ProjectPaths = ProjectPathTable::Build();
static_assert(kProjectPathCount == 47, "positions of the path table are stored in code");

// Positions of ExtensionNames.
enum ExtensionName : int {
    kExtCommonPalette,
    kExtStage,          // stage files are named <stem>.<extension>_NNN
    kExtStagePalette,
    kExtRanking,
    kExtensionCount
};
inline constexpr NamedTable<ExtensionName, kExtensionCount> ExtensionNames = {{"cplt4", "stg4", "plt4", "rkg"}};

// A character's invincibility effect; the stored value is the position. Ended by "".
inline constexpr const char* InvincibleEffectNames[] = {
    "なし", "白", "黒", "赤", "緑", "青", "黄", "赤紫", "青紫", "4色", "",
};

// Folders created at start-up, in creation order; each table ends with null.
inline constexpr const char* EditorFolders[] = {"e_data", "e_bmp", nullptr};
inline constexpr const char* ProjectFolders[] = {
    "user_data", "user_data\\story", "user_data\\challenge", "user_data\\free", "user_data\\rpl4",
    "data", "data\\database", "data\\stg4", "data\\stg4\\old_ver", "data\\work", "data\\plt4",
    "bmp", "bmp\\back", "bmp\\chara_sp", "bmp\\effect", "bmp\\picture", "bmp\\sword",
    "bmp\\convert", "bmp\\plt", "bmp\\hbt", "wave", "bgm", nullptr,
};

// Creates the editor's folders first (editor only), then the project's, in table order.
// A folder that exists or cannot be created is passed over: later file operations report.
void CreateProjectFolders(bool editor);
