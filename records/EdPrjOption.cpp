// cEdPrjOption: file form, the upgrades of the default flags, defaults and the installed options.
#include "records/EdPrjOption.h"

#include "records/EdWindowPos.h"

// Stores the project options and hands out the set in force to palettes and stages. Load reads the
// body, the default entries and the default inheritance flags, with each part gated by file
// version, then Upgrade moves old flag vectors to the current group numbering. Save writes the
// current layout in the same order. The flag tables are indexed by scope and then kind, and their
// vectors must be sized before single groups are set.
const char* const OldStagePolicyNames[4] = {
    "旧バージョンのステージファイルを「old_ver」フォルダへ移動(推奨)",
    "旧バージョンのステージファイルをそのまま残す",
    "旧バージョンのステージファイルを削除",
    "",
};

namespace {

// Borrowed pointer: whoever installs the options must keep them alive until another set or null is
// installed.
const cEdPrjOption* s_pOptions = nullptr;

constexpr int kRetiredPlacements = 11;
// Listed in the order of EntryKind, since the kind is the index.
constexpr size_t kGroups[KIND_COUNT] = {kBlockInheritGroups, kCharaInheritGroups, kItemInheritGroups};

} // namespace

void SetProjectOptions(const cEdPrjOption* options) { s_pOptions = options; }

const cEdPrjOption& ProjectOptions()
{
    if (s_pOptions)
        return *s_pOptions;
    // Built on the first call made with nothing installed, then shared by later such calls.
    static const cEdPrjOption defaults;
    return defaults;
}

cEdPrjOption::cEdPrjOption()
{
    SetDefaults();
}

void cEdPrjOption::SetDefaults()
{
    Clear();
    m_bAutoGameProgram = 1;
    m_strGameProgram.clear();
    m_DefBlock.m_sGraphic = 1;
    m_DefChara.m_sGraphic = 1;
    m_DefItem.m_sGraphic = 1;
    for (int scope = 0; scope < SCOPE_COUNT; ++scope)
        for (int kind = 0; kind < KIND_COUNT; ++kind) {
            // The scope number itself serves as the inheritance source, so scope 2 gets source 2
            // for each kind.
            m_nDefInheritSource[scope][kind] = scope;
            m_DefInheritCheck[scope][kind].assign(kGroups[kind], scope == SCOPE_STAGE_PALETTE ? 0 : 1);
        }
    // Placed objects start with every group inherited except these. The vectors must already have
    // been assigned above, as the groups are set by index.
    for (int scope = SCOPE_PLACED_COMMON; scope < SCOPE_COUNT; ++scope) {
        m_DefInheritCheck[scope][KIND_BLOCK][1] = 0;
        m_DefInheritCheck[scope][KIND_ITEM][1] = 0;
        for (int group : {4, 5, 33, 35})
            m_DefInheritCheck[scope][KIND_CHARA][static_cast<size_t>(group)] = 0;
    }
}

void cEdPrjOption::RegisterFields(uint32_t version)
{
    ClearFields();
    if (version < 130) {
        // Old slots are read into shared throwaway variables just to keep the following fields
        // aligned; the three strings overwrite one another.
        RegisterString(&g_strRetiredField);
        RegisterInt32(&g_nRetiredField32);
        RegisterString(&g_strRetiredField);
        RegisterString(&g_strRetiredField);
    }
    auto registerScope = [this](int scope) {
        for (int kind = 0; kind < KIND_COUNT; ++kind)
            RegisterInt32(&m_nDefInheritSource[scope][kind]);
    };
    // Scopes go in ascending order with separate gates: a version 60 file holds scopes 0 and 2,
    // six integers, and scope 1 keeps its earlier values.
    if (version >= 51)
        registerScope(SCOPE_STAGE_PALETTE);
    if (version >= 70)
        registerScope(SCOPE_PLACED_COMMON);
    if (version >= 51)
        registerScope(SCOPE_PLACED_STAGE);
    RegisterInt32(&m_bAutoGameProgram);
    RegisterString(&m_strGameProgram);
    if (version >= 142)
        RegisterInt32(&m_nOldStagePolicy);
}

