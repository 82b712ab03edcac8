// The stage frame benchmark's items, effect objects, display objects and pictures: placed by the
// game's own stage builder and commands, kept in number, and where each must show.
#include "bench/BusyStage.h"

#include "bench/StageBenchSetup.h"

#include "game/flow/CharaList.h"
#include "game/flow/DisplayObj.h"
#include "game/flow/EffectObj.h"
#include "game/flow/GraphicCells.h"
#include "game/flow/ItemObject.h"
#include "game/flow/PresentCommands.h"
#include "game/records/GameGlobals.h"
#include "game/stage/Hero.h"
#include "game/stage/StageScene.h"
#include "records/CommandNames.h"
#include "records/EdCommand.h"
#include "records/EdStage.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <set>
#include <utility>

namespace {

constexpr int kCellDots = 32;
// Explosions are placed on every kEffectStride-th character in turn, half a cell right of and
// below its centre, where no other object of the stage has its rectangle.
constexpr int kEffectStride = 7, kEffectOffset = 16;
// The item sheet's coin and heart; every kHeartEvery-th item is a heart.
constexpr int16_t kCoin = 1, kHeart = 2;
constexpr int kHeartEvery = 5;
// The fonts' table entry message windows are written in (the 16-dot font), and where the text
// stands in its window's surface.
constexpr int kMessageFont = 1, kMessageTextAt = 1;
// A mark rises by a dot every 4 of its 30 frames.
constexpr int kMarkFrames = 30;

// The parameters of the commands as their records store them.
enum PlaceParam { P_PLACE_KIND = 1, P_PLACE_CELL_X, P_PLACE_CELL_Y, P_PLACE_OFFSET_X, P_PLACE_OFFSET_Y };
enum EffectParam { P_EFFECT_SCALE = 6 };
// The stage variable the counter message shows, changed every frame.
constexpr int kCounterVariable = 1;

// The messages: above the character of that place in the list (two clear of the others: in rows 5
// and 9), or (chara −1) at a cell of the stage; in a window, or (the last, after the others, on the hero's row where no window reaches) a
// counter without one that writes itself anew whenever the stage variable it shows changes.
struct MessageSpec {
    int nChara;
    int nCellX, nCellY;
    const char* text;
    int bWindow;
};
const MessageSpec kMessageSpecs[cBusyStage::kMessages] = {
    {123, 0, 0, "コインを５０枚集めよう！", 1},
    {203, 0, 0, "この先にボスがいるぞ", 1},
    {-1, 6, 3, "ゴールはすぐそこ", 1},
    {-1, 10, 12, "#S1.", 0},
};

cCharaObject& CharaAt(int index)
{
    return *std::next(g_Charas.begin(), index % static_cast<int>(g_Charas.size()));
}

int ScrollLeft()
{
    return static_cast<int>(g_pStageScene->m_ScrollX.m_dPos);
}

int ScrollTop()
{
    return static_cast<int>(g_pStageScene->m_ScrollY.m_dPos);
}

// The hero or the character with that id; null when it has gone.
const cGameObject* FindOwner(int id)
{
    if (id == kHeroId)
        return Player.empty() ? nullptr : &Player[0];
    for (const cCharaObject& chara : g_Charas)
        if (chara.m_nId == id)
            return &chara;
    return nullptr;
}

// A rectangle of w × h centred above the owner's graphic.
ScreenRect AboveOwner(const cGameObject& owner, int w, int h)
{
    const ScreenRect at = PlaceOnScreen(owner);
    return {at.x + (at.w >> 1) - (w >> 1), at.y - h, w, h};
}

// A message window above its character or at its cell of the stage; a rising mark above the hero,
// as high as its frames shown so far take it. False for an object whose owner has gone.
bool DisplayPlace(const cDisplayObj& obj, ScreenRect& place)
{
    if (obj.m_nPosKind == POSITION_STAGE) {
        const StageScene& scene = *g_pStageScene;
        place = {(scene.m_ScrollX.m_nMargin + obj.m_nCellX) * kCellDots - ScrollLeft(),
                 (scene.m_ScrollY.m_nMargin + obj.m_nCellY) * kCellDots - ScrollTop(), obj.m_nWidth, obj.m_nHeight};
        return true;
    }
    const cGameObject* owner = FindOwner(obj.m_nOwnerId);
    if (!owner)
        return false;
    place = AboveOwner(*owner, obj.m_nWidth, obj.m_nHeight);
    if (obj.m_nKind != DISPLAY_MESSAGE)
        place.y -= (kMarkFrames - obj.m_nFrames) >> 2;
    return true;
}

void ShowMessage(const MessageSpec& spec)
{
    const bool above = spec.nChara >= 0;
    ShowBenchMessage(above ? static_cast<cCharaBase&>(CharaAt(spec.nChara)) : Player[0], above, spec.nCellX,
                     spec.nCellY, spec.text, spec.bWindow, spec.bWindow ? 0 : 1);
}

} // namespace

