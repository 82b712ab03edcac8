// StageSelectScene: the challenge world list, its ranking panel and the start of a world.
#include "game/app/StageSelectScene.h"

#include "common/EditText.h"
#include "common/MessageBoxes.h"
#include "common/ValueFormat.h"
#include "common/WndClass.h"
#include "game/app/ColourAnimation.h"
#include "game/platform/Blit.h"
#include "game/platform/Input.h"
#include "game/platform/SoundEffects.h"
#include "game/platform/Surfaces.h"
#include "game/records/GameGlobals.h"
#include "game/records/StageLoad.h"
#include "game/stage/SceneValues.h"
#include "game/stage/StageSounds.h"
#include "records/ProjectPaths.h"

#include <algorithm>
#include <windows.h>

namespace {

// Lets the player choose a challenge world from a scrolling list with an optional ranking panel.
// The cursor's nIndex2 is the row in the whole list, m_nTop the first row shown, and world numbers
// are the row plus one. A move selects the world's stage file and loads its ranking, then the
// off-screen picture is drawn again. Confirming loads the stage and fills g_PlayState before the
// scene leaves, and the list position is kept in globals from which InitScene restores it.
constexpr int kListY = 160, kRowStep = 32, kStageSelectSceneCursorX = 32, kStageSelectSceneLabelX = 64;
constexpr int kRankingX = 292, kRankingY = 108;
constexpr int kMaxRows = 10;
constexpr int kTermWorld = 0, kTermHighScore = 3, kTermTotal = 4;
constexpr int kStageSelectSceneNormalFont = 1, kStageSelectSceneLargeFont = 2;
constexpr int kStageSelectScenePathBuffer = 260;

bool ChallengeRanking()
{
    return g_System.m_vModeRules.At(kModeChallenge).m_bRanking != 0;
}

} // namespace

std::string ChallengeStagePath(int world)
{
    char path[kStageSelectScenePathBuffer];
    // World 3 gives the stem followed by "03-1." and the stage extension, so it is the first stage
    // of the world that is named.
    wsprintfA(path, "%s%02d-1.%s", ProjectPaths[kPathStageSelectStem], world, ExtensionNames[kExtStage]);
    return path;
}

int SelectableWorlds(int allOpen, int32_t worldCount, int32_t openWorlds)
{
    return allOpen ? worldCount : openWorlds;
}

int VisibleWorldRows(int top, int worlds)
{
    // With 25 worlds a top of 0 shows 10 rows and a top of 20 shows the last 5; with 4 worlds all
    // 4 are shown.
    return top + kMaxRows <= worlds ? kMaxRows : worlds - top;
}

StageSelectScene::StageSelectScene()
    : MenuScene({kSceneStageSelect, 2, kButtonConfirm | kButtonCancel | kButton3 | kButton4,
                 {IMG_ACCESSORY, IMG_WINDOW}})
{
    SetStates({static_cast<StateHandler>(&StageSelectScene::StateSelect)});
}

StageSelectScene::~StageSelectScene() = default;

void StageSelectScene::InitScene()
{
    // The order matters: cursor, top row and ranking must be in place before the surface is built,
    // because Draw shows the rows from m_nTop and the ranking held in g_Ranking.
    MenuCursor cursor = Cursor();
    cursor.nIndex2 = g_nStageSelectRow;
    SetCursor(cursor);
    m_nTop = g_nStageSelectTop;
    SelectWorld(g_nStageSelectRow + 1);
    BuildSurface();
}

void StageSelectScene::UpdateWorldCount()
{
    // The top row does not enter the first count but does enter the second, so this has to run
    // again whenever m_nTop has moved.
    m_nWorlds = SelectableWorlds(g_System.m_bAllWorldsOpen, g_System.m_nWorldCount, g_PlayState.m_nOpenWorlds);
    m_nVisible = VisibleWorldRows(m_nTop, m_nWorlds);
}

