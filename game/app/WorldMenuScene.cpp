// WorldMenuScene: the world map's menu with the save list, the auto-save switch and the ways back.
#include "game/app/WorldMenuScene.h"

#include "common/EditText.h"
#include "common/ValueFormat.h"
#include "game/app/ColourAnimation.h"
#include "game/platform/Blit.h"
#include "game/platform/Composite.h"
#include "game/platform/Input.h"
#include "game/platform/SoundEffects.h"
#include "game/records/GameGlobals.h"
#include "game/records/SaveSlotList.h"
#include "game/records/TextMenu.h"
#include "game/stage/SceneValues.h"
#include "game/stage/StageSounds.h"
#include "records/SystemMenus.h"

#include <algorithm>

namespace {

// State numbers count the constructor's handler list from 1, so kStateBack is its fourth entry.
// Reordering that list means changing these too.
constexpr int kWorldMenuSceneStateMenu = 1, kStateBack = 4;
constexpr int kMenuX = 264, kWorldMenuSceneMenuY = 192, kWorldMenuSceneStep = 16;
constexpr int kWorldMenuSceneListX = 152, kWorldMenuSceneListY = 160, kWorldMenuSceneMaxVisibleSlots = 10;
constexpr int kCentreX = 320, kWorldMenuSceneConfirmY = 400, kSwitchY = 224, kNoSlotY = 232, kTotalY = 260;
// Indices into the System texts. A yes/no question uses two texts in a row, so kTermSave covers 12
// and 13 and kTermAutoOn 14 and 15; kTermNoSlot is a single row.
constexpr int kWorldMenuSceneTermTotal = 4, kTermSave = 12, kTermAutoOn = 14, kTermNoSlot = 16, kTermToTitle = 17;
constexpr int kWorldMenuSceneClearColour = 16, kWorldMenuSceneFrameColour = 240;
constexpr int kWorldMenuSceneNormalFont = 1;
constexpr int kWorldMenuSceneArrow = 64, kWorldMenuSceneParkedArrow = 80;
// kYes doubles as the row index of the first answer, which AskSwitch compares with the cursor.
constexpr int kYes = 0, kNo = 1, kCancelled = 2, kUnanswered = -1;

// The last slot may lie outside the slot range, so auto-saving checks this before it writes to
// that slot.
bool HasSlot()
{
    return g_PlayState.m_nLastSlot >= 0 && g_PlayState.m_nLastSlot < kStorySlotCount;
}

void ClearScreen()
{
    DDFillSurface(&BackBuffer, kWorldMenuSceneClearColour);
}

} // namespace

WorldMenuScene::WorldMenuScene()
    : MenuScene({kSceneWorldMenu, 1, kButtonConfirm | kButtonCancel, {IMG_WINDOW, IMG_SYMBOL, IMG_ACCESSORY}})
{
    // The order is fixed by StateMenu, which turns action a into state a + 2: action 0 must be the
    // save state, action 3 the return to the title.
    SetStates({static_cast<StateHandler>(&WorldMenuScene::StateMenu),
               static_cast<StateHandler>(&WorldMenuScene::StateSave),
               static_cast<StateHandler>(&WorldMenuScene::StateAutoSave),
               static_cast<StateHandler>(&WorldMenuScene::StateBack),
               static_cast<StateHandler>(&WorldMenuScene::StateToTitle)});
}

WorldMenuScene::~WorldMenuScene() = default;

void WorldMenuScene::InitScene()
{
    // Holds menu indices, not rows: with entry 1 disabled the list is 0, 2, 3, and row 1 means
    // action 2. Code that draws or confirms a row has to go through this list.
    m_vActions = EnabledActions(g_System.m_vWorldMenu);
}

void WorldMenuScene::DrawFrame()
{
    Draw();
    // The arrow is put on the first row from constants; the current cursor entry is not read here.
    DrawArrow(MenuCursor{0, 0, kMenuX, kWorldMenuSceneMenuY}, kWorldMenuSceneArrow);
}

