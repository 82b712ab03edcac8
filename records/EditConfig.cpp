// cEditConfig: file form by version, defaults and palette visibility.
#include "records/EditConfig.h"

#include "records/ProjectPaths.h"

// Stores the editor's remembered settings as a versioned body followed by one placement per
// window. RegisterFields picks the body's fields by file version, Load reads the placements after
// it and fills in what older files lack, and Save writes both parts. Load and Save also align the
// palette windows' visibility.
const char* const NewStagePaletteSourceNames[5] = {
    "上記ステージのパレットをそのまま使用", "データなし", "コモンパレットをコピー", "ステージパレットファイルからコピー", "",
};

const char* const kDefaultNewStageTemplate = ProjectPaths[kPathDefaultStage];

cEditConfig::cEditConfig()
{
    SetDefaults();
}

void cEditConfig::SetDefaults()
{
    Clear();
    m_nStatusBarHeight = 20;
    m_nToolBarHeight = 28;
    m_strNewStageTemplate = kDefaultNewStageTemplate;
    m_nNewStagePalette = 1;
    m_bEventEditBeforePlace = 1;
    m_bEventAutoWorldNo = 1;
    m_bConvUseTrans = 1;
    m_nConvLineFrom = 1;
    m_nConvLineTo = 15;
    m_strConvOutDir = "bmp\\convert";
}

void cEditConfig::RegisterFields(uint32_t version)
{
    ClearFields();
    // Older files hold strings that are no longer used. They are read into a shared dummy so that
    // the fields after them stay in step: a leading one before version 129, and another further
    // down in version 130 alone.
    if (version < 129)
        RegisterString(&g_strRetiredField);
    if (version >= 73)
        RegisterString(&m_strLastStage);
    if (version >= 288) {
        RegisterInt32(&m_nStatusBarHeight);
        RegisterInt32(&m_nToolBarHeight);
    }
    if (version >= 130) {
        RegisterString(&m_strNewStageTemplate);
        RegisterInt32(&m_nNewStagePalette);
        RegisterString(&m_strNewStagePaletteFile);
    }
    if (version >= 95) {
        RegisterInt32(&m_nBlockSheetPage);
        RegisterInt32(&m_nCharaSheetPage);
        RegisterInt32(&m_nItemSheetPage);
    }
    if (version >= 198) {
        RegisterInt32(&m_nResizeDirX);
        RegisterInt32(&m_nResizeDirY);
    }
    if (version == 130)
        RegisterString(&g_strRetiredField);
    RegisterInt32(&m_bEventEditPlaced);
    RegisterInt32(&m_bEventEditBeforePlace);
    RegisterInt32(&m_bEventAutoWorldNo);
    RegisterInt32(&m_bConvUseTrans);
    RegisterInt32(&m_nConvTransIndex);
    if (version >= 87) {
        RegisterInt32(&m_bConvReplaceLine);
        RegisterInt32(&m_nConvLineFrom);
        RegisterInt32(&m_nConvLineTo);
    }
    RegisterInt32(&m_bConvOverwrite);
    RegisterString(&m_strConvOutDir);
}

int cEditConfig::Load(FILE* file)
{
    if (!cSerialRecord::Load(file))
        return 0;
    const uint32_t v = g_nFileVersion;
    if (v >= 130)
        for (cEdWindowPos& pos : m_WindowPos)
            if (!pos.Load(file))
                return 0;
    // These fields were not registered for such files, so the body did not set them. Assigning
    // them here keeps values from an earlier use of the object from surviving the load.
    if (v < 198) {
        m_nResizeDirX = 0;
        m_nResizeDirY = 0;
    }
    if (v < 288) {
        m_nStatusBarHeight = 20;
        m_nToolBarHeight = 28;
    }
    // Must follow the placements, whose shown flags it reads and overwrites.
    SyncPaletteVisibility();
    return 1;
}

int cEditConfig::Save(FILE* file)
{
    // Done before writing, so the file holds matching flags.
    SyncPaletteVisibility();
    if (!cSerialRecord::Save(file))
        return 0;
    for (cEdWindowPos& pos : m_WindowPos)
        if (!pos.Save(file))
            return 0;
    return 1;
}

void cEditConfig::SyncPaletteVisibility()
{
    // The two block windows lead, and the character and item windows copy their flag.
    const int32_t common = m_WindowPos[WINDOW_COMMON_BLOCKS].m_bShown;
    const int32_t stage = m_WindowPos[WINDOW_STAGE_BLOCKS].m_bShown;
    m_WindowPos[WINDOW_COMMON_CHARAS].m_bShown = common;
    m_WindowPos[WINDOW_COMMON_ITEMS].m_bShown = common;
    m_WindowPos[WINDOW_STAGE_CHARAS].m_bShown = stage;
    m_WindowPos[WINDOW_STAGE_ITEMS].m_bShown = stage;
}