void StageSelectScene::SelectWorld(int world)
{
    // The stage file is set first, since the ranking is then looked up by the stage key in
    // g_PlayState.
    g_PlayState.SetCurrentStageFile(ChallengeStagePath(world).c_str());
    if (g_bRankingOn)
        LoadRanking(g_Ranking, g_nRuleMode, g_PlayState.m_strStageKey.c_str());
}

void StageSelectScene::BuildSurface()
{
    if (MakeSceneSurface(640, 480, 0))
        Draw(SceneSurface());
}

void StageSelectScene::Draw(DDSURFACEDATA* target)
{
    if (!target)
        return;
    cFont& large = g_Fonts[kStageSelectSceneLargeFont];
    large.DrawBox(target, 1, 1, 638, 478);
    const std::string& heading = g_System.m_vTitleMenu.At(kTitleChallenge).m_strText;
    large.DrawTextF(target, 320 - 32 * CountChars(heading) / 2, 32, "%s", heading.c_str());
    const int32_t total = g_PlayState.m_nBestTotal;
    // A total of zero is left out. Term and number are centred as one text at 16 dots a character:
    // five characters and the total 1234 make 9, so the text starts at 320 - 72 = 248.
    if (g_System.m_bChallengeTotalScore && total > 0) {
        const std::string& term = g_System.m_vTexts.At(kTermTotal);
        g_Fonts[kStageSelectSceneNormalFont].DrawTextF(target, 320 - 16 * (CountChars(term) + CountDigits(total)) / 2, 88, "%s%d",
                                       term.c_str(), total);
    }
    const bool highScores = g_System.m_bChallengeHighScore != 0;
    if (!g_PlayState.m_bRankingShown && highScores)
        large.DrawTextF(target, 32, 128, "         %s", g_System.m_vTexts.At(kTermHighScore).c_str());
    // Draw counts for itself, because the caller may just have scrolled and the loop below needs
    // the matching number of rows.
    UpdateWorldCount();
    const std::string& worldTerm = g_System.m_vTexts.At(kTermWorld);
    // Labels start at 64, so the mark stands two 32-dot columns after the term, room for a
    // two-digit number. A term of five characters ends at 224 and puts the mark at 288.
    const int markX = 32 * (CountChars(worldTerm) + 4);
    for (int k = 0; k < m_nVisible; ++k) {
        const int world = m_nTop + k;
        const int y = kListY + kRowStep * k;
        large.DrawTextF(target, kStageSelectSceneLabelX, y, "%s%d", worldTerm.c_str(), world + 1);
        // A world beyond the stored states is drawn with a default state instead of reading past
        // the vector.
        const bool known = world >= 0 && size_t(world) < g_PlayState.m_vWorldStates.size();
        const cPlayWorldState state = known ? g_PlayState.m_vWorldStates[size_t(world)] : cPlayWorldState();
        if (state.m_bCleared)
            DDBlt(target, markX, y, 32, 32, &g_Surfaces[IMG_ACCESSORY], 0, 96, 1);
        if (highScores)
            large.DrawTextF(target, markX + 64, y, "%d", state.m_nBestScore);
    }
    // Both are needed: the challenge rules must have a ranking and the player must have the panel
    // switched on.
    if (ChallengeRanking() && g_PlayState.m_bRankingShown)
        DrawRankingTable(g_Ranking, target, kRankingX, kRankingY, g_PlayState.m_nRankingColumn, -1);
}

void StageSelectScene::Present()
{
    DDSURFACEDATA* surface = SceneSurface();
    if (surface) {
        // The picture of a restored surface is gone, so it is drawn again before it reaches the
        // back buffer.
        if (surface->bLost) {
            Draw(surface);
            surface->bLost = 0;
        }
        DDBlt(&BackBuffer, 0, 0, 640, 480, surface, 0, 0, 0);
    }
    AnimateColours();
}

void StageSelectScene::RenderOffScreen()
{
    Draw(SceneSurface());
}

void StageSelectScene::DrawFrame()
{
    Present();
}