void WorldMenuScene::DrawArrow(const MenuCursor& cursor, int sx)
{
    DDBlt(&BackBuffer, cursor.nX, cursor.nY, 16, 16, &g_Surfaces[IMG_ACCESSORY], sx, 0, 1);
}

void WorldMenuScene::Draw()
{
    ClearScreen();
    DrawMenuBox();
    DrawTotalScore();
    AnimateColours();
}

void WorldMenuScene::DrawMenuBox()
{
    int columns = 0;
    for (int action : m_vActions)
        columns = std::max(columns, CountChars(g_System.m_vWorldMenu.At(action).m_strText));
    const int rows = int(m_vActions.size());
    // One 16-dot cell more than the longest entry, because the texts start at kMenuX + 16 and the
    // arrow stands in the cell before them. A longest entry of 6 characters gives a width of 112.
    DDDrawFramedBox(&BackBuffer, kMenuX, kWorldMenuSceneMenuY, 16 * (columns + 1), kWorldMenuSceneStep * rows, &g_Surfaces[IMG_WINDOW], 1,
                    kWorldMenuSceneFrameColour);
    for (int k = 0; k < rows; ++k)
        g_Fonts[kWorldMenuSceneNormalFont].DrawText(&BackBuffer, kMenuX + 16, kWorldMenuSceneMenuY + kWorldMenuSceneStep * k,
                                      g_System.m_vWorldMenu.At(m_vActions[size_t(k)]).m_strText.c_str());
}

void WorldMenuScene::DrawTotalScore()
{
    const int32_t total = g_PlayState.m_nBestTotal;
    if (!g_System.m_bStoryTotalScore || total <= 0)
        return;
    const std::string& term = g_System.m_vTexts.At(kWorldMenuSceneTermTotal);
    // Term and number are centred as one string of 16-dot cells: a term of 4 characters and a
    // total of 12345 make 9 cells, 144 dots, so x is 320 - 72 = 248.
    const int width = 16 * (CountChars(term) + CountDigits(total));
    const int x = kCentreX - width / 2;
    cFont& font = g_Fonts[kWorldMenuSceneNormalFont];
    font.DrawBox(&BackBuffer, x, kTotalY, width, 16);
    font.DrawTextF(&BackBuffer, x, kTotalY, "%s%d", term.c_str(), total);
}

int WorldMenuScene::StateMenu()
{
    const cInput& player = Player();
    MenuCursor cursor = Cursor();
    cursor.MoveGrid(player.m_wDir, kMenuX, kWorldMenuSceneMenuY, 0, kWorldMenuSceneStep, 1, int(m_vActions.size()));
    SetCursor(cursor);
    PlayCursorSound(player.m_wDir, 2, kSoundCursor);
    if (player.m_wButton & kButtonConfirm) {
        PlaySystemSound(kSoundDecide);
        const int row = std::clamp(cursor.nIndex2, 0, int(m_vActions.size()) - 1);
        // The offset of 2 skips state 1, the menu itself: action 1 leads to state 3, auto-save.
        m_nState = m_vActions[size_t(row)] + 2;
        // Sub-state 0 makes the entered state run its own set-up first.
        m_nSubState = 0;
        // The entered state gets a cursor entry of its own, while the menu's entry stays beneath
        // it for BackToMenu to uncover.
        g_StateStack.Push(kPushClear);
        return 1;
    }
    if (player.m_wButton & kButtonCancel) {
        PlaySystemSound(kSoundCancel);
        m_nSubState = 0;
        m_nState = kStateBack;
        return 1;
    }
    Draw();
    DrawArrow(cursor, kWorldMenuSceneArrow);
    return 1;
}

// Undoes the one push made by StateMenu, so the menu cursor is back on the row that was chosen. A
// state that pushed a further entry must pop that one first, as the save confirmation does.
void WorldMenuScene::BackToMenu()
{
    g_StateStack.Pop(kPopKeep);
    m_nSubState = 0;
    m_nState = kWorldMenuSceneStateMenu;
}

void WorldMenuScene::DrawSlots()
{
    ClearScreen();
    DrawSaveSlotList(&BackBuffer, kWorldMenuSceneListX, kWorldMenuSceneListY, g_SaveSlots, m_nFirstSlot, m_nVisibleSlots);
}

