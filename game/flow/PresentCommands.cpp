// The presentation commands: graphic and animations of a character, effects, pictures, screen
// colour, backgrounds, sound and music.
#include "game/flow/PresentCommands.h"

#include "base/ReportLog.h"
#include "base/StringUtil.h"
#include "game/flow/CharaBase.h"
#include "game/flow/FlowConditions.h"
#include "game/flow/GraphicCells.h"
#include "game/platform/DisplayBoxes.h"
#include "game/platform/DisplayReport.h"
#include "game/platform/Display.h"
#include "game/platform/Surfaces.h"
#include "game/records/GameGlobals.h"
#include "game/stage/Hero.h"
#include "game/stage/PauseLoop.h"
#include "game/stage/PauseSequence.h"
#include "game/stage/StageScene.h"
#include "game/stage/StageSounds.h"
#include "records/EdCommand.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Each Exec function reads its settings from numbered parameters of the command record and applies
// them at once to the running stage scene, the shared picture lists or the sound requests. Effects
// and pictures take their corner from the same placement code, which needs the already scaled
// size. A command that pauses puts its object on the stage, fills the scene's pause sequence and
// only then runs the pause loop, which blocks until the pause is over. Pictures live in three
// parallel lists, so an insertion or removal has to happen at the same index in all three.
constexpr int kCellDots = 32;
constexpr int kScreenCentreX = 320, kScreenCentreY = 240;
// Times in the records are tenths of a second: 10 tenths make 60 frames.
constexpr int kFramesPerTenth = 6;

enum { BACK_SHOW = 0, BACK_HIDE = 1, BACK_FLIP = 2 };
enum { DD_VIDEO_MEMORY = 0, DD_SYSTEM_MEMORY = 1 };

// Parameters of エフェクトの実行 and ピクチャーの表示.
enum { P_PLACE_POSITION = 1, P_PLACE_CELL_X, P_PLACE_CELL_Y, P_PLACE_OFFSET_X, P_PLACE_OFFSET_Y };
// Parameters 1 to 5 mean the same for both commands, but from 6 on the meaning depends on the
// command: 6 is the scale of an effect and the front flag of a picture.
enum { P_EFFECT_SCALE = 6, P_EFFECT_PAUSE = 7 };
// Counting on from 6, the scale is 7, the pause flag 10 and the id 13. The order follows the
// record, so a name inserted in the middle shifts all later ones.
enum {
    P_PICTURE_FRONT = 6, P_PICTURE_SCALE, P_PICTURE_TIME_KIND, P_PICTURE_TENTHS, P_PICTURE_PAUSE,
    P_PICTURE_FOLLOW, P_PICTURE_HAS_ID, P_PICTURE_ID
};

int Param(const cEdCommand& command, int index)
{
    return command.m_vParams.At(index);
}

// Parameter 0 is left out because it holds the entry number. Width and height must already be
// scaled, since centring subtracts half of them.
void PlaceByCommand(double& x, double& y, int width, int height, const cCharaBase& chara, const cEdCommand& command)
{
    CalcEffectPosition(x, y, width, height, chara, Param(command, P_PLACE_POSITION), Param(command, P_PLACE_CELL_X),
                       Param(command, P_PLACE_CELL_Y), Param(command, P_PLACE_OFFSET_X), Param(command, P_PLACE_OFFSET_Y));
}

// The stage's pause request runs on thPause while this thread waits for its end; when the pause
// thread cannot start, play goes on without the pause.
void RunPause(StageScene& scene)
{
    // The caller has to fill scene.m_PauseSeq before this call, because no pause kind or length is
    // passed here.
    RunSubLoop(thPause, PauseLoopProc, &scene, 1);
}

// The length of an Effect entry in frames: the display times of all its frames.
int EffectFrames(const cEdEffect& entry)
{
    // Summed in 64 bits so that neither the total nor the multiplication by 6 overflows before the
    // result is clamped to 0..INT_MAX. Frames of 5 and 10 tenths give 15 tenths, so 90 frames.
    int64_t tenths = 0;
    for (const cEdEffectFrame& frame : entry.m_vFrames)
        tenths += frame.m_nTime;
    const int64_t frames = tenths * kFramesPerTenth;
    return frames > INT_MAX ? INT_MAX : frames < 0 ? 0 : static_cast<int>(frames);
}

// Walks the list node by node. An index past the last node gives end(), so inserting there
// appends.
template <class List>
typename List::iterator NodeAt(List& list, int index)
{
    auto it = list.begin();
    for (int i = 0; i < index && it != list.end(); ++i)
        ++it;
    // A negative index skips the loop and leaves `it` at begin(), so it has to be turned into
    // end() here. ExecPicture relies on this: its −1 for "no old picture" means append.
    return index < 0 ? list.end() : it;
}