int cEdPrjOption::Load(FILE* file)
{
    if (!cSerialRecord::Load(file))
        return 0;
    const uint32_t v = g_nFileVersion;
    if (v >= 120 && (!m_DefBlock.Load(file) || !m_DefChara.Load(file) || !m_DefItem.Load(file)))
        return 0;
    if (v >= 71 && v <= 129) {
        // The retired records are read and discarded to move the file position on to the flags.
        // The qualified call reads the base record's part without dispatching to an override.
        cEdWindowPos retired;
        for (int i = 0; i < kRetiredPlacements; ++i)
            if (!retired.cSerialRecord::Load(file))
                return 0;
    }
    for (int scope = 0; scope < SCOPE_COUNT; ++scope) {
        // Skipped vectors keep what they held before the load, and Upgrade still works on them.
        if (v < 50 || (scope == SCOPE_PLACED_COMMON && v < 70))
            continue;
        for (int kind = 0; kind < KIND_COUNT; ++kind)
            if (!ReadValueVector(m_DefInheritCheck[scope][kind], file))
                return 0;
    }
    Upgrade(v);
    // Done after every read, so flags stored in the file for these entries do not survive.
    FillFlags(m_DefBlock.m_bbInherit.Edit(), 0);
    FillFlags(m_DefChara.m_bbInherit.Edit(), 0);
    FillFlags(m_DefItem.m_bbInherit.Edit(), 0);
    return 1;
}

int cEdPrjOption::Save(FILE* file)
{
    if (!cSerialRecord::Save(file) || !m_DefBlock.Save(file) || !m_DefChara.Save(file) || !m_DefItem.Save(file))
        return 0;
    for (auto& scope : m_DefInheritCheck)
        for (InheritFlags& flags : scope)
            if (!WriteValueVector(flags, file))
                return 0;
    return 1;
}

void cEdPrjOption::ResizeFlags(int kind, size_t count)
{
    for (auto& scope : m_DefInheritCheck)
        scope[kind].resize(count, 0);
}

void cEdPrjOption::InsertFlag(int kind, size_t k)
{
    for (int scope = 0; scope < SCOPE_COUNT; ++scope) {
        InheritFlags& flags = m_DefInheritCheck[scope][kind];
        // Also keeps an empty vector away from the size() - 1 below, which would wrap round.
        if (k >= flags.size())
            continue;
        // Shifts from the back so that no flag is overwritten before it is copied. With k = 1, a b
        // c d becomes a 1 b c in a placed scope, and d drops out.
        for (size_t i = flags.size() - 1; i > k; --i)
            flags[i] = flags[i - 1];
        flags[k] = scope == SCOPE_STAGE_PALETTE ? 0 : 1;
    }
}

void cEdPrjOption::Upgrade(uint32_t v)
{
    if (v >= kDataVersion)
        return;
    // The steps run from oldest to newest, because each index counts groups as they stood at that
    // step. The flag inserted at 27 is pushed to 28 by the insert at 24 and to 29 by the insert at
    // 21.
    if (v < 81)
        ResizeFlags(KIND_CHARA, kCharaInheritGroups);
    if (v < 88) {
        ResizeFlags(KIND_BLOCK, kBlockInheritGroups);
        InsertFlag(KIND_BLOCK, 5);
        ResizeFlags(KIND_CHARA, kCharaInheritGroups);
        InsertFlag(KIND_CHARA, 14);
        ResizeFlags(KIND_ITEM, kItemInheritGroups);
        InsertFlag(KIND_ITEM, 7);
    }
    if (v < 92)
        ResizeFlags(KIND_BLOCK, kBlockInheritGroups);
    auto insertChara = [this](size_t k) {
        // Growing first adds zeros at the end, so the insert pushes out padding instead of a
        // stored flag when the old vector was shorter.
        ResizeFlags(KIND_CHARA, kCharaInheritGroups);
        InsertFlag(KIND_CHARA, k);
    };
    if (v < 105)
        insertChara(3);
    if (v < 142)
        m_nOldStagePolicy = OLDSTAGE_MOVE;
    if (v < 168)
        insertChara(27);
    if (v < 201)
        insertChara(24);
    if (v < 210)
        insertChara(21);
}
