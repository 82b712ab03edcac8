// The project folder layout: the table of project paths, the extension table, the names of
// the invincibility effects and the folders created at start-up.
#pragma once

// Both programs run with the project folder as the current directory; every path here is
// relative to it. Entries are addressed by position, which never changes.
inline constexpr const char* ProjectPaths[] = {
    "data\\",                                  // 0  working data (CreateDefaultData copies into it)
    "default\\",                               // 1  shipped defaults (source of that copy)
    "data\\stg4\\old_ver\\",                   // 2  stage files of old versions
    "data\\work\\",                            // 3  backup of the stage being saved
    "e_data\\EditConfig.dat",                  // 4
    "data\\PrjOption.dat",                     // 5
    "default\\PrjOption.dat",                  // 6
    "data\\CommonPalette.cplt4",               // 7
    "default\\CommonPalette.cplt4",            // 8
    "data\\GValInfo.dat",                      // 9
    "default\\GValInfo.dat",                   // 10
    "data\\stg4\\Default.stg4_***",            // 11 default stage: newest numbered file
    "default\\stg4\\Default.stg4_***",         // 12
    "data\\WorldMap.dat",                      // 13
    "default\\WorldMap.dat",                   // 14
    "data\\database\\AnimeSet.dat",            // 15
    "default\\database\\AnimeSet.dat",         // 16
    "data\\database\\Anime.dat",               // 17
    "default\\database\\Anime.dat",            // 18
    "data\\database\\Bmp_CharaExc.dat",        // 19
    "default\\database\\Bmp_CharaExc.dat",     // 20
    "data\\database\\SwordType.dat",           // 21
    "default\\database\\SwordType.dat",        // 22
    "data\\database\\Effect.dat",              // 23
    "default\\database\\Effect.dat",           // 24
    "data\\database\\CharaEffect.dat",         // 25
    "default\\database\\CharaEffect.dat",      // 26
    "data\\database\\ScrEffect.dat",           // 27
    "default\\database\\ScrEffect.dat",        // 28
    "data\\database\\Picture.dat",             // 29
    "default\\database\\Picture.dat",          // 30
    "data\\database\\Sound.dat",               // 31
    "default\\database\\Sound.dat",            // 32
    "data\\database\\Bgm.dat",                 // 33
    "default\\database\\Bgm.dat",              // 34
    "data\\System.dat",                        // 35
    "default\\System.dat",                     // 36
    "data\\stg4\\c",                           // 37 stem of the stage-select stage files
    "user_data\\story\\",                      // 38
    "user_data\\challenge\\",                  // 39
    "user_data\\free\\",                       // 40
    "user_data\\story\\Story",                 // 41 stem of the story slot files
    "user_data\\challenge\\Challenge.dat",     // 42
    "user_data\\Option.dat",                   // 43
    "user_data\\",                             // 44
    "user_data\\KeyConfig.dat",                // 45
    "user_data\\Boot.dat",                     // 46
};
constexpr int kProjectPathCount = sizeof ProjectPaths / sizeof ProjectPaths[0];
static_assert(kProjectPathCount == 47, "positions of the path table are stored in code");

// Positions of ProjectPaths that the code names.
enum {
    kPathDataFolder = 0,
    kPathDefaultFolder = 1,
};

// File extensions: common palette, stage file (<stem>.stg4_NNN), stage palette, ranking.
inline constexpr const char* ExtensionNames[] = {"cplt4", "stg4", "plt4", "rkg"};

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
