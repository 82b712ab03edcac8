// The game's global objects in their order of construction: the composition root of the game.
#include "game/app/GameObjects.h"
#include "game/app/GameStartup.h"
#include "records/DatabaseSizes.h"
#include "records/PaletteEntry.h"

namespace {

// One file-local object, g_GameData, owns the game's records, surfaces, threads and scenes, and
// the references below give its members the global names that other code uses. Building it creates
// the members in table order, then fills the tables and points the record services at them. Its
// destructor body withdraws those services before any member is destroyed. The references own
// nothing; g_nFrameRate alone has storage of its own. CountBgmEntries is declared ahead because
// the constructor passes its address on before g_GameData is defined.
uint32_t CountBgmEntries();

// The objects in their order of construction (GameObjects.h). No constructor reads a file or
// creates a window, thread, surface or sound; once all objects exist the record services are
// pointed at the game's own: the database sizes, the Bgm count of the System data, the common
// palette and, as the stage palette, the stage load buffer's; the play state checks against the
// world map and the System data.
struct cGameData : cGameObjectsT<PlainRow> {
    // The base rows and m_DatabaseSizes are complete when this body runs, so handing out their
    // addresses is valid here.
    cGameData()
    {
        // g_Input holds one entry from the start; the start-up loops over it would otherwise set
        // up nothing.
        m_Input.resize(1);
        FillImageTable(m_ImageTable);
        FillFontTable(m_FontTable);
        FillDigitImageTable(m_DigitImageTable);
        m_SaveSlots.resize(kSaveSlotCount);
        SetDatabaseSizes(&m_DatabaseSizes);
        // Only the function is passed, so a call counts the Bgm entries held at that moment, also
        // after the database is loaded.
        cEdSystem::SetBgmCountSource(CountBgmEntries);
        SetPaletteLists(INHERIT_COMMON, m_CommonPalette.PaletteListsOf());
        SetPaletteLists(INHERIT_STAGE, m_StageLoadBuffer.PaletteListsOf());
        SetPlayContext(&m_WorldMap, &m_System);
    }
    // This body runs before the members and the base rows are destroyed, so the services are
    // withdrawn while their targets still exist.
    ~cGameData()
    {
        SetDatabaseSizes(nullptr);
        cEdSystem::SetBgmCountSource(nullptr);
        SetPaletteLists(INHERIT_COMMON, PaletteLists());
        SetPaletteLists(INHERIT_STAGE, PaletteLists());
        SetPlayContext(nullptr, nullptr);
    }
    // A copy would not be registered with the services, yet its destructor would clear them for
    // the original.
    cGameData(const cGameData&) = delete;
    cGameData& operator=(const cGameData&) = delete;

    // Being in the derived struct, it is built after m_Database and destroyed before it, so the
    // database it is given outlives it.
    cDatabaseListSizes m_DatabaseSizes{m_Database};
};

cGameData g_GameData;

uint32_t CountBgmEntries()
{
    return static_cast<uint32_t>(g_GameData.m_Database.m_vBgms.size());
}

} // namespace

