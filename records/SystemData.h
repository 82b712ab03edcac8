// The System data of a project (data\System.dat): the rules, texts, menus and presentation of
// the finished game that belong to no stage, with the upgrade of files of older data versions.
#pragma once

#include "records/SerialRecord.h"
#include "records/SystemItems.h"

#include <cstdint>
#include <string>

// Index tables of the vectors below; the numbers are stored positions and never change.
enum PlayModeIndex : int { kModeStory, kModeChallenge, kModeFree, kModeTestPlay, kPlayModeCount };

enum StockTarget : int {
    kStockGraphic, kStockAnimeSet, kStockZOrder, kStockTransparency, kStockCharaEffect,
    kStockFixedDirection, kStockFlying, kStockInvincible, kStockGiant, kStockAutoScrollSync,
    kStockSight, kStockHp, kStockSp, kStockMaxHp, kStockMaxSp, kStockBodyRange, kStockBodyPower,
    kStockBodyImpact, kStockDefence, kStockImpactResistance, kStockInertiaStop, kStockAction,
    kStockTimeLeft, kStockLives, kStockBgm, kStockTargetCount
};

enum StatusRole : int { kStatusWorldScore, kStatusScore, kStatusHp, kStatusSp, kStatusLives, kStatusRoleCount };

enum TitleMenuRole : int {
    kTitleNewGame, kTitleContinue, kTitleChallenge, kTitleFree, kTitleReplay, kTitleOptions, kTitleQuit,
    kTitleMenuCount
};
enum WorldMenuRole : int { kWorldSave, kWorldAutoSave, kWorldBack, kWorldToTitle, kWorldMenuCount };
enum OptionMenuRole : int {
    kOptionColour, kOptionMusic, kOptionSound, kOptionRanking, kOptionRankingName, kOptionBack,
    kOptionMenuCount
};

enum SoundRole : int { kSoundRoleCount = 17 };
enum BgmRole : int { kBgmTitle, kBgmStory, kBgmChallenge, kBgmOptions, kBgmRoleCount };
enum TextRole : int { kTextRoleCount = 28 };

enum IniRole : int {
    kIniDirect3D, kIniWindowMode, kIniBpp, kIniVSync, kIniD3DFontCache, kIniDDFontCache,
    kIniDDVideoStretch, kIniShowFps, kIniFreeStage, kIniRoleCount
};

// Editor texts of m_nColourDepth and of m_nFont, each list ended by "".
extern const char* const ColourDepthNames[];
extern const char* const FontFaceNames[];

class cEdSystem : public cSerialRecord {
public:
    using cSerialRecord::Load;
    using cSerialRecord::Save;

    // Gives the number of entries of the Bgm database, against which m_vBgmIndex is checked.
    using BgmCountSource = uint32_t (*)();

    cEdSystem();
    void RegisterFields(uint32_t version) override;
    // Every default text, menu line, rule and System.ini default of a new project.
    void SetDefaults();

    // Reads the body and the vectors present in the file's version, upgrades what older
    // versions lack, then validates. A damaged file gives 0 (the record is then partly read).
    int Load(FILE* file) override;
    int Save(FILE* file) override;

    // Every Bgm index outside the Bgm database (compared as unsigned) becomes 0.
    void Validate();
    // The number of ranking columns that mode rule `rule` (PlayModeIndex) shows: 0 when its
    // ranking is off, else its non-zero column switches (at most 5). The row is reached through
    // the checked access.
    int CountEnabledEntries(int rule);
    // Installed by whoever owns the databases; without one only negative indices are reset.
    static void SetBgmCountSource(BgmCountSource source);

    std::string m_strTitle;
    cCheckedVector<uint8_t> m_bbStock;              // by StockTarget: carried between stages
    cCheckedVector<uint8_t> m_bbStockResetOnDeath;  // by StockTarget: the stage's own after a death
    int32_t m_bOneUpOnClear = 0;
    int32_t m_nOneUpScore = 0;
    int32_t m_bHidePlacedOnPause = 0;
    int32_t m_bSymbolImages = 0;
    int32_t m_nFont = 0;  // index into FontFaceNames
    int32_t m_bEvenPitch = 0;
    int32_t m_bReplayKeys = 0;
    int32_t m_bTestFlowsAlways = 0;
    cCheckedVector<cEdSysStatusItem> m_vStatusItems;  // by StatusRole
    int32_t m_bTitlePicture = 0;
    cCheckedVector<cEdSysMenuItem> m_vTitleMenu;   // by TitleMenuRole
    cCheckedVector<cEdSysMenuItem> m_vWorldMenu;   // by WorldMenuRole
    cCheckedVector<cEdSysMenuItem> m_vOptionMenu;  // by OptionMenuRole
    int32_t m_bShareLives = 0;
    int32_t m_bMapOnDeath = 0;
    int32_t m_bMapShowsLives = 0;
    int32_t m_nWorldCount = 0;
    int32_t m_bAllWorldsOpen = 0;
    cCheckedVector<int32_t> m_vInitLives;             // by PlayModeIndex
    cCheckedVector<int32_t> m_vInfiniteLives;         // by PlayModeIndex
    cCheckedVector<cEdSysModeRule> m_vModeRules;      // by PlayModeIndex
    int32_t m_bStoryHighScore = 0;
    int32_t m_bStoryTotalScore = 0;
    int32_t m_bStoryRestoreVars = 0;
    int32_t m_bStoryRetry = 0;
    int32_t m_bChallengeHighScore = 0;
    int32_t m_bChallengeTotalScore = 0;
    int32_t m_bChallengeRestoreVars = 0;
    int32_t m_bChallengeRetry = 0;
    int32_t m_bFreeRestoreVars = 0;
    int32_t m_bTestRestoreVars = 0;
    int32_t m_nColourDepth = 0;  // 0: 256 colours with a palette, 1: 24-bit colour
    uint8_t m_cTransR = 0;       // transparent colour of 24-bit pictures
    uint8_t m_cTransG = 0;
    uint8_t m_cTransB = 0;
    cCheckedVector<std::string> m_vSoundFiles;  // by SoundRole; empty: no sound
    cCheckedVector<int32_t> m_vBgmIndex;        // by BgmRole: index into the Bgm database
    cCheckedVector<uint8_t> m_bbBgmLoop;        // by BgmRole
    cCheckedVector<std::string> m_vTexts;       // by TextRole
    cCheckedVector<cEdSysIniItem> m_vIniItems;  // by IniRole
    int32_t m_bOldAutoScrollMove = 0;
    int32_t m_bOldGiantFlyPos = 0;
    int32_t m_bDeathEffectForStatus = 0;
    int32_t m_bInvincibleEffect = 0;
    int32_t m_nEffectSpeed = 0;
    int32_t m_bColourAnimation = 0;
    int32_t m_bOldFlowCondition = 0;
    int32_t m_bOldLightning = 0;
    int32_t m_bOldBlockSummon = 0;

private:
    int LoadParts(FILE* file);
    int SaveParts(FILE* file);
    // The steps that bring a file of an older version to the current layout, oldest first.
    void Upgrade(uint32_t fileVersion);
    void UpgradeStock(uint32_t fileVersion);
    void UpgradeTexts(uint32_t fileVersion);
    void UpgradeIniItems(uint32_t fileVersion);

    static BgmCountSource s_pBgmCountSource;
};

// String vectors of the System data: a count word, then each string as length + 1 and its
// bytes with a NUL. Counts and lengths are bounded by what is left of the file.
int ReadStringVector(cCheckedVector<std::string>& strings, FILE* file);
int WriteStringVector(cCheckedVector<std::string>& strings, FILE* file);
