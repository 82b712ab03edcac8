// Element records of the System data: menu lines, status-window items, ranking rules of the
// play modes and the settings of the game's System.ini.
#pragma once

#include "records/SerialRecord.h"

#include <cstdint>
#include <string>

// One line of a menu; a new line is offered, with an empty text.
class cEdSysMenuItem : public cSerialRecord {
public:
    cEdSysMenuItem();
    void RegisterFields(uint32_t version) override;
    void SetDefaults();

    int32_t m_bEnabled = 0;
    std::string m_strText;
};

// One item of the status window. The bar threshold is a plain value (unit 0) or a percentage
// of the maximum (unit 1).
class cEdSysStatusItem : public cSerialRecord {
public:
    using cSerialRecord::Load;
    using cSerialRecord::Save;

    cEdSysStatusItem();
    void RegisterFields(uint32_t version) override;
    // Files before version 204 always showed the number with the bar.
    int Load(FILE* file) override;
    void SetDefaults() { Clear(); }

    int32_t m_bShow = 0;
    int32_t m_bSymbol = 0;
    std::string m_strCaption;
    int32_t m_bShowNumber = 0;
    int32_t m_nDigits = 0;
    int32_t m_nBarThreshold = 0;
    int32_t m_nBarUnit = 0;
};

// The ranking rule of one play mode: whether it keeps a ranking and which columns it shows
// (0 score, 1 time left, 2 clear time, 3 HP left, 4 SP left).
class cEdSysModeRule : public cSerialRecord {
public:
    using cSerialRecord::Load;
    using cSerialRecord::Save;

    static constexpr int kColumnCount = 5;

    cEdSysModeRule();
    void RegisterFields(uint32_t version) override;
    // The body, then the column switches as a byte vector.
    int Load(FILE* file) override;
    int Save(FILE* file) override;
    void SetDefaults();

    int32_t m_bRanking = 0;
    cCheckedVector<uint8_t> m_bbColumns;
};

// One key of System.ini with the default the game uses when the key is missing.
class cEdSysIniItem : public cSerialRecord {
public:
    enum Kind : int32_t { kNumber = 0, kText = 1 };

    cEdSysIniItem();
    void RegisterFields(uint32_t version) override;
    void SetDefaults() { Clear(); }

    // A number setting; the text default is left as it is.
    void SetNumber(const char* key, int32_t value);
    void SetText(const char* key, const char* text);

    int32_t m_nKind = 0;
    std::string m_strKey;
    int32_t m_nValue = 0;
    std::string m_strValue;
};