void StageSelectScene::StartWorld(int row)
{
    const std::string path = ChallengeStagePath(row + 1);
    // Loading comes before any change to the play state, so after a failure the list stays open
    // with the world, stage and lives as they were.
    if (!LoadStageThreaded(path.c_str(), 1, &g_Stage)) {
        PlaySystemSound(kSoundError);
        ErrorBoxF("ステージファイル %s が読み込めません！", path.c_str());
        return;
    }
    PlaySystemSound(kSoundDecide);
    g_PlayState.SetCurrentStageFile(g_StageLoadBuffer.m_strPath.c_str());
    g_PlayState.m_nStage = 1;
    g_PlayState.m_nWorld = row + 1;
    if (g_System.m_vInfiniteLives.At(kModeChallenge)) {
        g_PlayState.m_nStartLives = g_PlayState.m_nLives = cPlayState::kInfiniteLives;
    } else {
        g_PlayState.m_nStartLives = g_System.m_vInitLives.At(kModeChallenge);
        // Three initial lives leave m_nLives at 2, while m_nStartLives keeps the full 3.
        g_PlayState.m_nLives = g_PlayState.m_nStartLives - 1;
    }
    g_PlayState.m_bNumbered = 1;
    // InitScene reads this pair when the list is next opened. Both are needed, since the row alone
    // does not say how far the list was scrolled.
    g_nStageSelectRow = row;
    g_nStageSelectTop = m_nTop;
    g_nPrevScene = kSceneStageSelect;
    Leave(kSceneStage);
}

int StageSelectScene::StateSelect()
{
    // The list move below needs the current row and world counts, so they are refreshed first.
    UpdateWorldCount();
    const cInput& player = Player();
    MenuCursor cursor = Cursor();
    cursor.MoveList(player.m_wDir, 1, &m_nTop, kListY, kRowStep, kStageSelectSceneCursorX, m_nVisible, m_nWorlds, 1);
    SetCursor(cursor);
    PlayCursorSound(player.m_wDir, 3, kSoundCursor);
    // Any direction loads the ranking and draws again, without checking whether the row really
    // changed. The redraw also picks up a new top row after scrolling.
    if (player.m_wDir & (kDirLeft | kDirRight | kDirUp | kDirDown)) {
        SelectWorld(cursor.nIndex2 + 1);
        Draw(SceneSurface());
    }
    const uint16_t buttons = player.m_wButton;
    // Confirm wins over the other buttons. The method returns here even when the stage could not
    // be loaded, and choosing goes on in the next frame.
    if (buttons & kButtonConfirm) {
        StartWorld(cursor.nIndex2);
        return 1;
    }
    if (buttons & kButtonCancel) {
        PlaySystemSound(kSoundCancel);
        g_nPrevScene = kSceneStageSelect;
        Leave(kSceneTitle);
        return 1;
    }
    if (buttons & kButton3) {
        // Where the rules have no ranking the button makes no sound and forces the panel off, so a
        // mark left set cannot hide the high-score heading.
        if (ChallengeRanking()) {
            PlaySystemSound(kSoundPage);
            g_PlayState.m_bRankingShown = !g_PlayState.m_bRankingShown;
            Draw(SceneSurface());
        } else {
            g_PlayState.m_bRankingShown = 0;
        }
    }
    if ((buttons & kButton4) && ChallengeRanking()) {
        // With fewer than two enabled entries there is nothing to move on to, so neither the sound
        // nor the change happens.
        if (g_System.CountEnabledEntries(g_nRuleMode) >= 2) {
            PlaySystemSound(kSoundPage);
            g_PlayState.NextEnabledEntry(g_nRuleMode, 1);
        }
        Draw(SceneSurface());
    }
    Present();
    // The cursor goes straight onto the back buffer after the copy. The off-screen picture stays
    // without it, so a moved cursor leaves no trace to erase.
    DDBlt(&BackBuffer, cursor.nX, cursor.nY, 32, 32, &g_Surfaces[IMG_ACCESSORY], 0, 0, 1);
    return 1;
}
