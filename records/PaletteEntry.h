// Palette entries: inherit sources, the palettes that entries inherit from and refer into, and
// the flag and list operations the three entry kinds share.
#pragma once

#include "base/CheckedVector.h"
#include "records/RecordListEquals.h"
#include "records/ReferenceSizes.h"
#include "records/SerialRecord.h"
#include "records/SharedVector.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

class cEdBlock;
class cEdChara;
class cEdItem;

// m_cInheritSource of an entry (and the palette codes of block item references).
enum InheritSource {
    INHERIT_NONE = 0,
    INHERIT_COMMON = 1,  // the project's common palette
    INHERIT_STAGE = 2,   // the palette of the stage being edited
};

// Number of inherit groups (flags of m_bbInherit) of each kind.
constexpr int kBlockInheritGroups = 11;
constexpr int kCharaInheritGroups = 37;
constexpr int kItemInheritGroups = 13;

// One byte per inherit group; nonzero = the group is taken from the source entry.
using InheritFlags = cCheckedVector<uint8_t>;

// The flags of a new entry of a kind with `groups` groups (kBlockInheritGroups …), all 0: one
// list that every such entry shares until it changes its own.
const cSharedVector<uint8_t>& DefaultInheritFlags(int groups);

// The elements of an entry's list for a validation to change, or null when there are none or
// when the list is shared and `valid` (a test through const access that the validation would
// change nothing in an element) holds for every element: a shared list then stays shared. A list
// of the entry's own is given without the test.
template <typename T, typename Valid>
cCheckedVector<T>* ListToValidate(cSharedVector<T>& list, Valid valid)
{
    if (list.empty())
        return nullptr;
    const cCheckedVector<T>& elements = list.View();
    if (list.IsShared() && std::all_of(elements.begin(), elements.end(), valid))
        return nullptr;
    return &list.Edit();
}

// Validates every condition of an entry's list.
template <typename Cond>
void ValidateConds(cSharedVector<Cond>& conds)
{
    if (cCheckedVector<Cond>* list = ListToValidate(conds, [](const Cond& cond) { return cond.IsValid(); }))
        for (Cond& cond : *list)
            cond.Validate();
}

// The three lists of one palette. A null list counts as not known.
struct PaletteLists {
    cCheckedVector<cEdBlock>* pBlocks = nullptr;
    cCheckedVector<cEdChara>* pCharas = nullptr;
    cCheckedVector<cEdItem>* pItems = nullptr;
};

// The palettes that ApplyInherit copies from and that Validate checks indices against: the
// common palette (INHERIT_COMMON) and the stage palette (INHERIT_STAGE). The program installs
// the lists of its palette objects; a palette or stage installs its own while it loads, saves or
// validates itself (cScopedPaletteLists). Not owned. While a list is not known, inheritance from
// it copies nothing and indices into it are left as they are. Used by one thread at a time (the
// main thread, or the stage-loading thread while the main thread waits).
void SetPaletteLists(int source, const PaletteLists& lists);
// The installed lists of a source; all null for sources other than 1 and 2.
PaletteLists GetPaletteLists(int source);

// The list of one kind of a source, or null.
cCheckedVector<cEdBlock>* SourceList(int source, const cEdBlock*);
cCheckedVector<cEdChara>* SourceList(int source, const cEdChara*);
cCheckedVector<cEdItem>* SourceList(int source, const cEdItem*);

// The sizes of the six installed lists, for the palette checks of commands; 0 when any of them
// is not known (the checks are then skipped).
int GetPaletteSizes(PaletteSizes& sizes);

// Installs the lists of one source for its lifetime and puts the previous ones back after.
class cScopedPaletteLists {
public:
    cScopedPaletteLists(int source, const PaletteLists& lists);
    ~cScopedPaletteLists();
    cScopedPaletteLists(const cScopedPaletteLists&) = delete;
    cScopedPaletteLists& operator=(const cScopedPaletteLists&) = delete;

private:
    int m_nSource;
    PaletteLists m_Previous;
};

