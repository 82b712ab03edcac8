// StageScene: entering the scene (pictures, database bitmaps, the run and the first set-up), the
// fade-in and the exit that fades out and hands over to the next scene.
#include "common/StateStack.h"
#include "game/flow/GraphicCells.h"
#include "game/platform/Blit.h"
#include "game/platform/Composite.h"
#include "game/platform/DirectDrawFrame.h"
#include "game/platform/Surfaces.h"
#include "game/records/GameGlobals.h"
#include "game/records/ImageTables.h"
#include "game/records/Ranking.h"
#include "game/stage/DatabaseBitmaps.h"
#include "game/stage/MainWindowRequests.h"
#include "game/stage/SceneValues.h"
#include "game/stage/StageScene.h"
#include "records/EdStage.h"
#include "records/PlayState.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kStageEntryBackgroundSlots = 8;
constexpr int kClearColour = 16;
constexpr int kMenuFrameRate = 60;

// 1 when the bitmap at path is wider than 640 or higher than 480; 0 when it is not or cannot be
// read. Only the header is read.
int IsLargerThanScreen(const char* path)
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return 0;
    unsigned char header[26] = {};
    const bool read = std::fread(header, 1, sizeof header, file) == sizeof header;
    std::fclose(file);
    if (!read || header[0] != 'B' || header[1] != 'M')
        return 0;
    auto at = [&](int offset) {
        return static_cast<int32_t>(header[offset] | header[offset + 1] << 8 | header[offset + 2] << 16 |
                                    static_cast<uint32_t>(header[offset + 3]) << 24);
    };
    const int32_t width = at(18), height = at(22);
    return width > 640 || height > 480 || height < -480;
}

// Entries 55..62 take the running stage's background pictures; a slot without one gets an empty
// path, which loads nothing (these entries may be missing).
void PointBackgroundImages()
{
    const cCheckedVector<cEdStageBack>& backs = g_StageLoadBuffer.m_vBacks;
    for (int slot = 0; slot < kStageEntryBackgroundSlots; ++slot) {
        ImageDesc& desc = ImageTable[IMG_BACKGROUND1 + slot];
        desc.szPath[0] = '\0';
        if (slot >= static_cast<int>(backs.size()) || backs.At(slot).m_bUseColor)
            continue;
        std::snprintf(desc.szPath, sizeof desc.szPath, "%s", backs.At(slot).m_strFile.c_str());
        // DirectDraw keeps a picture larger than the screen in system memory.
        if (!DDIsD3D())
            desc.nDDMemType = IsLargerThanScreen(desc.szPath);
    }
}

const int kBackgroundEntries[kStageEntryBackgroundSlots] = {55, 56, 57, 58, 59, 60, 61, 62};

} // namespace

int LoadStagePictures(int again)
{
    if (again)
        return DDLoadImages(g_Surfaces, kBackgroundEntries, kStageEntryBackgroundSlots);
    const std::vector<int>& entries = StageScene::StageImageEntries();
    if (!DDLoadImages(g_Surfaces, entries.data(), static_cast<int>(entries.size())))
        return 0;
    LoadCharaExcBitmaps();
    LoadSwordBitmaps();
    LoadEffectBitmaps();
    return 1;
}

int StageScene::Init()
{
    m_RankPos.assign(5, -1);
    m_RankValue.assign(5, 0);
    SelectCharaSurfaces();
    PointBackgroundImages();
    const int again = g_nPrevScene == kSceneStage;
    if (!m_pfnLoadPictures(again)) {
        PostMainWindowClose();
        return 0;
    }
    if (!again) {
        PrepareSmallImageSheets();
        ResetRun();
        TakeStartLife(g_PlayState);
    }
    ClearPictures();
    ClearMessageSurfaces();
    // Whichever scene led here (the free mode has none that shows a ranking), the run is ranked
    // against the series' stored table and registered into it, never into an empty one.
    if (g_bRankingOn)
        LoadRanking(g_Ranking, g_nRuleMode, g_PlayState.m_strStageKey.c_str());
    if (!SetStage(again, 1))
        return 0;
    g_StateStack.Reset();
    m_nStateFrame = 0;
    return 1;
}

int StageScene::FadeIn()
{
    Draw(0, 1, 0, 1);
    if (DDFadeIn(g_DD.palDisplay, 0, 255, 0, 0, 0, double(g_nFadeFrames), g_DD.palSource, false))
        m_nState = 1;
    return 1;
}

int StageScene::Exit()
{
    Draw(0, 1, 0, 1);
    if (!DDFadeOut(g_DD.palDisplay, 0, 255, 0, 0, 0, double(g_nFadeFrames), g_DD.palSource, false))
        return 1;
    DDFillSurface(&BackBuffer, kClearColour);
    // A single stage file plays again from the file as it is on disk.
    if (g_nGameMode == kGameStageFile && !g_PlayState.m_bNumbered && m_pfnReloadStage &&
        !m_pfnReloadStage(g_StageLoadBuffer.m_strPath.c_str(), 0))
        PostMainWindowClose();
    g_nFrameRate = kMenuFrameRate;
    g_nSceneRequest = g_nNextScene;
    g_nPrevScene = kSceneStage;
    m_nState = -1;
    return 1;
}
