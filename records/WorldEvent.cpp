// Events of the world map and their pages: fields per version and the page list after the body.
#include "records/WorldEvent.h"

const char* const WorldEventKind[] = {"ワールド", "道", "壁", ""};
const char* const WorldClearAction[] = {"しない", "2周目へ突入", "タイトルへ戻る", ""};

namespace {
// The minimum score of a page is stored from this version on.
constexpr uint32_t kMinScoreFrom = 209;
} // namespace

cEdWorldEventPage::cEdWorldEventPage()
{
    SetDefaults();
}

void cEdWorldEventPage::RegisterFields(uint32_t version)
{
    ClearFields();
    RegisterInt32(&m_nType);
    RegisterInt32(&m_nGraphic);
    RegisterInt32(&m_nWorldNumber);
    RegisterInt32(&m_bPassable);
    RegisterInt32(&m_bReplayable);
    RegisterInt32(&m_nClearAction);
    RegisterInt32(&m_nNeedWorld);
    RegisterInt32(&m_nVar);
    RegisterInt32(&m_nVarValue);
    RegisterInt32(&m_nVarOp);
    if (version >= kMinScoreFrom)
        RegisterInt32(&m_nMinScore);
    RegisterString(&m_strWorldName);
    RegisterString(&m_strStartStage);
}

int cEdWorldEventPage::Load(FILE* file)
{
    int loaded = cSerialRecord::Load(file);
    if (g_nFileVersion < kMinScoreFrom)
        m_nMinScore = 0;
    return loaded;
}

cEdWorldEvent::cEdWorldEvent()
{
    SetDefaults();
}

void cEdWorldEvent::SetDefaults()
{
    Clear();
    m_vPages.assign(1, cEdWorldEventPage());
}

void cEdWorldEvent::RegisterFields(uint32_t)
{
    ClearFields();
    RegisterInt32(&m_nX);
    RegisterInt32(&m_nY);
    RegisterString(&m_strName);
}

int cEdWorldEvent::Load(FILE* file)
{
    return cSerialRecord::Load(file) && ReadRecordVector(m_vPages, file);
}

int cEdWorldEvent::Save(FILE* file)
{
    return cSerialRecord::Save(file) && WriteRecordVector(m_vPages, file);
}
