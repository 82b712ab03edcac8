// cEdCommand: one step of behaviour: its kind, common members, parameter vector and optional
// movement and shot sub-records; item commands also hold the flows they add or change.
#pragma once

#include "records/EdMove.h"
#include "records/EdShot.h"
#include "records/SerialRecord.h"

#include <boost/smart_ptr/shared_ptr.hpp>

#include <cstdint>
#include <functional>
#include <string>

class cEdFlow;
class cDatabaseSizes;
struct PaletteSizes;

// Where a command names a palette entry: the item a shot or sword gives on a hit, the entry a
// summon places, the item a get-item command gives.
enum PaletteRefRole { PALETTE_REF_SHOT_ITEM, PALETTE_REF_SUMMON, PALETTE_REF_GET_ITEM };

// One reference of a command into a palette list: its role, the list's kind (EntryKind: 0 block,
// 1 character, 2 item), its scope (0 common palette, 1 stage palette) and the entry index.
struct CommandPaletteRef {
    int role;
    int kind;
    int scope;
    int32_t index;
};

// Character commands (family 0) have the kinds of CommandKind; item commands (other families)
// have kind 1 (flow change) and kinds 2..21, which are character kinds 17..36.
// Copies are deep: a copied command shares no sub-record with its source.
class cEdCommand : public cSerialRecord {
public:
    using cSerialRecord::Load;
    using cSerialRecord::Save;

    static constexpr bool kReadsEveryMember = true;

    cEdCommand();
    explicit cEdCommand(cUnreadRecord unread) : cSerialRecord(unread) {}
    cEdCommand(const cEdCommand& source);
    cEdCommand(cEdCommand&& source) noexcept;
    cEdCommand& operator=(const cEdCommand& source);
    cEdCommand& operator=(cEdCommand&& source) noexcept;
    ~cEdCommand() override;

    void RegisterFields(uint32_t version) override;
    // Body, sub-records, flows and parameters; then the upgrade chain, the dropping of test-play
    // flows when the game asks for it (RecordForm.h) and ValidateFields (the flows validate
    // themselves as they are read).
    int Load(FILE* file) override;
    // What Load reads and does after the registered members.
    int LoadAfterFields(FILE* file);
    // Validate (skipped inside a cValidatedByHolder, SaveValidation.h), then the same form.
    int Save(FILE* file) override;
    // Cleared, no sub-records, m_bSkipOffscreen 1; the vectors are left alone.
    void SetDefaults();

    // Sizes the parameter vector to the kind and replaces database references outside their
    // database (left alone while `sizes` is null); then validates the item flows.
    void Validate(const cDatabaseSizes* sizes);
    // Validate without the item flows: the command's own members, parameters and sub-records.
    void ValidateFields(const cDatabaseSizes* sizes);
    // Validate against the database sizes the program installed (ReferenceSizes.h).
    void Validate();
    // Replaces palette references outside the given palette sizes, those of the item flows'
    // commands included.
    void ValidatePaletteRefs(const PaletteSizes& palettes);
    // Whether Validate(sizes) and ValidatePaletteRefs(palettes) would change nothing, found
    // without changing anything (false also in a few cases where they would only set a value to
    // the value it has).
    bool IsValid(const cDatabaseSizes* sizes) const;
    bool PaletteRefsValid(const PaletteSizes& palettes) const;
    // The command's own palette reference, the one place that says which fields name an entry;
    // false when it holds none.
    bool OwnPaletteRef(CommandPaletteRef& ref) const;
    // Calls visit for the command's own reference, then for those of its item flows' commands.
    void VisitPaletteRefs(const std::function<void(const CommandPaletteRef&)>& visit) const;

    // A new default sub-record, replacing any previous one.
    cEdMove& NewMove();
    cEdShot& NewShot();
    cEdMove* GetMove() const { return m_spMove.get(); }
    cEdShot* GetShot() const { return m_spShot.get(); }

    // The character kind this command is or stands for (item kind k ≥ 2 → k + 15); 0 for the
    // item flow change.
    int CharaKind() const;
    // Parameter count of the kind (0 for a kind outside its table).
    int ParamCount() const;

    // The plain members lie together, in file order, so that they fill one block with little
    // padding (a stage holds commands by the million).
    cCheckedVector<int32_t> m_vParams;     // length by kind
    std::string m_strText;                 // message text (19) or code line (36)
    boost::shared_ptr<cEdMove> m_spMove;   // kinds 2–8 and 20
    boost::shared_ptr<cEdShot> m_spShot;   // kinds 11–15
    uint8_t m_cFamily = 0;                 // 0 character command, other item command
    uint8_t m_cKind = 0;                   // CommandKind or item kind
    int16_t m_sTime = 0;                   // 1/10 s
    int16_t m_sTimePerClone = 0;
    uint8_t m_bParallel = 0;
    int16_t m_sSound = 0;                  // Sound database index, 0 none
    uint8_t m_bSkipOffscreen = 0;
    int16_t m_sAnime = 0;                  // Anime database index, 0 none
    cCheckedVector<cEdFlow> m_vFlows;      // item kind 1

private:
    void Upgrade(uint32_t fileVersion);
    void ValidateDatabaseRefs(const cDatabaseSizes& sizes);
    bool DatabaseRefsValid(const cDatabaseSizes& sizes) const;
    // What a reference of that role becomes when its entry does not exist.
    void ReplacePaletteRef(int role);
    // Reads and writes of parameters during the upgrade: a parameter beyond the end of a short
    // vector reads as the 0 that Validate would append, and writing one lengthens the vector.
    int32_t ParamOrZero(unsigned index) const;
    void SetParam(unsigned index, int32_t value);
    void ResizeParams(unsigned count);
    void InsertParam(unsigned index, int32_t value);
};

bool Equals(cEdCommand& a, cEdCommand& b);
inline bool NotEquals(cEdCommand& a, cEdCommand& b) { return !Equals(a, b); }