// Sub-state 0 sets up the list and runs on into 1, the slot choice, in the same call; 2 is the
// confirmation, which always returns to 1. The list is therefore scanned once per visit and keeps
// its scroll position.
int WorldMenuScene::StateSave()
{
    const cInput& player = Player();
    if (m_nSubState == 0) {
        SetCursor(MenuCursor{0, g_PlayState.m_nLastSlot, 0, 0});
        m_nSubState = 1;
        // The scan must come before the visible count, which is taken from the size of the list: 4
        // slots show 4 rows, 30 slots show 10.
        ScanSaveSlots(g_SaveSlots);
        m_nVisibleSlots = std::min(kWorldMenuSceneMaxVisibleSlots, int(g_SaveSlots.size()));
        m_nFirstSlot = g_PlayState.m_nLastSlot;
    }
    const int slots = int(g_SaveSlots.size());
    if (m_nSubState == 1) {
        MenuCursor cursor = Cursor();
        // Gets the address of m_nFirstSlot so that moving the cursor can also scroll the list that
        // DrawSlots shows.
        cursor.MoveList(player.m_wDir, 1, &m_nFirstSlot, kWorldMenuSceneListY, kWorldMenuSceneStep, kWorldMenuSceneListX, m_nVisibleSlots, slots, 1);
        SetCursor(cursor);
        PlayCursorSound(player.m_wDir, 3, kSoundCursor);
        if (player.m_wButton & kButtonConfirm) {
            PlaySystemSound(kSoundDecide);
            // A second entry, for the confirmation. The slot cursor becomes its parent, which is
            // how the code below still knows the chosen slot.
            g_StateStack.Push(kPushClear);
            m_nSubState = 2;
            // Starts on row 1, the "no" row, so pressing confirm twice does not overwrite a slot.
            SetCursor(MenuCursor{0, 1, 0, 0});
            return 1;
        }
        if (player.m_wButton & kButtonCancel) {
            PlaySystemSound(kSoundCancel);
            BackToMenu();
            return 1;
        }
        DrawSlots();
        DrawArrow(cursor, kWorldMenuSceneArrow);
        return 1;
    }
    MenuCursor cursor;
    const int x = MoveYesNo(kTermSave, kWorldMenuSceneConfirmY, cursor);
    const MenuCursor slotCursor = ParentCursor();
    if (player.m_wButton & kButtonConfirm) {
        if (cursor.nIndex2 == 0) {
            // Brings a cursor index outside the scanned list back into it: -1 becomes slot 0.
            const int slot = std::clamp(slotCursor.nIndex2, 0, slots - 1);
            // Set before the save, so the play state handed to SaveStorySlot already names this
            // slot.
            g_PlayState.m_nLastSlot = slot;
            // A save that failed is answered with the error sound, never with the save sound.
            const bool saved = SaveStorySlot(g_PlayState, slot, g_SaveSlots) != 0;
            PlaySystemSound(saved ? kSoundSave : kSoundError);
        } else {
            PlaySystemSound(kSoundDecide);
        }
        // Removes only the confirmation's entry, for yes and no alike; the slot cursor is current
        // again.
        g_StateStack.Pop(kPopKeep);
        m_nSubState = 1;
        return 1;
    }
    if (player.m_wButton & kButtonCancel) {
        PlaySystemSound(kSoundCancel);
        g_StateStack.Pop(kPopKeep);
        m_nSubState = 1;
        return 1;
    }
    DrawSlots();
    DrawTextMenu(x, kWorldMenuSceneConfirmY, kTermSave, 2, 1);
    // The slot's arrow uses the parked picture to keep the choice visible while the active arrow
    // is on the question.
    DrawArrow(slotCursor, kWorldMenuSceneParkedArrow);
    DrawArrow(cursor, kWorldMenuSceneArrow);
    return 1;
}

