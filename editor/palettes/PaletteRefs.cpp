// Counting the references an operation on a palette list would shift, and the question about them.
#include "editor/palettes/PaletteRefs.h"

#include "records/EdPalette.h"
#include "records/EdStage.h"

#include <cstdio>

namespace {

// Finds the references that would name another entry after a list operation, and words the
// question about them. Counter walks both palettes and the three placed layers; Palette and Layer
// set the holder, Entry picks out an object's references, and ByScope checks each against the
// ListChange of its list. ConfirmShift builds those changes from UnchangedList.
constexpr int kBlockKind = 0, kCharaKind = 1, kItemKind = 2;

// Indexed by PaletteRefHolder, so the order must match it.
constexpr const char* kHolderNames[kPaletteRefHolders] = {"コモンパレット", "ステージパレット", "配置したもの"};
// Indexed by role: the first three are the commands' roles, then PALETTE_REF_INHERIT and
// PALETTE_REF_BLOCK_ITEM.
constexpr const char* kRoleNames[kPaletteRefRoles] = {
    "ショットで出るアイテム", "召喚するデータ", "アイテム取得のアイテム", "継承元", "ブロックから出るアイテム",
};

// What one count looks at: the kind whose lists change, their changes, and where to count.
struct Counter {
    int kind;
    const ListChange* const* changes;
    ShiftedRefs& refs;
    // Has to be set before any Entry call, since ByScope counts under it.
    int holder = 0;

    // A reference by palette code: 1 common, 2 stage (inheritance sources and block items).
    void BySource(int role, int listKind, int source, int32_t index)
    {
        // Codes 1 and 2 become scopes 0 and 1; any other code names no palette entry and is
        // dropped.
        if (source == 1 || source == 2)
            ByScope(role, listKind, source - 1, index);
    }
    void ByScope(int role, int listKind, int scope, int32_t index)
    {
        if (listKind != kind || scope < 0 || scope > 1 || !changes[scope])
            return;
        if (PointsElsewhere(*changes[scope], index))
            ++refs.count[holder][role];
    }
    void Commands(const cEdCommand& command)
    {
        // Commands already give a scope of 0 or 1, so they skip the conversion in BySource.
        command.VisitPaletteRefs([this](const CommandPaletteRef& ref) { ByScope(ref.role, ref.kind, ref.scope, ref.index); });
    }

    void Entry(const cEdBlock& block)
    {
        BySource(PALETTE_REF_INHERIT, kBlockKind, block.m_cInheritSource, block.m_sInheritIndex);
        // A block refers to an item here, so it can be affected when an item list changes.
        BySource(PALETTE_REF_BLOCK_ITEM, kItemKind, block.m_cItemSource, block.m_sItemIndex);
    }
    void Entry(const cEdChara& chara)
    {
        BySource(PALETTE_REF_INHERIT, kCharaKind, chara.m_cInheritSource, chara.m_sInheritIndex);
        for (const cEdFlow& flow : chara.m_vFlows)
            for (const cEdCommand& command : flow.m_vCommands)
                Commands(command);
    }
    void Entry(const cEdItem& item)
    {
        BySource(PALETTE_REF_INHERIT, kItemKind, item.m_cInheritSource, item.m_sInheritIndex);
        for (const cEdCommand& command : item.m_vCommands)
            Commands(command);
    }

    template <typename T>
    void Palette(int where, const cCheckedVector<T>& list)
    {
        holder = where;
        for (const T& entry : list)
            Entry(entry);
    }
    template <typename T>
    void Layer(const cCheckedVector<T>& layer)
    {
        holder = REF_IN_PLACED;
        for (const T& cell : layer)
            if (cell.m_sGraphic != 0)
                Entry(cell);
    }
};

} // namespace

ListChange UnchangedList(int count)
{
    ListChange change;
    change.oldCount = count;
    change.after.resize(count > 0 ? size_t(count) : 0);
    for (int i = 0; i < count; ++i)
        change.after[size_t(i)] = i;
    return change;
}

bool PointsElsewhere(const ListChange& change, int32_t index)
{
    if (index < 0 || index >= change.oldCount)
        return false;
    // After deleting entry 2 of five, after is {0, 1, 3, 4}: index 2 now finds 3, and index 4 lies
    // beyond the end, so both count; index 1 does not.
    return size_t(index) >= change.after.size() || change.after[size_t(index)] != index;
}

int ShiftedRefs::Total() const
{
    int total = 0;
    for (const auto& holder : count)
        for (int n : holder)
            total += n;
    return total;
}

ShiftedRefs CountShiftedRefs(const cEdPalette& common, const cEdStage& stage, int kind,
                             const ListChange* const changes[2])
{
    ShiftedRefs refs;
    Counter counter{kind, changes, refs};
    // The lists of all kinds are walked whatever kind changes, because blocks and commands can
    // refer to entries of another kind.
    counter.Palette(REF_IN_COMMON, common.m_vBlockPalette);
    counter.Palette(REF_IN_COMMON, common.m_vCharaPalette);
    counter.Palette(REF_IN_COMMON, common.m_vItemPalette);
    counter.Palette(REF_IN_STAGE_PALETTE, stage.m_vBlockPalette);
    counter.Palette(REF_IN_STAGE_PALETTE, stage.m_vCharaPalette);
    counter.Palette(REF_IN_STAGE_PALETTE, stage.m_vItemPalette);
    counter.Layer(stage.m_vBlockLayer);
    counter.Layer(stage.m_vCharaLayer);
    counter.Layer(stage.m_vItemLayer);
    return refs;
}

std::string ShiftedRefsQuestion(const ShiftedRefs& refs)
{
    std::string text = "データの番号がずれるため、次の参照は同じ番号の別のデータを指すようになります。\n\n";
    for (int holder = 0; holder < kPaletteRefHolders; ++holder)
        for (int role = 0; role < kPaletteRefRoles; ++role) {
            const int n = refs.count[holder][role];
            // Only combinations that really occur get a line.
            if (n == 0)
                continue;
            char line[160];
            std::snprintf(line, sizeof line, "・%sの%s：%d 件\n", kHolderNames[holder], kRoleNames[role], n);
            text += line;
        }
    text += "\n続けますか？";
    return text;
}