// Sets every element of a flag (or switch) vector to value.
void FillFlags(cCheckedVector<uint8_t>& flags, uint8_t value);

// The flag vector a new source gives: the default flags cut or lengthened with 0 to the kind's
// group count.
InheritFlags FlagsForGroups(const InheritFlags& defaults, int groups);

// Trace of a default flag vector whose length is not the entry's (error-capture log).
void ReportDefaultFlagLength();

// The index test of the entry Validates: the source names a known list that the index (a
// sign-extended 16-bit value compared as unsigned) falls outside.
template <typename T>
bool IsSourceIndexOutside(int source, int16_t index, const T* kind)
{
    if (source != INHERIT_COMMON && source != INHERIT_STAGE)
        return false;
    const auto* list = SourceList(source, kind);
    return list && IsOutside(index, static_cast<uint32_t>(list->size()));
}

// Inserts a copy of record before position index; an index at or past the end appends.
template <typename T>
void InsertRecordAt(cCheckedVector<T>& list, int index, const T& record)
{
    list.Insert(static_cast<unsigned>(index), record);
}

// Removes count records from index on, one at a time. Gives 0 as soon as index is no longer
// inside the list (what was removed stays removed), else 1.
template <typename T>
int EraseRecords(cCheckedVector<T>& list, int index, int count)
{
    for (int i = 0; i < count; ++i)
        if (index < 0 || !list.Erase(static_cast<unsigned>(index)))
            return 0;
    return 1;
}

// The entry's inheritance, shared by the three kinds: the source entry when one applies.
// Index 0 and unknown sources inherit nothing; an index outside a known list turns the source off.
template <typename T>
const T* InheritSourceEntry(T& entry)
{
    if (entry.m_sInheritIndex == 0)
        return nullptr;
    if (entry.m_cInheritSource != INHERIT_COMMON && entry.m_cInheritSource != INHERIT_STAGE)
        return nullptr;
    cCheckedVector<T>* list = SourceList(entry.m_cInheritSource, &entry);
    if (!list)
        return nullptr;
    if (IsOutside(entry.m_sInheritIndex, static_cast<uint32_t>(list->size()))) {
        entry.m_cInheritSource = INHERIT_NONE;
        return nullptr;
    }
    return &list->At(entry.m_sInheritIndex);
}

// One member of an inherit group of an entry kind T: the group it belongs to, how it is copied
// from the source entry and, for a list stored after the record body, how the lists of two
// entries compare (null for a registered member: the registry compares those).
template <typename T>
struct InheritMember {
    int m_nGroup;
    void (*m_pfnCopy)(T& entry, const T& source);
    int (*m_pfnListEquals)(T& a, T& b);
};

template <auto Member>
struct MemberOf;
template <typename C, typename M, M C::*Member>
struct MemberOf<Member> {
    using Class = C;
};

template <auto Member>
void CopyMember(typename MemberOf<Member>::Class& entry, const typename MemberOf<Member>::Class& source)
{
    entry.*Member = source.*Member;
}

template <auto Member>
int MemberListEquals(typename MemberOf<Member>::Class& a, typename MemberOf<Member>::Class& b)
{
    return RecordListEquals(a.*Member, b.*Member);
}

// A registered member of inherit group g.
template <auto Member>
constexpr InheritMember<typename MemberOf<Member>::Class> Inherited(int group)
{
    return {group, &CopyMember<Member>, nullptr};
}

// A list of records stored after the body, in inherit group g: copied whole, compared element
// by element.
template <auto Member>
constexpr InheritMember<typename MemberOf<Member>::Class> InheritedList(int group)
{
    return {group, &CopyMember<Member>, &MemberListEquals<Member>};
}

// True when the table names every group 0..groups-1 and no other, in ascending order.
template <typename T, size_t N>
constexpr bool CoversGroups(const InheritMember<T> (&table)[N], int groups)
{
    int next = 0;
    for (const InheritMember<T>& member : table) {
        if (member.m_nGroup == next)
            ++next;
        else if (member.m_nGroup != next - 1)
            return false;
    }
    return next == groups;
}