// The picture at `index` goes with its surface (released) and its descriptor.
void RemovePictureAt(StageScene& scene, int index)
{
    // Each list is looked up and tested separately, so an index that one of them lacks is skipped
    // there instead of erasing end().
    auto surface = NodeAt(g_PictureSurfaces, index);
    if (surface != g_PictureSurfaces.end()) {
        // The surface is released while its list node still exists; erasing the node first would
        // lose the handle.
        DDReleaseSurface(&*surface);
        g_PictureSurfaces.erase(surface);
    }
    auto image = NodeAt(g_PictureImages, index);
    if (image != g_PictureImages.end())
        g_PictureImages.erase(image);
    auto picture = NodeAt(scene.m_Pictures, index);
    if (picture != scene.m_Pictures.end())
        scene.m_Pictures.erase(picture);
}

// The index of the first picture that carries the id; −1 when none.
int FindPictureById(const StageScene& scene, int id)
{
    int index = 0;
    for (const cPictureObj& picture : scene.m_Pictures) {
        // The flag is tested as well as the number, so a picture shown without an id is not
        // matched by whatever its id field holds.
        if (picture.m_bHasId && picture.m_nId == id)
            return index;
        ++index;
    }
    return -1;
}

// The index of that picture object; −1 when it has gone.
int FindPicture(const StageScene& scene, const cPictureObj* shown)
{
    int index = 0;
    for (const cPictureObj& picture : scene.m_Pictures) {
        // Only addresses are compared and `shown` is never dereferenced, so the pointer may belong
        // to a picture that has already been erased.
        if (&picture == shown)
            return index;
        ++index;
    }
    return -1;
}

// DirectDraw keeps a picture in system memory when it is stretched without hardware stretching
// or when less than a fifth of the video memory is free; Direct3D chooses by itself.
int PictureMemoryType(int scale)
{
    if (DDIsD3D())
        return DD_VIDEO_MEMORY;
    // At 100 percent nothing is stretched, so only the free memory decides.
    if (scale != 100 && !UseVideoCopies())
        return DD_SYSTEM_MEMORY;
    int total = 0, free = 0;
    GetVideoMemoryMB(&total, &free);
    // Multiplying avoids the rounding of an integer division: of 64 MB, 12 free give 60 < 64 and
    // system memory, 13 free give 65 and video memory. If both values stay 0, the answer is video
    // memory.
    return free * 5 < total ? DD_SYSTEM_MEMORY : DD_VIDEO_MEMORY;
}

// Loads the picture file into the one surface of `loaded`; a failure leaves `loaded` empty,
// shows the error and closes the game. A load stopped by the game's close is no failure: it
// leaves `loaded` empty and says nothing. A path that does not fit the descriptor is refused like
// a missing file, never cut to another file's name.
bool LoadPictureFile(const std::string& path, int scale, cCheckedList<DDSURFACEDATA>& loaded, ImageDesc& desc)
{
    desc = ImageDesc();
    // Strictly less, because the terminating zero needs a byte too; the copy below takes size() +
    // 1 bytes.
    const bool fits = path.size() < sizeof desc.szPath;
    if (fits)
        std::memcpy(desc.szPath, path.c_str(), path.size() + 1);
    desc.bColorKey = 1;
    desc.nDDMemType = PictureMemoryType(scale);
    // The surface is created directly inside a list node, so the caller can later splice that node
    // into g_PictureSurfaces without copying the surface data.
    loaded.emplace_back();
    // A path that does not fit never reaches the loader; it gets LOADIMAGE_ERR and so takes the
    // same error path as a failed load.
    const int code = fits ? DDCreateSurfaceFromFile(&loaded.back(), desc.szPath, 1, g_DD.nBpp, desc.nDDMemType, 0, 0,
                                                    0, 0, 0, 0)
                          : LOADIMAGE_ERR;
    if (code == 0)
        return true;
    // Anything the loader left in the node is released before the node is dropped.
    DDReleaseSurface(&loaded.back());
    loaded.clear();
    if (code == LOADSTOPPED_ERR)
        return false;
    std::string text;
    FormatString(text, "%s 読み込み失敗！", path.c_str());
    ECLogWrite(text.c_str());
    DDErrorBox(text.c_str());
    DDPostClose();
    return false;
}

} // namespace

