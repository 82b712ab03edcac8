// Effect records: effects cut from a bitmap (database Effect) and the character and screen
// effects given as a kind with five parameters (databases CharaEffect and ScrEffect).
#pragma once

#include "base/CheckedVector.h"
#include "records/EffectKindTables.h"
#include "records/SerialRecord.h"

#include <cstdint>
#include <string>

// One frame of an effect: a cell of the bitmap and its display time.
class cEdEffectFrame final : public cSerialRecord {
public:
    static constexpr bool kReadsEveryMember = true;

    cEdEffectFrame();
    explicit cEdEffectFrame(cUnreadRecord unread) : cSerialRecord(unread) {}
    void RegisterFields(uint32_t version) override;
    void SetDefaults();

    int32_t m_nFrame = 0;  // cell index in the bitmap
    int32_t m_nTime = 0;   // display time in 1/10 s
};

// An animated picture played at a place on the stage.
class cEdEffect final : public cSerialRecord {
public:
    using cSerialRecord::Load;
    using cSerialRecord::Save;

    static constexpr bool kReadsEveryMember = true;

    cEdEffect();
    explicit cEdEffect(cUnreadRecord unread) : cSerialRecord(unread) {}
    void RegisterFields(uint32_t version) override;
    int Load(FILE* file) override;
    // What Load reads after the registered members.
    int LoadAfterFields(FILE* file);
    int Save(FILE* file) override;
    // 32 × 32 cells, no frames.
    void SetDefaults();

    std::string m_strName;
    int32_t m_bNameFromFile = 0;  // the editor keeps the name equal to the file's name
    std::string m_strPath;        // bitmap, relative to the project folder
    int32_t m_nWidth = 0;         // cell size in dots
    int32_t m_nHeight = 0;
    int32_t m_bAllowGiant = 0;    // the effect may be enlarged
    cCheckedVector<cEdEffectFrame> m_vFrames;
};

// What character and screen effects share: a kind of the record's kind table (1-based, 0 = no
// effect) and five parameters whose meaning the kind's specs give.
class cEdKindEffect : public cSerialRecord {
public:
    void RegisterFields(uint32_t version) override;
    // Kind 1, every parameter 0.
    void SetDefaults();

    std::string m_strName;
    int32_t m_nKind = 0;
    int32_t m_nParams[kEffectParamCount] = {};

protected:
    cEdKindEffect() = default;
    explicit cEdKindEffect(cUnreadRecord unread) : cSerialRecord(unread) {}

    // A parameter that files before version 511 stored without meaning, per kind.
    struct ParamUpgrade {
        int nKind;
        int nParam;  // 0-based
    };
    // Sets each listed parameter of the record's kind to its spec default when the file is old.
    template <size_t N>
    void UpgradeParams(const EffectKindTable& table, const ParamUpgrade (&upgrades)[N])
    {
        UpgradeParams(table, upgrades, N);
    }

private:
    void UpgradeParams(const EffectKindTable& table, const ParamUpgrade* upgrades, size_t count);
};

// Transforms how one character is drawn; kinds from CharaEffectKindTable.
class cEdCharaEffect final : public cEdKindEffect {
public:
    using cSerialRecord::Load;
    using cSerialRecord::Save;
    static constexpr bool kReadsEveryMember = true;

    cEdCharaEffect();
    explicit cEdCharaEffect(cUnreadRecord unread) : cEdKindEffect(unread) {}
    int Load(FILE* file) override;
    // What Load reads after the registered members.
    int LoadAfterFields(FILE* file);
};

// Transforms the whole screen; kinds from ScrEffectKindTable.
class cEdScrEffect final : public cEdKindEffect {
public:
    using cSerialRecord::Load;
    using cSerialRecord::Save;
    static constexpr bool kReadsEveryMember = true;

    cEdScrEffect();
    explicit cEdScrEffect(cUnreadRecord unread) : cEdKindEffect(unread) {}
    int Load(FILE* file) override;
    // What Load reads after the registered members.
    int LoadAfterFields(FILE* file);
};

int Equals(cEdEffect& a, cEdEffect& b);