// Copies every flagged group from the source entry: each member of the table whose group has a
// nonzero flag. A flag vector shorter than the table copies only the groups it has flags for.
template <typename T, size_t N>
void ApplyInheritGroups(T& entry, const InheritMember<T> (&table)[N])
{
    const T* source = InheritSourceEntry(entry);
    // An entry that names itself (only a damaged file does) has nothing to take.
    if (!source || source == &entry)
        return;
    for (const InheritMember<T>& member : table) {
        const size_t group = static_cast<size_t>(member.m_nGroup);
        if (group < entry.m_bbInherit.size() && entry.m_bbInherit.View()[group])
            member.m_pfnCopy(entry, *source);
    }
}

// True when ApplyInherit would copy a group into the entry: a source entry applies and one of its
// flags is set (every group has a member in the kind's table). Turns a source index outside its
// known list off, as ApplyInherit does.
template <typename T>
bool InheritsAnyGroup(T& entry)
{
    const T* source = InheritSourceEntry(entry);
    if (!source || source == &entry)
        return false;
    for (uint8_t flag : entry.m_bbInherit.View())
        if (flag)
            return true;
    return false;
}

// Equality of two entries of a kind: equal when neither holds an object (graphic 0); otherwise
// when the registered members, the flag vectors and every list of the table are equal. The cell
// position takes no part.
template <typename T, size_t N>
int EntryEquals(T& a, T& b, const InheritMember<T> (&table)[N])
{
    if (a.m_sGraphic == 0 && b.m_sGraphic == 0)
        return 1;
    if (!Equals(static_cast<cSerialRecord&>(a), static_cast<cSerialRecord&>(b)) || !(a.m_bbInherit == b.m_bbInherit))
        return 0;
    for (const InheritMember<T>& member : table)
        if (member.m_pfnListEquals && !member.m_pfnListEquals(a, b))
            return 0;
    return 1;
}

// The inherit-source check of the entry Validates: a source index outside its known list turns
// inheritance off (source and index 0).
template <typename T>
void ValidateInheritSource(T& entry)
{
    if (IsSourceIndexOutside(entry.m_cInheritSource, entry.m_sInheritIndex, &entry)) {
        entry.m_cInheritSource = INHERIT_NONE;
        entry.m_sInheritIndex = 0;
    }
}

// SetInheritSource of the three kinds: a source index outside its known list switches
// inheritance off with every flag 0; otherwise the source is stored with the default flags.
// ApplyInherit runs last.
template <typename T>
void SetEntryInheritSource(T& entry, int groups, int source, int16_t index, const InheritFlags& defInheritCheck)
{
    if (IsSourceIndexOutside(source, index, &entry)) {
        entry.m_cInheritSource = INHERIT_NONE;
        entry.m_sInheritIndex = 0;
        FillFlags(entry.m_bbInherit.Edit(), 0);
    } else {
        entry.m_cInheritSource = static_cast<uint8_t>(source);
        entry.m_sInheritIndex = index;
        if (entry.m_bbInherit.size() != defInheritCheck.size())
            ReportDefaultFlagLength();
        entry.m_bbInherit = FlagsForGroups(defInheritCheck, groups);
    }
    entry.ApplyInherit();
}

// The cell position of an entry, stored raw after the record body.
int ReadCellPosition(FILE* file, int16_t& x, int16_t& y);
int WriteCellPosition(FILE* file, int16_t x, int16_t y);
// The inherit flags: a count word, then one byte each. Flags beyond the kind's groups name no
// group and are dropped.
int ReadInheritFlags(FILE* file, InheritFlags& flags, int groups);
// The same into an entry's flags; flags all 0 share DefaultInheritFlags.
int ReadInheritFlags(FILE* file, cSharedVector<uint8_t>& flags, int groups);
int WriteInheritFlags(FILE* file, const InheritFlags& flags);
