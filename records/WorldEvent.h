// Events of the world map: the pages that say what an event is and when it appears.
#pragma once

#include "records/SerialRecord.h"

#include <cstdint>
#include <string>

// Kinds of an event page (m_nType); stored codes, never renumbered.
enum WorldEventKindCode : int32_t { kWorldEventWorld = 0, kWorldEventRoad = 1, kWorldEventWall = 2 };

// Editor texts of the codes above and of the clear actions, each list ended by "".
extern const char* const WorldEventKind[];
extern const char* const WorldClearAction[];

// One page of an event. Scores and variable values are plain numbers; world numbers run 1..999
// (0: no number, the world counts as cleared from the start).
class cEdWorldEventPage : public cSerialRecord {
public:
    using cSerialRecord::Load;
    using cSerialRecord::Save;

    cEdWorldEventPage();
    void RegisterFields(uint32_t version) override;
    // Files of version 208 and below hold no minimum score: it becomes 0.
    int Load(FILE* file) override;
    void SetDefaults() { Clear(); }

    int32_t m_nType = 0;
    int32_t m_nGraphic = 0;
    int32_t m_nWorldNumber = 0;
    int32_t m_bPassable = 0;
    int32_t m_bReplayable = 0;
    int32_t m_nClearAction = 0;
    int32_t m_nNeedWorld = 0;
    int32_t m_nVar = 0;
    int32_t m_nVarValue = 0;
    int32_t m_nVarOp = 0;
    int32_t m_nMinScore = 0;
    std::string m_strWorldName;
    std::string m_strStartStage;
};

// An event placed on the map (or kept as a template): a cell position, a name and its pages.
class cEdWorldEvent : public cSerialRecord {
public:
    using cSerialRecord::Load;
    using cSerialRecord::Save;

    // All zero, with one default page.
    cEdWorldEvent();
    void RegisterFields(uint32_t version) override;
    // The body, then the pages.
    int Load(FILE* file) override;
    int Save(FILE* file) override;
    void SetDefaults();

    int32_t m_nX = 0;  // cell column
    int32_t m_nY = 0;  // cell row
    std::string m_strName;
    cCheckedVector<cEdWorldEventPage> m_vPages;
};
