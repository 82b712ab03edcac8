// OptionScene: the option items, the change of a value with wrap-around, the name dialog and the
// save of the options on leaving.
#include "game/app/OptionScene.h"

#include "common/EditText.h"
#include "common/ValueFormat.h"
#include "common/WndClass.h"
#include "game/app/ColourAnimation.h"
#include "game/app/StartupRules.h"
#include "game/platform/Blit.h"
#include "game/platform/Composite.h"
#include "game/platform/Input.h"
#include "game/platform/SoundEffects.h"
#include "game/platform/Surfaces.h"
#include "game/records/GameGlobals.h"
#include "game/records/Option.h"
#include "game/stage/MainWindowRequests.h"
#include "game/stage/SceneValues.h"
#include "game/stage/StageSounds.h"

#include <algorithm>
#include <iterator>
#include <windows.h>

namespace {

// Runs a two-level menu over the enabled option actions. ChooseItem picks a row and, where the
// action has a value, keeps a pointer into g_Option with its range and starting value; ChangeValue
// then steps the value through that pointer until it is confirmed or put back. The picture is
// drawn on an off-screen surface that Present copies to the back buffer, so each change of text
// needs a Draw first. Exit fades out, applies the music switch, saves the options and requests the
// next scene.
constexpr int kItemY = 96, kStep = 16, kLabelX = 64, kValueX = 208, kItemCursorX = 48, kValueCursorX = 192;
constexpr int kOptionSceneNormalFont = 1, kOptionSceneLargeFont = 2;
constexpr int kOptionSceneClearColour = 16;
constexpr int kArrow = 64, kParkedArrow = 80;
constexpr int kSubEnter = 0, kSubChoose = 1, kSubChange = 2;

// Indexed by action, so the order must match the cases of OptionValue. Both ends are inclusive,
// hence the counts less one.
constexpr OptionRange kRanges[] = {{0, 23}, {0, 1}, {0, cOption::kSeVolumeLevels - 1}, {0, kRankingModeCount - 1}};

void SetSoundVolumes(int32_t level)
{
    const int volume = SoundEffectVolume(level);
    for (DSSOUNDDATA& sound : g_Sounds)
        DS_SetVolume(&sound, 0, volume, 0);
}

} // namespace

OptionRange OptionRangeOf(int action)
{
    // The bounds test keeps actions without a value, such as the way back, from reading past the
    // table.
    return action >= 0 && action < int(std::size(kRanges)) ? kRanges[action] : OptionRange{0, 0};
}

int32_t* OptionValue(cOption& option, int action)
{
    switch (action) {
    case kOptionColour: return &option.m_nBrightness;
    case kOptionMusic: return &option.m_bBgm;
    case kOptionSound: return &option.m_nSeVolume;
    case kOptionRanking: return &option.m_nRankingMode;
    default: return nullptr;
    }
}

int32_t StepOptionValue(int32_t value, int step, OptionRange range)
{
    // With the range 0 to 23, 23 and a step of +1 give 24, which becomes 0, and 0 with a step of
    // -1 becomes 23. With 0 to 1 either direction toggles. A stored 40 stepped down gives 39,
    // still too high, and so becomes 0.
    value += step;
    if (value < range.nMin)
        return range.nMax;
    if (value > range.nMax)
        return range.nMin;
    return value;
}

std::string OptionValueText(const cOption& option, int action)
{
    std::string text;
    switch (action) {
    case kOptionColour:
        FormatInt(text, option.m_nBrightness, 0, 0, 0);
        return text;
    case kOptionMusic:
        return option.m_bBgm ? "ON" : "OFF";
    case kOptionSound:
        FormatInt(text, option.m_nSeVolume, 0, 0, 0);
        return text;
    case kOptionRanking:
        // The mode indexes a table of names, so a value outside it gives an empty text instead of
        // a read beyond the table.
        return option.m_nRankingMode >= 0 && option.m_nRankingMode < kRankingModeCount
                   ? RankingModeNames[option.m_nRankingMode]
                   : "";
    case kOptionRankingName:
        return option.m_strRankingName;
    default:
        return "";
    }
}

