// The stage frame benchmark's items, effect objects, display objects and pictures: placed by the
// game's own stage builder and commands, kept in number, and where each must show.
#include "bench/BusyStage.h"

#include "game/flow/CharaList.h"
#include "game/flow/DisplayObj.h"
#include "game/flow/EffectObj.h"
#include "game/flow/GraphicCells.h"
#include "game/flow/ItemObject.h"
#include "game/flow/MessageCommand.h"
#include "game/flow/PresentCommands.h"
#include "game/records/GameGlobals.h"
#include "game/records/RunTimeTables.h"
#include "game/stage/Hero.h"
#include "game/stage/StageScene.h"
#include "records/CommandNames.h"
#include "records/Database.h"
#include "records/EdCommand.h"
#include "records/EdStage.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <set>
#include <utility>

namespace {

constexpr int kCellDots = 32;
// The sample's effect database holds its explosion, 4 cells of 32 × 32, as entry 1.
constexpr int16_t kExplosion = 1;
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

// The picture entries made here: the title's menu words behind the characters, the symbol strip
// in front of them.
const char* const kPictureFiles[cBusyStage::kPictures] = {"bmp\\GameMode.bmp", "bmp\\Symbol.bmp"};

// The parameters of the commands as their records store them.
enum PlaceParam { P_PLACE_KIND = 1, P_PLACE_CELL_X, P_PLACE_CELL_Y, P_PLACE_OFFSET_X, P_PLACE_OFFSET_Y };
enum EffectParam { P_EFFECT_SCALE = 6 };
enum PictureParam { P_PICTURE_FRONT = 6, P_PICTURE_SCALE, P_PICTURE_TIME_KIND };
enum MessageParam {
    P_MESSAGE_POSITION = 0, P_MESSAGE_CELL_X, P_MESSAGE_CELL_Y, P_MESSAGE_TIME_KIND = 6, P_MESSAGE_VARIABLES = 9,
    P_MESSAGE_AUTO_UPDATE = 11, P_MESSAGE_WINDOW = 14, P_MESSAGE_UPDATE_INTERVAL = 16
};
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

cEdCommand Command(int kind)
{
    cEdCommand command;
    command.m_cKind = static_cast<uint8_t>(kind);
    command.m_vParams.assign(static_cast<size_t>(command.ParamCount()), 0);
    return command;
}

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

void ShowPicture(int16_t picture, int kind, int cellX, int cellY, int front)
{
    cEdCommand command = Command(CMD_PICTURE);
    command.m_vParams.At(0) = picture;
    command.m_vParams.At(P_PLACE_KIND) = kind;
    command.m_vParams.At(P_PLACE_CELL_X) = cellX;
    command.m_vParams.At(P_PLACE_CELL_Y) = cellY;
    command.m_vParams.At(P_PICTURE_FRONT) = front;
    command.m_vParams.At(P_PICTURE_SCALE) = 100;
    command.m_vParams.At(P_PICTURE_TIME_KIND) = PICTURE_UNTIL_STAGE_END;
    ExecPicture(Player[0], command);
}

void ShowMessage(const MessageSpec& spec)
{
    cEdCommand command = Command(CMD_MESSAGE);
    command.m_strText = spec.text;
    command.m_vParams.At(P_MESSAGE_POSITION) = spec.nChara >= 0 ? POSITION_ABOVE_SELF : POSITION_STAGE;
    command.m_vParams.At(P_MESSAGE_CELL_X) = spec.nCellX;
    command.m_vParams.At(P_MESSAGE_CELL_Y) = spec.nCellY;
    command.m_vParams.At(P_MESSAGE_TIME_KIND) = TIME_UNTIL_END;
    command.m_vParams.At(P_MESSAGE_WINDOW) = spec.bWindow;
    const int counter = spec.bWindow ? 0 : 1;
    command.m_vParams.At(P_MESSAGE_VARIABLES) = counter;
    command.m_vParams.At(P_MESSAGE_AUTO_UPDATE) = counter;
    command.m_vParams.At(P_MESSAGE_UPDATE_INTERVAL) = counter;
    ExecMessage(spec.nChara >= 0 ? static_cast<cCharaBase&>(CharaAt(spec.nChara)) : Player[0], command, 0);
}

} // namespace

ScreenRect PlaceOnScreen(const cGameObject& object)
{
    return {static_cast<int>((object.m_dX - object.m_nOffX) - ScrollLeft()),
            static_cast<int>((object.m_dY - object.m_nOffY) - ScrollTop()), object.m_nGraphW, object.m_nGraphH};
}

bool cBusyStage::LoadDatabase()
{
    if (!LoadDatabaseFile(g_Database.m_vEffects, ProjectPaths[kPathEffectDatabase]) ||
        static_cast<int>(g_Database.m_vEffects.size()) <= kExplosion)
        return false;
    BuildEffectPatterns(g_EffectPatterns, g_Database.m_vEffects);
    g_Database.m_vPictures.clear();
    g_Database.m_vPictures.emplace_back();
    for (const char* file : kPictureFiles) {
        cEdPicture picture;
        picture.m_strPath = file;
        g_Database.m_vPictures.push_back(picture);
    }
    return true;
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
    ShowPicture(1, EFFECT_AT_SCREEN_CENTRE, 0, 0, 0);
    ShowPicture(2, EFFECT_AT_SCREEN_CELL, 3, 1, 1);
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
    cEdCommand effect = Command(CMD_EFFECT);
    effect.m_vParams.At(0) = kExplosion;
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