int WorldMenuScene::StateAutoSave()
{
    if (m_nSubState == 0) {
        // The cursor starts on the row of the present setting: 0 when auto-saving is on, 1 when it
        // is off.
        SetCursor(MenuCursor{0, g_PlayState.m_bAutoSave ? 0 : 1, 0, 0});
        // Without a usable slot there is nothing to save to, so the question is replaced by a
        // notice that either button closes.
        m_nSubState = HasSlot() ? 1 : 2;
        return 1;
    }
    const cInput& player = Player();
    if (m_nSubState == 2) {
        const int x = GetTextMenuWidth(g_System, kCentreX, kTermNoSlot, 1, 0);
        if (player.m_wButton & (kButtonConfirm | kButtonCancel)) {
            PlaySystemSound(player.m_wButton & kButtonConfirm ? kSoundDecide : kSoundCancel);
            BackToMenu();
            return 1;
        }
        ClearScreen();
        DrawTextMenu(x, kNoSlotY, kTermNoSlot, 1, 0);
        return 1;
    }
    const int answer = AskSwitch(kTermAutoOn);
    // AskSwitch has already drawn the question for this frame.
    if (answer == kUnanswered)
        return 1;
    if (answer == kYes) {
        // Saying yes also saves at once. The slot number is valid here because HasSlot was checked
        // on entry.
        if (!SaveStorySlot(g_PlayState, g_PlayState.m_nLastSlot, g_SaveSlots))
            PlaySystemSound(kSoundError);
        g_PlayState.m_bAutoSave = 1;
    } else if (answer != kCancelled) {
        // Reached only by a confirmed "no"; cancelling leaves the setting as it was.
        g_PlayState.m_bAutoSave = 0;
    }
    BackToMenu();
    return 1;
}

int WorldMenuScene::StateBack()
{
    m_nSubState = 0;
    Leave(kSceneWorldMap);
    return 1;
}

int WorldMenuScene::StateToTitle()
{
    if (m_nSubState == 0) {
        // Row 1, so that leaving for the title takes a deliberate move to "yes".
        SetCursor(MenuCursor{0, 1, 0, 0});
        m_nSubState = 1;
    }
    const int answer = AskSwitch(kTermToTitle);
    if (answer == kYes)
        Leave(kSceneTitle);
    else if (answer != kUnanswered)
        BackToMenu();
    return 1;
}

int WorldMenuScene::MoveYesNo(int term, int y, MenuCursor& cursor)
{
    const cInput& player = Player();
    // The cursor and the drawn texts must share this x, which is why it is returned to the caller
    // as well as used here.
    const int x = GetTextMenuWidth(g_System, kCentreX, term, 2, 1);
    cursor = Cursor();
    cursor.MoveGrid(player.m_wDir, x, y, 0, kWorldMenuSceneStep, 1, 2);
    SetCursor(cursor);
    PlayCursorSound(player.m_wDir, 2, kSoundCursor);
    return x;
}

int WorldMenuScene::AskSwitch(int term)
{
    MenuCursor cursor;
    const int x = MoveYesNo(term, kSwitchY, cursor);
    const cInput& player = Player();
    if (player.m_wButton & kButtonConfirm) {
        PlaySystemSound(kSoundDecide);
        return cursor.nIndex2 == kYes ? kYes : kNo;
    }
    if (player.m_wButton & kButtonCancel) {
        PlaySystemSound(kSoundCancel);
        return kCancelled;
    }
    // Drawn only while unanswered; the frame that brings an answer returns above without drawing.
    ClearScreen();
    DrawTextMenu(x, kSwitchY, term, 2, 1);
    DrawArrow(cursor, kWorldMenuSceneArrow);
    return kUnanswered;
}

int WorldMenuScene::Exit()
{
    // While the fade reports that it is not finished, nothing else happens, so the scene request
    // below is made only once the fade is over.
    if (!DDFadeOut(g_DD.palDisplay, 0, 255, 0, 0, 0, double(g_nFadeFrames), g_DD.palSource, false))
        return 1;
    ClearScreen();
    g_nPrevScene = kSceneWorldMenu;
    g_nSceneRequest = g_nNextScene;
    m_nState = -1;
    return 1;
}
