// cEditConfig: what the editor remembers between runs: the last stage, window placements, the
// new-stage dialog's choices, sheet pages, resize directions, event palette and converter options.
#pragma once

#include "records/EdWindowPos.h"
#include "records/SerialRecord.h"

#include <cstdint>
#include <string>

// Index of m_WindowPos.
enum WindowSlot {
    WINDOW_STAGE_EDIT = 0,
    WINDOW_COMMON_BLOCKS = 1,
    WINDOW_STAGE_BLOCKS = 2,
    WINDOW_COMMON_CHARAS = 3,
    WINDOW_STAGE_CHARAS = 4,
    WINDOW_COMMON_ITEMS = 5,
    WINDOW_STAGE_ITEMS = 6,
    WINDOW_CHARA_GROUP = 7,
    WINDOW_WORLD_MAP = 8,
    WINDOW_MAP_CHIPS = 9,
    WINDOW_EVENTS = 10,
    WINDOW_SLOT_COUNT = 11,
};

// NewStagePaletteSource: the choices of the new-stage dialog for the new stage's palettes.
extern const char* const NewStagePaletteSourceNames[5];

// The template stage the new-stage dialog offers first (the newest numbered copy is read): the
// project's default stage.
extern const char* const kDefaultNewStageTemplate;

class cEditConfig : public cSerialRecord {
public:
    using cSerialRecord::Load;
    using cSerialRecord::Save;

    cEditConfig();

    void RegisterFields(uint32_t version) override;
    // Body, placements (files from 130, clamped into the screen), upgrades, palette visibility.
    int Load(FILE* file) override;
    // Palette visibility, body, the eleven placements.
    int Save(FILE* file) override;
    void SetDefaults();
    // The common palettes are shown or hidden together, and so are the stage palettes.
    void SyncPaletteVisibility();

    std::string m_strLastStage;       // "" = none
    cEdWindowPos m_WindowPos[WINDOW_SLOT_COUNT];
    int32_t m_nStatusBarHeight = 0;   // pixels, measured by the stage edit window
    int32_t m_nToolBarHeight = 0;
    std::string m_strNewStageTemplate;
    int32_t m_nNewStagePalette = 0;   // NewStagePaletteSource
    std::string m_strNewStagePaletteFile;
    int32_t m_nBlockSheetPage = 0;
    int32_t m_nCharaSheetPage = 0;
    int32_t m_nItemSheetPage = 0;
    int32_t m_nResizeDirX = 0;        // GrowDirectionX
    int32_t m_nResizeDirY = 0;        // GrowDirectionY
    int32_t m_bEventEditPlaced = 0;
    int32_t m_bEventEditBeforePlace = 0;
    int32_t m_bEventAutoWorldNo = 0;
    int32_t m_bConvUseTrans = 0;
    int32_t m_nConvTransIndex = 0;    // 0..255
    int32_t m_bConvReplaceLine = 0;
    int32_t m_nConvLineFrom = 0;
    int32_t m_nConvLineTo = 0;
    int32_t m_bConvOverwrite = 0;
    std::string m_strConvOutDir;
};
