// The System data of a new project: every default text, menu line, rule and System.ini default.
#include "records/SystemData.h"

namespace {

// The texts stand in the order of TitleMenuRole, since SetMenu copies them by position. With a
// text too few, the array would end in a null pointer, which must not be assigned to a
// std::string.
const char* const kTitleMenuTexts[kTitleMenuCount] = {
    "はじめから", "つづきから", "チャレンジ", "フリー", "リプレイ", "オプション", "しゅうりょう",
};
const char* const kWorldMenuTexts[kWorldMenuCount] = {"セーブ", "オートセーブ", "もどる", "タイトルへ"};
// The colour line chooses the palette of 256-colour screens.
const char* const kOptionMenuTexts[kOptionMenuCount] = {
    "カラー", "BGM", "SE", "ランキング登録", "ランキング登録名", "もどる",
};

// The positions are the stored ones, so a text added in the middle also needs an insertion step in
// UpgradeTexts, or older files would show the wrong texts from there on.
const char* const kTexts[kTextRoleCount] = {
    "ワールド", "ステージ", "スコア", "ハイスコア", "トータルスコア",          // general
    "スコア", "残り時間", "クリア時間", "残りHP", "残りSP",                    // ranking columns
    "ステージに挑む", "やっぱりやめる",                                        // before a stage
    "セーブする", "やっぱりやめる",                                            // save
    "オートセーブＯＮ", "オートセーブＯＦＦ",                                  // auto save
    "保存先が不明です！一度は「セーブ」して下さい！",
    "タイトルへ戻る", "やっぱりやめる",                                        // to the title
    "しゅうりょう", "つづける", "リトライ",                                    // pause
    "リトライ", "マップへ戻る",                                                // after a death
    "Vキーでジャンルの切り替え", "スペースキーでタイトルへ戻る", "スペースキーで終了",
    "F3キーでランキングへ登録",                                                // key help
};

struct StatusDefault {
    int32_t digits;
    const char* caption;
};
// One row for each StatusRole, in that order.
const StatusDefault kStatusDefaults[kStatusRoleCount] = {
    {4, "スコア"}, {3, "スコア"}, {0, "HP"}, {0, "SP"}, {2, "人"},
};

// Targets not listed here start as 0, not carried.
const StockTarget kStockCarried[] = {
    kStockGraphic, kStockAnimeSet, kStockMaxHp, kStockMaxSp, kStockBodyPower,
    kStockBodyImpact, kStockImpactResistance, kStockInertiaStop, kStockAction,
};

// Replaces the whole menu with enabled lines; texts must hold at least count entries.
void SetMenu(cCheckedVector<cEdSysMenuItem>& menu, const char* const* texts, int count)
{
    menu.assign(static_cast<size_t>(count), cEdSysMenuItem());
    for (int i = 0; i < count; ++i) {
        menu.At(i).m_bEnabled = 1;
        menu.At(i).m_strText = texts[i];
    }
}

} // namespace

// The constructor runs this, so a Load into a new record starts from these values, and what an
// older file lacks keeps them unless an Upgrade step sets something else. m_bMapOnDeath, for
// example, is 1 here, but 0 after loading a file below version 191. Clear comes first because it
// would wipe the values set after it.
void cEdSystem::SetDefaults()
{
    Clear();
    m_nOneUpScore = 100;
    m_bHidePlacedOnPause = 1;
    m_nFont = 60;  // "ＭＳ Ｐゴシック"
    m_bReplayKeys = 1;
    m_bTitlePicture = 1;
    m_bShareLives = 1;
    m_bMapOnDeath = 1;
    m_bMapShowsLives = 1;
    m_nWorldCount = 40;
    m_bAllWorldsOpen = 1;
    m_bStoryHighScore = m_bStoryTotalScore = m_bStoryRestoreVars = m_bStoryRetry = 1;
    m_bChallengeHighScore = m_bChallengeTotalScore = m_bChallengeRestoreVars = m_bChallengeRetry = 1;
    m_bFreeRestoreVars = 1;
    m_nEffectSpeed = 16;

    // In the order of PlayModeIndex: 5 lives for story, challenge and free play, 99 for test play.
    m_vInitLives.assign({5, 5, 5, 99});
    m_vInfiniteLives.assign(kPlayModeCount, 1);
    m_vModeRules.assign(kPlayModeCount, cEdSysModeRule());
    // Test play is left out, so its rule stays as cEdSysModeRule creates it.
    for (int mode : {kModeStory, kModeChallenge, kModeFree}) {
        m_vModeRules.At(mode).m_bRanking = 1;
        m_vModeRules.At(mode).m_bbColumns.Fill(1);
    }

    m_bbStock.assign(kStockTargetCount, 0);
    for (StockTarget target : kStockCarried)
        m_bbStock.At(target) = 1;
    // HP and SP aren't in kStockCarried, but they are the two targets that take the stage's own
    // value after a death.
    m_bbStockResetOnDeath.assign(kStockTargetCount, 0);
    m_bbStockResetOnDeath.At(kStockHp) = 1;
    m_bbStockResetOnDeath.At(kStockSp) = 1;

    m_vStatusItems.assign(kStatusRoleCount, cEdSysStatusItem());
    for (int role = 0; role < kStatusRoleCount; ++role) {
        cEdSysStatusItem& item = m_vStatusItems.At(role);
        item.m_bShow = 1;
        item.m_bSymbol = 1;
        item.m_nDigits = kStatusDefaults[role].digits;
        item.m_strCaption = kStatusDefaults[role].caption;
    }

    SetMenu(m_vTitleMenu, kTitleMenuTexts, kTitleMenuCount);
    SetMenu(m_vWorldMenu, kWorldMenuTexts, kWorldMenuCount);
    SetMenu(m_vOptionMenu, kOptionMenuTexts, kOptionMenuCount);
    // Builds one std::string from each of the 28 pointers.
    m_vTexts.assign(kTexts, kTexts + kTextRoleCount);

    m_vSoundFiles.assign(kSoundRoleCount, std::string());
    m_vBgmIndex.assign(kBgmRoleCount, 0);
    m_bbBgmLoop.assign(kBgmRoleCount, 1);

    // The vector needs its full size first, because the lines below reach their elements by
    // IniRole. The key texts must stay the same as in UpgradeIniItems, so that new and upgraded
    // projects use the same names.
    m_vIniItems.assign(kIniRoleCount, cEdSysIniItem());
    m_vIniItems.At(kIniDirect3D).SetNumber("Direct3D", 2);
    m_vIniItems.At(kIniWindowMode).SetNumber("WindowMode", 0);
    m_vIniItems.At(kIniBpp).SetNumber("Bpp", 0);
    m_vIniItems.At(kIniVSync).SetNumber("VSync", 2);
    m_vIniItems.At(kIniD3DFontCache).SetNumber("D3D_FontCache", 0);
    m_vIniItems.At(kIniDDFontCache).SetNumber("DD_FontCache", 1);
    m_vIniItems.At(kIniDDVideoStretch).SetNumber("DD_VideoStretch", 0);
    m_vIniItems.At(kIniShowFps).SetNumber("ShowFps", 1);
    // The one setting here that is given as text instead of a number.
    m_vIniItems.At(kIniFreeStage).SetText("FreeStage", "");
}