OptionScene::OptionScene()
    : MenuScene({kSceneOption, 3, kButtonConfirm | kButtonCancel, {IMG_ACCESSORY, IMG_WINDOW}})
{
    SetStates({static_cast<StateHandler>(&OptionScene::StateMenu)});
}

OptionScene::~OptionScene() = default;

void OptionScene::InitScene()
{
    // The list must be filled before the surface is built, because Draw walks it. It also maps a
    // screen row to its action, which differ as soon as an entry is not enabled.
    m_vActions = EnabledActions(g_System.m_vOptionMenu);
    BuildSurface();
}

void OptionScene::BuildSurface()
{
    if (MakeSceneSurface(640, 480, 0))
        Draw(SceneSurface());
}

void OptionScene::Draw(DDSURFACEDATA* target)
{
    if (!target)
        return;
    cFont& large = g_Fonts[kOptionSceneLargeFont];
    large.DrawBox(target, 1, 1, 638, 478);
    const std::string& heading = g_System.m_vTitleMenu.At(kTitleOptions).m_strText;
    // Centres the heading on x = 320 at 32 dots a character: five characters take 160 dots and
    // start at 240. Multiplying before halving keeps odd counts exact.
    large.DrawText(target, 320 - 32 * CountChars(heading) / 2, 32, heading.c_str());
    cFont& font = g_Fonts[kOptionSceneNormalFont];
    for (size_t k = 0; k < m_vActions.size(); ++k) {
        const int action = m_vActions[k];
        const int y = kItemY + kStep * int(k);
        font.DrawText(target, kLabelX, y, g_System.m_vOptionMenu.At(action).m_strText.c_str());
        font.DrawText(target, kValueX, y, OptionValueText(g_Option, action).c_str());
    }
}

void OptionScene::Present()
{
    if (DDSURFACEDATA* surface = SceneSurface()) {
        // RestoreSurface raises bLost when a surface comes back without its picture. Drawing again
        // before the copy brings the picture back, and clearing the mark keeps this to one redraw.
        if (surface->bLost) {
            Draw(surface);
            surface->bLost = 0;
        }
        DDBlt(&BackBuffer, 0, 0, 640, 480, surface, 0, 0, 0);
    }
    AnimateColours();
}

void OptionScene::RenderOffScreen()
{
    Draw(SceneSurface());
}

void OptionScene::DrawFrame()
{
    Present();
}

// Called after a step and after a cancel, so a value that is put back takes effect just like a new
// one. It reads g_Option, so the value must be stored before the call.
void OptionScene::Apply(int action)
{
    if (action == kOptionColour)
        LoadHbtPalette(g_Option.m_nBrightness);
    else if (action == kOptionSound)
        SetSoundVolumes(g_Option.m_nSeVolume);
}

int OptionScene::StateMenu()
{
    // Entering only resets the cursor and falls through, so the first frame already handles input
    // and draws.
    if (m_nSubState == kSubEnter) {
        SetCursor(MenuCursor{});
        m_nSubState = kSubChoose;
    }
    if (m_nSubState == kSubChoose)
        ChooseItem();
    else
        ChangeValue();
    return 1;
}