void CalcEffectPosition(double& x, double& y, int width, int height, const cCharaBase& chara, int kind, int cellX,
                        int cellY, int offsetX, int offsetY)
{
    const StageScene& scene = *g_pStageScene;
    const double scrollX = scene.m_ScrollX.m_dPos, scrollY = scene.m_ScrollY.m_dPos;
    switch (kind) {
    case EFFECT_AT_SCREEN_CENTRE:
        // With a scroll of 100, a width of 64 and no offset, x is 100 + 320 − 32 = 388.
        x = scrollX + kScreenCentreX - (width >> 1) + offsetX;
        y = scrollY + kScreenCentreY - (height >> 1) + offsetY;
        break;
    case EFFECT_AT_CHARA:
    case EFFECT_AT_HERO: {
        const cCharaBase& on = kind == EFFECT_AT_CHARA ? chara : Player.At(0);
        // m_nScrLeft is a screen position, so the scroll is added to get a stage position. Left
        // 200, graphic width 48, scroll 100 and effect width 64 give 200 + 24 + 100 − 32 = 292.
        x = on.m_nScrLeft + (on.m_nGraphW >> 1) + scrollX - (width >> 1) + offsetX;
        y = on.m_nScrTop + (on.m_nGraphH >> 1) + scrollY - (height >> 1) + offsetY;
        break;
    }
    case EFFECT_AT_SCREEN_CELL:
        // The cell gives the corner itself, so width and height play no part here or in the next
        // case.
        x = cellX * kCellDots + scrollX + offsetX;
        y = cellY * kCellDots + scrollY + offsetY;
        break;
    case EFFECT_AT_STAGE_CELL:
        // The margin is counted in cells and lies before stage cell 0: margin 2 and cell 3 give x
        // = 160. No scroll is added, as this is already a stage position.
        x = (scene.m_ScrollX.m_nMargin + cellX) * kCellDots + offsetX;
        y = (scene.m_ScrollY.m_nMargin + cellY) * kCellDots + offsetY;
        break;
    default: break;
    }
}

void ExecChangeGraphic(cCharaBase& chara, const cEdCommand& command)
{
    const int source = Param(command, 0), number = Param(command, 1);
    chara.m_Rec.m_cGraphicKind = static_cast<uint8_t>(source);
    chara.m_Rec.m_sGraphic = static_cast<int16_t>(number);
    chara.m_Rec.m_sFrameShift = static_cast<int16_t>(Param(command, 2));
    // The number is held both in the record copy and in m_nGraphic, so both are changed together.
    chara.m_nGraphic = number;
}

void ExecChangeAnimeSet(cCharaBase& chara, const cEdCommand& command)
{
    chara.SetAnimeSet(static_cast<int16_t>(Param(command, 0)), 0);
}

void ExecAnime(cCharaBase& chara, const cEdCommand& command)
{
    const cFlowInst* flow = g_pStageScene->m_pCurFlow;
    // Without a running flow the animation is queued under serial 0.
    chara.PlayAnime(static_cast<int16_t>(Param(command, 0)), flow ? flow->m_nSerial : 0);
}

void ExecEffect(cCharaBase& chara, const cEdCommand& command)
{
    StageScene& scene = *g_pStageScene;
    // Once the stage is quitting, nothing is added and no pause is started.
    if (scene.m_bQuit)
        return;
    const int16_t effect = static_cast<int16_t>(Param(command, 0));
    if (effect == 0) {
        scene.m_EffectObjs.clear();
        return;
    }
    const cEdEffect& entry = g_Database.m_vEffects.At(effect);
    const int scale = Param(command, P_EFFECT_SCALE);
    const int width = PercentRound(entry.m_nWidth, scale), height = PercentRound(entry.m_nHeight, scale);
    double x = 0, y = 0;
    PlaceByCommand(x, y, width, height, chara, command);
    const int pause = Param(command, P_EFFECT_PAUSE);
    // The object joins the list before the pause starts, so that it is already part of the stage
    // while play stands still. Unlike a paused picture, it is not removed here afterwards.
    scene.m_EffectObjs.emplace_back(effect, x, y, width, height, pause);
    if (!pause)
        return;
    scene.m_PauseSeq.Set(PAUSE_EFFECT, 0, EffectFrames(entry), 0);
    RunPause(scene);
}

void ExecCharaEffect(cCharaBase& chara, const cEdCommand& command)
{
    chara.m_CharaEffect.Set(static_cast<int16_t>(Param(command, 0)), Param(command, 1), Param(command, 2));
}

void ExecScreenEffect(cCharaBase&, const cEdCommand& command)
{
    cScrEffectInst& effect = g_pStageScene->m_ScrEffect;
    effect.Set(static_cast<int16_t>(Param(command, 0)), Param(command, 1), Param(command, 2));
    // The effect number is read back after Set; with no effect left, the virtual back buffer is
    // switched off.
    if (effect.m_nEffect == 0)
        DDUseVirtualBackBuffer(0);
}