ScreenRect PlaceOnScreen(const cGameObject& object)
{
    return {static_cast<int>((object.m_dX - object.m_nOffX) - ScrollLeft()),
            static_cast<int>((object.m_dY - object.m_nOffY) - ScrollTop()), object.m_nGraphW, object.m_nGraphH};
}

void cBusyStage::PlaceItems(cEdStage& stage)
{
    std::set<std::pair<int, int>> taken;
    int heroColumn = 0, heroRow = 0, rows = 0, columns = 0;
    for (const cEdChara& chara : stage.m_vCharaLayer) {
        taken.insert({chara.m_sPosX, chara.m_sPosY});
        rows = std::max(rows, chara.m_sPosY + 1);
        columns = std::max(columns, chara.m_sPosX + 1);
        if (chara.m_cOperation == 0) {
            heroColumn = chara.m_sPosX;
            heroRow = chara.m_sPosY;
        }
    }
    int placed = 0;
    for (int row = rows - 1; row >= 0 && placed < kItems; --row) {
        for (int column = 0; column < columns && placed < kItems; ++column) {
            const bool reached = std::abs(column - heroColumn) <= 1 && std::abs(row - heroRow) <= 1;
            if (reached || taken.count({column, row}))
                continue;
            cEdItem item;
            item.m_sGraphic = placed % kHeartEvery == kHeartEvery - 1 ? kHeart : kCoin;
            item.m_bShowOverHead = 1;
            item.m_sPosX = static_cast<int16_t>(column);
            item.m_sPosY = static_cast<int16_t>(row);
            stage.m_vItemLayer.push_back(item);
            ++placed;
        }
    }
}

void cBusyStage::Show(cFrameDraws& sink)
{
    ShowBenchPicture(1, EFFECT_AT_SCREEN_CENTRE, 0, 0, 0);
    ShowBenchPicture(2, EFFECT_AT_SCREEN_CELL, 3, 1, 1);
    for (const MessageSpec& spec : kMessageSpecs)
        ShowMessage(spec);
    // The counter's text changes: its surface is checked by its dots alone.
    for (const cDisplayObj& obj : g_pStageScene->m_DisplayObjs)
        if (obj.m_nKind == DISPLAY_MESSAGE && obj.m_pSurface && obj.m_strText == obj.m_strSource)
            sink.TextOn(obj.m_pSurface, g_Fonts[kMessageFont], kMessageTextAt, kMessageTextAt, obj.m_strText);
}

void cBusyStage::TopUp()
{
    StageScene& scene = *g_pStageScene;
    cEdCommand effect = BenchCommand(CMD_EFFECT);
    effect.m_vParams.At(0) = kStageBenchExplosion;
    effect.m_vParams.At(P_PLACE_KIND) = EFFECT_AT_CHARA;
    effect.m_vParams.At(P_PLACE_OFFSET_X) = kEffectOffset;
    effect.m_vParams.At(P_PLACE_OFFSET_Y) = kEffectOffset;
    effect.m_vParams.At(P_EFFECT_SCALE) = 100;
    while (static_cast<int>(scene.m_EffectObjs.size()) < kEffects && !g_Charas.empty())
        ExecEffect(CharaAt(kEffectStride * m_nEffectSerial++), effect);
    scene.m_StageVars.At(kCounterVariable) = m_nFrame;
    if (m_nFrame++ % kMarkEvery == 0 && !Player.empty())
        Player[0].ShowTakenItem(GRAPHIC_ITEM, kCoin, 0);
}

void cBusyStage::ObjectsToShow(std::vector<ScreenRect> (&objects)[kObjectKinds])
{
    const StageScene& scene = *g_pStageScene;
    for (const cItemObject& item : g_Items)
        if (item.m_bPresent && !item.m_bCarried && !item.m_Rec.m_bTransparent)
            objects[OBJECT_ITEMS].push_back(PlaceOnScreen(item));
    for (const cEffectObj& effect : scene.m_EffectObjs)
        objects[OBJECT_EFFECTS].push_back({static_cast<int>(effect.m_dX - scene.m_ScrollX.m_dPos),
                                           static_cast<int>(effect.m_dY - scene.m_ScrollY.m_dPos), effect.m_nWidth,
                                           effect.m_nHeight});
    for (const cDisplayObj& obj : scene.m_DisplayObjs) {
        ScreenRect place;
        if (DisplayPlace(obj, place))
            objects[OBJECT_DISPLAYS].push_back(place);
    }
    for (const cPictureObj& picture : scene.m_Pictures)
        objects[OBJECT_PICTURES].push_back({static_cast<int>(picture.m_dX) - ScrollLeft(),
                                            static_cast<int>(picture.m_dY) - ScrollTop(), picture.m_nWidth,
                                            picture.m_nHeight});
}