void OptionScene::ChooseItem()
{
    const cInput& player = Player();
    MenuCursor cursor = Cursor();
    cursor.MoveGrid(player.m_wDir, kItemCursorX, kItemY, 0, kStep, 1, int(m_vActions.size()));
    SetCursor(cursor);
    PlayCursorSound(player.m_wDir, 2, kSoundCursor);
    if (player.m_wButton & kButtonConfirm) {
        PlaySystemSound(kSoundDecide);
        const size_t row = size_t(std::clamp(cursor.nIndex2, 0, int(m_vActions.size()) - 1));
        m_nAction = m_vActions[row];
        // Sorts the chosen action into three kinds: one with a value opens ChangeValue, the way
        // back leaves, and whatever remains opens the name dialog.
        if (int32_t* value = OptionValue(g_Option, m_nAction)) {
            m_pValue = value;
            m_Range = OptionRangeOf(m_nAction);
            // Kept so that Cancel can undo any number of steps at once.
            m_nStartValue = *value;
            // Opens a cursor level for the value; both ways out of ChangeValue pop it again, and a
            // new exit must do the same.
            g_StateStack.Push(kPushClear);
            m_nSubState = kSubChange;
            return;
        }
        if (m_nAction == kOptionBack) {
            m_nSubState = kSubEnter;
            Leave(kSceneTitle);
            return;
        }
        EditName();
    } else if (player.m_wButton & kButtonCancel) {
        PlaySystemSound(kSoundCancel);
        m_nSubState = kSubEnter;
        Leave(kSceneTitle);
        return;
    }
    Present();
    DDBlt(&BackBuffer, cursor.nX, cursor.nY, 16, 16, &g_Surfaces[IMG_ACCESSORY], kArrow, 0, 1);
}

void OptionScene::EditName()
{
    // The flag is cleared before the request goes out. Cleared afterwards, it could wipe out an
    // answer that had already come, and the loop below would never end.
    g_bNameEntryDone = 0;
    SendMainWindowRequest(UM_NAMEENTRY, 0, 0);
    // The scene stands still here, with no further frame from this thread, until the flag is set.
    // The short sleep keeps the wait from using up a processor.
    while (!g_bNameEntryDone)
        Sleep(1);
    // The name is part of the off-screen picture, so it shows only after a new Draw.
    Draw(SceneSurface());
}

void OptionScene::ChangeValue()
{
    const cInput& player = Player();
    int step = 0;
    // Up raises the value and wins when both directions are held.
    if (player.m_wDir & kDirUp)
        step = 1;
    else if (player.m_wDir & kDirDown)
        step = -1;
    if (step) {
        *m_pValue = StepOptionValue(*m_pValue, step, m_Range);
        Apply(m_nAction);
        Draw(SceneSurface());
    }
    PlayCursorSound(player.m_wDir, 2, kSoundCursor);
    if (player.m_wButton & kButtonConfirm) {
        PlaySystemSound(kSoundDecide);
        g_StateStack.Pop(kPopKeep);
        m_nSubState = kSubChoose;
        return;
    }
    // A step made earlier in this same frame is undone too, since the starting value dates from
    // ChooseItem.
    if (player.m_wButton & kButtonCancel) {
        PlaySystemSound(kSoundCancel);
        *m_pValue = m_nStartValue;
        Apply(m_nAction);
        g_StateStack.Pop(kPopKeep);
        m_nSubState = kSubChoose;
        Draw(SceneSurface());
        return;
    }
    Present();
    // Two arrows share the row: the parked one marks the item, the other stands in the value
    // column.
    const MenuCursor item = ParentCursor();
    DDBlt(&BackBuffer, item.nX, item.nY, 16, 16, &g_Surfaces[IMG_ACCESSORY], kParkedArrow, 0, 1);
    DDBlt(&BackBuffer, kValueCursorX, item.nY, 16, 16, &g_Surfaces[IMG_ACCESSORY], kArrow, 0, 1);
}

void OptionScene::ApplyBgmSwitch()
{
    RestartMusicFrontEnd(g_Option.m_bBgm);
}

int OptionScene::Exit()
{
    // Until the fade is finished each call ends here, so the steps below run once, after the last
    // fade frame.
    if (!DDFadeOut(g_DD.palDisplay, 0, 255, 0, 0, 0, double(g_nFadeFrames), g_DD.palSource, false))
        return 1;
    DDFillSurface(&BackBuffer, kOptionSceneClearColour);
    ApplyBgmSwitch();
    SaveOptionFile(g_Option);
    g_StateStack.Reset();
    g_nPrevScene = kSceneOption;
    // Only a request: SceneManager::Step acts on it in its next frame, so this object is still
    // alive when the method returns.
    g_nSceneRequest = g_nNextScene;
    return 1;
}