cWndManager& g_WndManager = g_GameData.m_WndManager;
GameWindow& g_GameWindow = g_GameData.m_GameWindow;
cThread& thGame = g_GameData.m_thGame;
cThread& thPause = g_GameData.m_thPause;
cThread& thRanking = g_GameData.m_thRanking;
cThread& thLoader = g_GameData.m_thLoader;
cStateStack& g_StateStack = g_GameData.m_StateStack;
cCheckedVector<cInput>& g_Input = g_GameData.m_Input;
cCheckedVector<DDSURFACEDATA>& g_CharaExcSurfaces = g_GameData.m_CharaExcSurfaces;
cCheckedVector<ImageDesc>& g_CharaExcImages = g_GameData.m_CharaExcImages;
cCheckedVector<DDSURFACEDATA>& g_SwordSurfaces = g_GameData.m_SwordSurfaces;
cCheckedVector<ImageDesc>& g_SwordImages = g_GameData.m_SwordImages;
cCheckedVector<DDSURFACEDATA>& g_EffectSurfaces = g_GameData.m_EffectSurfaces;
cCheckedVector<ImageDesc>& g_EffectImages = g_GameData.m_EffectImages;
cCheckedVector<DDSURFACEDATA>& g_SceneSurfaces = g_GameData.m_SceneSurfaces;
cCheckedVector<ImageDesc>& g_SceneImages = g_GameData.m_SceneImages;
cCheckedList<DDSURFACEDATA>& g_PictureSurfaces = g_GameData.m_PictureSurfaces;
cCheckedList<ImageDesc>& g_PictureImages = g_GameData.m_PictureImages;
cCheckedList<DDSURFACEDATA>& g_MessageSurfaces = g_GameData.m_MessageSurfaces;
cCheckedList<ImageDesc>& g_MessageImages = g_GameData.m_MessageImages;
// References to arrays keep the element count in the type, so a range-for over FontTable, as in
// CreateGameFonts, still works.
DDSURFACEDATA (&g_Surfaces)[kImageCount] = g_GameData.m_Surfaces;
cFont (&g_Fonts)[kFontCount] = g_GameData.m_Fonts;
DDSURFACEDATA (&g_DigitSurfaces)[kFontCount] = g_GameData.m_DigitSurfaces;
ImageDesc (&ImageTable)[kImageCount] = g_GameData.m_ImageTable;
FONTDESC (&FontTable)[kFontCount] = g_GameData.m_FontTable;
ImageDesc (&DigitImageTable)[kFontCount] = g_GameData.m_DigitImageTable;
cCheckedVector<DSSOUNDDATA>& g_Sounds = g_GameData.m_Sounds;
cCheckedVector<DSSOUNDDESC>& g_SoundDescs = g_GameData.m_SoundDescs;
cBgm& g_Bgm = g_GameData.m_Bgm;
cEdPalette& g_CommonPalette = g_GameData.m_CommonPalette;
cEdSystem& g_System = g_GameData.m_System;
cEdDatabase& g_Database = g_GameData.m_Database;
cCheckedVector<AnimePatternSet>& g_AnimePatterns = g_GameData.m_AnimePatterns;
cCheckedVector<AnimePatternSet>& g_EffectPatterns = g_GameData.m_EffectPatterns;
cCheckedVector<cCharaEffectInst>& g_CharaEffectInsts = g_GameData.m_CharaEffectInsts;
cCheckedVector<cScrEffectInst>& g_ScrEffectInsts = g_GameData.m_ScrEffectInsts;
cCheckedVector<cCharaEffectInst>& g_CharaEffectInstsRev = g_GameData.m_CharaEffectInstsRev;
cCheckedVector<cScrEffectInst>& g_ScrEffectInstsRev = g_GameData.m_ScrEffectInstsRev;
cReplay& g_Replay = g_GameData.m_Replay;
cReplay& g_PrevReplay = g_GameData.m_PrevReplay;
cCheckedVector<cHero>& Player = g_GameData.m_Player;
cCheckedVector<cEdBlock>& g_StageBlocks = g_GameData.m_StageBlocks;
cCheckedList<cCharaObject>& g_Charas = g_GameData.m_Charas;
cCheckedList<cItemObject>& g_Items = g_GameData.m_Items;
// The INHERIT_STAGE palette lists were registered from this object, not from g_Stage.
cEdStage& g_StageLoadBuffer = g_GameData.m_StageLoadBuffer;
cEdStage& g_Stage = g_GameData.m_Stage;
cEdWorldMap& g_WorldMap = g_GameData.m_WorldMap;
cPlayState& g_PlayState = g_GameData.m_PlayState;
cPlayState& g_StageStartPlayState = g_GameData.m_StageStartPlayState;
cPlayState& g_PrevStageStartPlayState = g_GameData.m_PrevStageStartPlayState;
cOption& g_Option = g_GameData.m_Option;
cCheckedVector<cSaveSlotInfo>& g_SaveSlots = g_GameData.m_SaveSlots;
cRanking& g_Ranking = g_GameData.m_Ranking;
int g_nFrameRate = 60;
cSystemIni& g_SystemIni = g_GameData.m_SystemIni;
cBootData& g_BootData = g_GameData.m_BootData;
SceneManager& g_SceneManager = g_GameData.m_SceneManager;