void ExecPicture(cCharaBase& chara, const cEdCommand& command)
{
    StageScene& scene = *g_pStageScene;
    if (scene.m_bQuit)
        return;
    const int16_t picture = static_cast<int16_t>(Param(command, 0));
    const int hasId = Param(command, P_PICTURE_HAS_ID);
    if (picture == 0 && !hasId) {
        scene.ClearPictures();
        return;
    }
    // Stays −1, meaning append, unless an old picture with the same id gives its place to the new
    // one.
    int at = -1;
    // The old picture goes before the new one is loaded, and its index is kept. With A, B, C and B
    // replaced, `at` is 1, the lists become A, C, and the new picture goes in before C.
    if (hasId) {
        at = FindPictureById(scene, Param(command, P_PICTURE_ID));
        if (at >= 0)
            RemovePictureAt(scene, at);
        if (picture == 0)
            return;
    }
    const cEdPicture& entry = g_Database.m_vPictures.At(picture);
    const int scale = Param(command, P_PICTURE_SCALE);
    cCheckedList<DDSURFACEDATA> loaded;
    ImageDesc desc;
    if (!LoadPictureFile(entry.m_strPath, scale, loaded, desc))
        return;
    // The size comes from the loaded surface, not from the database entry, and must be read before
    // the splice, which empties `loaded`.
    const int width = PercentRound(loaded.front().nWidth, scale), height = PercentRound(loaded.front().nHeight, scale);
    g_PictureSurfaces.splice(NodeAt(g_PictureSurfaces, at), loaded);
    g_PictureImages.insert(NodeAt(g_PictureImages, at), desc);
    double x = 0, y = 0;
    PlaceByCommand(x, y, width, height, chara, command);
    const int timeKind = Param(command, P_PICTURE_TIME_KIND);
    const int frames = Param(command, P_PICTURE_TENTHS) * kFramesPerTenth;
    const int pause = Param(command, P_PICTURE_PAUSE);
    // Third insertion at the same index; with it the three lists match again.
    auto shown = scene.m_Pictures.emplace(NodeAt(scene.m_Pictures, at), picture, x, y, width, height,
                                          Param(command, P_PICTURE_FOLLOW), Param(command, P_PICTURE_FRONT), scale,
                                          timeKind, frames, pause, hasId, Param(command, P_PICTURE_ID));
    // A picture shown until the stage ends has nothing to wait for.
    if (!pause || (timeKind != PICTURE_UNTIL_KEY && timeKind != PICTURE_TIMED))
        return;
    if (timeKind == PICTURE_UNTIL_KEY)
        scene.m_PauseSeq.Set(PAUSE_PICTURE, 1, 0, 0);
    else
        scene.m_PauseSeq.Set(PAUSE_PICTURE, 0, frames, 0);
    // The object's address is kept rather than its index, because the index may no longer be right
    // after the pause.
    const cPictureObj* const shownPicture = &*shown;
    RunPause(scene);
    const int index = FindPicture(scene, shownPicture);
    if (index >= 0)
        RemovePictureAt(scene, index);
}

void ExecScreenColor(cCharaBase&, const cEdCommand& command)
{
    ScreenColourRequest request = {};
    request.nR = Param(command, 0);
    request.nG = Param(command, 1);
    request.nB = Param(command, 2);
    request.nIntensity = Param(command, 3);
    request.bReturn = Param(command, 4);
    request.nTenths = Param(command, 5);
    request.bBlink = Param(command, 6);
    request.nRepeat = Param(command, 7);
    g_pStageScene->StartScreenColour(request);
}

void ExecChangeBackground(cCharaBase&, const cEdCommand& command)
{
    cCheckedVector<cEdStageBack>& backs = g_StageLoadBuffer.m_vBacks;
    // Backgrounds are numbered from 1: number 1 is index 0, and number 0 becomes −1 and is refused
    // below.
    const int n = Param(command, 0) - 1;
    if (n < 0 || n >= static_cast<int>(backs.size()))
        return;
    // A reference into the stage's load buffer, so the switch changes the stage's own entry.
    int32_t& shown = backs.At(n).m_bShowFromStart;
    switch (Param(command, 1)) {
    case BACK_SHOW: shown = 1; break;
    case BACK_HIDE: shown = 0; break;
    case BACK_FLIP: shown = shown ? 0 : 1; break;
    default: break;
    }
}

void ExecPlaySound(const cEdCommand& command, cCharaBase& chara)
{
    // The view test applies only when the command asks for it; otherwise the sound plays wherever
    // the character is.
    if (command.m_bSkipOffscreen && !chara.IsInView())
        return;
    PlayUserSound(static_cast<int16_t>(Param(command, 0)));
}

void ExecPlayBgm(const cEdCommand& command)
{
    RequestStageBgm(Param(command, 0), Param(command, 1));
}
