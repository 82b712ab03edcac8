// StageScene::Draw: one frame of the running stage drawn into the back buffer, in layer order, every
// object first placed on the screen where it is.
#include "game/flow/CharaList.h"
#include "game/flow/DisplayObj.h"
#include "game/flow/ItemObject.h"
#include "game/platform/Display.h"
#include "game/records/GameGlobals.h"
#include "game/stage/DrawSink.h"
#include "game/stage/Hero.h"
#include "game/stage/SceneValues.h"
#include "game/stage/StageScene.h"
#include "records/EdStage.h"
#include "records/SystemData.h"

#include <string>

void StageScene::PlaceObjectsOnScreen()
{
    if (!Player.empty())
        Player[0].PlaceOnScreen();
    for (cCharaObject& chara : g_Charas)
        chara.PlaceOnScreen();
    for (cItemObject& item : g_Items)
        item.UpdateScreenRect();
    for (cShotObject& shot : m_Shots)
        shot.UpdateScreenRect();
}

int StageScene::DrawHero(int freeze)
{
    cHero& hero = Player[0];
    if (!hero.m_bDead) {
        hero.Draw(&BackBuffer, freeze);
        hero.DrawHpGauge(&BackBuffer);
        hero.DrawSpGauge(&BackBuffer);
        return 0;
    }
    return hero.DrawCharaEffect(&BackBuffer, freeze);
}

int StageScene::DrawChara(cCharaObject& chara, int freeze)
{
    if (chara.m_bDead)
        return chara.DrawCharaEffect(&BackBuffer, freeze);
    chara.Draw(&BackBuffer, freeze);
    chara.DrawPeriodicIcon(&BackBuffer, freeze);
    chara.DrawHpGauge(&BackBuffer);
    chara.DrawSpGauge(&BackBuffer);
    return 0;
}

void StageScene::DrawObjects(int freeze)
{
    const bool layered = g_StageLoadBuffer.m_bZEnabled != 0;
    const int layers = layered ? kDepthLayers : 1;
    for (int layer = 0; layer < layers; ++layer) {
        auto inLayer = [layered, layer](int z) { return !layered || DepthLayerOf(z) == layer; };
        if (!Player.empty() && inLayer(Player[0].m_Rec.m_cZ) && DrawHero(freeze))
            m_bHeroDeathOver = 1;
        DrawItems(&BackBuffer, freeze, layered ? layer : -1);
        DrawSink().BeginBatch();
        for (auto it = g_Charas.begin(); it != g_Charas.end();) {
            if (inLayer(it->m_Rec.m_cZ) && DrawChara(*it, freeze))
                it = EraseChara(it);
            else
                ++it;
        }
        DrawSink().EndBatch();
        DrawSink().BeginBatch();
        for (cShotObject& shot : m_Shots)
            if (inLayer(shot.m_Shot.m_cZ))
                shot.Draw(&BackBuffer, !freeze);
        DrawSink().EndBatch();
    }
}

namespace {

constexpr int kNormalFont = 1;
constexpr int kCaptionTitleText = 25;  // started by the editor: the way back to the title
constexpr int kCaptionQuitText = 26;   // test play: the way out

// The bottom caption: test play tells how to quit, a game the editor started how to return to
// the title; centred on x 320 with 8 dots a half-width cell.
void DrawCaption()
{
    if (!g_bTestPlay && !g_bStartedByEditor)
        return;
    const std::string& text = g_System.m_vTexts.At(g_bTestPlay ? kCaptionQuitText : kCaptionTitleText);
    const int cells = static_cast<int>(text.size());
    DrawSink().Text(&BackBuffer, g_Fonts[kNormalFont], 320 - 8 * cells, 456, text.c_str());
}

} // namespace

// Surfaces the scene builds itself are drawn again after the display lost them.
void StageScene::RebuildLostSurfaces()
{
    DDSURFACEDATA& sheet = g_Surfaces[IMG_SHOT_SHEET];
    DDSURFACEDATA& mirrored = g_Surfaces[IMG_SHOT_SHEET_MIRRORED];
    if (sheet.bLost || mirrored.bLost) {
        PrepareSmallImageSheets();
        sheet.bLost = mirrored.bLost = 0;
    }
    if (m_pSightMask && m_pSightMask->bLost)
        PrepareSightMask();
}

void StageScene::Draw(int showWhilePaused, int freeze, int timeWarning, int caption)
{
    RebuildLostSurfaces();
    PlaceObjectsOnScreen();
    if (m_pfnAnimateColours)
        m_pfnAnimateColours();
    const bool bPlacedHidden = !showWhilePaused && m_nState == 3 && g_System.m_bHidePlacedOnPause;
    if (!bPlacedHidden)
        UpdateDisplayTexts(m_DisplayObjs);
    if (m_ScrEffect.m_nEffect != 0)
        DDUseVirtualBackBuffer(1);
    ScrollBackgrounds();
    DrawBackgrounds(&BackBuffer, 0);
    if (bPlacedHidden) {
        DrawBackgrounds(&BackBuffer, 1);
        UpdateScreenColour(freeze);
        return;
    }
    DrawPictures(&BackBuffer, 0, freeze);
    DrawBlocks(0);
    DrawObjects(freeze);
    DrawBlocks(1);
    DrawBackgrounds(&BackBuffer, 1);
    if (!Player.empty())
        Player[0].DrawSight(&BackBuffer, m_pSightMask.get());
    DrawPictures(&BackBuffer, 1, freeze);
    DrawEffectObjects(freeze);
    DrawDisplayList(m_DisplayObjs, &BackBuffer, freeze);
    RunScreenEffect(freeze);
    DrawStatusBar(&BackBuffer);
    DrawTimeLimit(&BackBuffer, timeWarning);
    if (caption)
        DrawCaption();
    UpdateScreenColour(freeze);
    // The stage restarts (or the run ends) once the whole frame is drawn.
    if (m_bHeroDeathOver) {
        m_bHeroDeathOver = 0;
        EndHeroDeath();
    }
}
