// The global objects of the game that subsystem 4 and the platform know the types of; they are
// constructed before the entry point in one fixed order and destroyed in the reverse order
// (the composition root, game/app/GameGlobals.cpp).
#pragma once

#include "common/AnimeSeq.h"
#include "common/Bgm.h"
#include "base/CheckedVector.h"
#include "common/StateStack.h"
#include "common/WndManager.h"
#include "game/platform/Font.h"
#include "game/platform/Input.h"
#include "game/platform/SoundEffects.h"
#include "game/platform/SurfaceTypes.h"
#include "common/Thread.h"
#include "game/records/ImageTables.h"
#include "game/records/Option.h"
#include "records/PlayState.h"
#include "game/records/Ranking.h"
#include "game/records/Replay.h"
#include "records/Database.h"
#include "records/EdBlock.h"
#include "records/EdPalette.h"
#include "records/EdStage.h"
#include "records/SystemData.h"
#include "records/WorldMap.h"

constexpr int kSaveSlotCount = kStorySlotCount;

// Every object is shared by the main thread and the game threads without locks; exactly one
// frame loop runs at a time. g_Sounds and g_Bgm are used on the main thread only (the game
// threads ask the main window for sounds and music).
extern cWndManager& g_WndManager;
extern cThread& thGame;
extern cThread& thPause;
extern cThread& thRanking;
extern cThread& thLoader;
extern cStateStack& g_StateStack;
extern cCheckedVector<cInput>& g_Input;  // element 0 is player 1
extern cCheckedVector<DDSURFACEDATA>& g_CharaExcSurfaces;
extern cCheckedVector<ImageDesc>& g_CharaExcImages;
extern cCheckedVector<DDSURFACEDATA>& g_SwordSurfaces;
extern cCheckedVector<ImageDesc>& g_SwordImages;
extern cCheckedVector<DDSURFACEDATA>& g_EffectSurfaces;
extern cCheckedVector<ImageDesc>& g_EffectImages;
extern cCheckedVector<DDSURFACEDATA>& g_SceneSurfaces;
extern cCheckedVector<ImageDesc>& g_SceneImages;
extern cCheckedList<DDSURFACEDATA>& g_PictureSurfaces;
extern cCheckedList<ImageDesc>& g_PictureImages;
extern cCheckedList<DDSURFACEDATA>& g_MessageSurfaces;
extern cCheckedList<ImageDesc>& g_MessageImages;
extern DDSURFACEDATA (&g_Surfaces)[kImageCount];
extern cFont (&g_Fonts)[kFontCount];
extern DDSURFACEDATA (&g_DigitSurfaces)[kFontCount];
extern ImageDesc (&ImageTable)[kImageCount];
extern FONTDESC (&FontTable)[kFontCount];
extern ImageDesc (&DigitImageTable)[kFontCount];
extern cCheckedVector<DSSOUNDDATA>& g_Sounds;
extern cCheckedVector<DSSOUNDDESC>& g_SoundDescs;
extern cBgm& g_Bgm;
extern cEdPalette& g_CommonPalette;
extern cEdSystem& g_System;
extern cEdDatabase& g_Database;
// Run-time step tables, one pattern set per Anime (Effect) entry.
extern cCheckedVector<AnimePatternSet>& g_AnimePatterns;
extern cCheckedVector<AnimePatternSet>& g_EffectPatterns;
extern cReplay& g_Replay;
extern cReplay& g_PrevReplay;
// The block entries of the running stage, one per grid cell (StageBlocks.h).
extern cCheckedVector<cEdBlock>& g_StageBlocks;
// The target of every stage read; during play it holds the running stage's settings.
extern cEdStage& g_StageLoadBuffer;
// The settings of the stage chosen for play.
extern cEdStage& g_Stage;
extern cEdWorldMap& g_WorldMap;
extern cPlayState& g_PlayState;
extern cPlayState& g_StageStartPlayState;
extern cPlayState& g_PrevStageStartPlayState;
extern cOption& g_Option;
extern cCheckedVector<cSaveSlotInfo>& g_SaveSlots;
extern cRanking& g_Ranking;
// Frames per second the scene manager paces to: 60, the running stage's own rate during play.
extern int g_nFrameRate;
