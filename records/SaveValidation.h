// Validation during a save: each record is validated once before its bytes are written.
#pragma once

#include "records/DataFile.h"
#include "records/SerialRecord.h"

#include <algorithm>
#include <cstdint>

class cEdCond;
class cEdFlow;
class cEdCommand;

// A record's Save opens a cValidatedByHolder, validates the record and everything its Validate
// covers unless the scope is nested (a holder validated it), then writes what it holds inside
// the scope: the flows, commands and layer records written there skip their own Validate, which
// would change nothing. Records whose Validate the holder's does not cover (shots) validate
// themselves as before. The stage opens one around the layer cells that it validated beforehand.
// Per thread; scopes nest. Opening one looks up the thread's depth once, which matters where
// thread-local storage is a call per access.
class cValidatedByHolder {
public:
    cValidatedByHolder();
    ~cValidatedByHolder();
    cValidatedByHolder(const cValidatedByHolder&) = delete;
    cValidatedByHolder& operator=(const cValidatedByHolder&) = delete;

    // Opened inside another scope of this thread: the record was validated by its holder.
    bool Nested() const { return m_bNested; }

private:
    int* m_pDepth;  // this thread's
    bool m_bNested;
};

// True inside a cValidatedByHolder on this thread.
bool IsValidatedByHolder();

// Whether Save inside a cValidatedByHolder leaves the record and all it holds as they are: what
// such a save still changes is a string cut at its first NUL and a shot that validates itself.
bool SavesUnchanged(const cEdCond& cond);
bool SavesUnchanged(const cEdFlow& flow);
bool SavesUnchanged(const cEdCommand& command);

// A shared list of a layer record, in the form of WriteRecordVector. A list that other records
// share (an undo snapshot, a placed copy) is written as it stands, and stays shared, when it is
// written inside a cValidatedByHolder and saving changes none of its elements; otherwise it is
// unshared and its own elements are saved, as any record list.
template <typename T>
int WriteLayerList(cSharedVector<T>& records, FILE* file)
{
    const auto& items = records.View();
    const bool asItStands = records.IsShared() && IsValidatedByHolder() &&
                            std::all_of(items.begin(), items.end(), [](const T& record) { return SavesUnchanged(record); });
    if (!asItStands)
        return WriteRecordVector(records, file);
    if (!WriteU32(file, static_cast<uint32_t>(items.size())))
        return 0;
    // Save changes nothing of these elements (checked above), so the shared ones are written.
    for (const T& record : items)
        if (!const_cast<T&>(record).Save(file))
            return 0;
    return 1;
}
