// The owner of the game's global objects: one member per row of the construction table, in
// table order, so that they are built in that order and destroyed in the reverse order.
#pragma once

#include "game/app/GameWindow.h"
#include "game/app/SceneManager.h"
#include "game/flow/CharaList.h"
#include "game/flow/EffectInst.h"
#include "game/records/BootData.h"
#include "game/records/GameGlobals.h"
#include "game/stage/Hero.h"
#include "records/SystemIni.h"

// Row wraps each member's type: the game uses the types themselves (PlainRow); a test may wrap
// them to watch the order of construction and destruction.
template <typename T>
using PlainRow = T;

template <template <typename> class Row>
struct cGameObjectsT {
    Row<cWndManager> m_WndManager;
    Row<GameWindow> m_GameWindow;
    Row<cThread> m_thGame;
    Row<cThread> m_thPause;
    Row<cThread> m_thRanking;
    Row<cThread> m_thLoader;
    Row<cStateStack> m_StateStack;
    Row<cCheckedVector<cInput>> m_Input;
    Row<cCheckedVector<DDSURFACEDATA>> m_CharaExcSurfaces;
    Row<cCheckedVector<ImageDesc>> m_CharaExcImages;
    Row<cCheckedVector<DDSURFACEDATA>> m_SwordSurfaces;
    Row<cCheckedVector<ImageDesc>> m_SwordImages;
    Row<cCheckedVector<DDSURFACEDATA>> m_EffectSurfaces;
    Row<cCheckedVector<ImageDesc>> m_EffectImages;
    Row<cCheckedVector<DDSURFACEDATA>> m_SceneSurfaces;
    Row<cCheckedVector<ImageDesc>> m_SceneImages;
    Row<cCheckedList<DDSURFACEDATA>> m_PictureSurfaces;
    Row<cCheckedList<ImageDesc>> m_PictureImages;
    Row<cCheckedList<DDSURFACEDATA>> m_MessageSurfaces;
    Row<cCheckedList<ImageDesc>> m_MessageImages;
    Row<DDSURFACEDATA[kImageCount]> m_Surfaces;
    Row<cFont[kFontCount]> m_Fonts;
    Row<DDSURFACEDATA[kFontCount]> m_DigitSurfaces;
    Row<ImageDesc[kImageCount]> m_ImageTable;
    Row<FONTDESC[kFontCount]> m_FontTable;
    Row<ImageDesc[kFontCount]> m_DigitImageTable;
    Row<cCheckedVector<DSSOUNDDATA>> m_Sounds;
    Row<cCheckedVector<DSSOUNDDESC>> m_SoundDescs;
    Row<cBgm> m_Bgm;
    Row<cEdPalette> m_CommonPalette;
    Row<cEdSystem> m_System;
    Row<cEdDatabase> m_Database;
    Row<cCheckedVector<AnimePatternSet>> m_AnimePatterns;
    Row<cCheckedVector<AnimePatternSet>> m_EffectPatterns;
    Row<cCheckedVector<cCharaEffectInst>> m_CharaEffectInsts;
    Row<cCheckedVector<cScrEffectInst>> m_ScrEffectInsts;
    Row<cCheckedVector<cCharaEffectInst>> m_CharaEffectInstsRev;
    Row<cCheckedVector<cScrEffectInst>> m_ScrEffectInstsRev;
    Row<cReplay> m_Replay;
    Row<cReplay> m_PrevReplay;
    Row<cCheckedVector<cHero>> m_Player;
    Row<cCheckedVector<cEdBlock>> m_StageBlocks;
    Row<cCheckedList<cCharaObject>> m_Charas;
    Row<cCheckedList<cItemObject>> m_Items;
    Row<cEdStage> m_StageLoadBuffer;
    Row<cEdStage> m_Stage;
    Row<cEdWorldMap> m_WorldMap;
    Row<cPlayState> m_PlayState;
    Row<cPlayState> m_StageStartPlayState;
    Row<cPlayState> m_PrevStageStartPlayState;
    Row<cOption> m_Option;
    Row<cCheckedVector<cSaveSlotInfo>> m_SaveSlots;
    Row<cRanking> m_Ranking;
    Row<cSystemIni> m_SystemIni;
    Row<cBootData> m_BootData;
    // Last, so that it is destroyed first: its scenes release surfaces of the rows above.
    Row<SceneManager> m_SceneManager;
};
