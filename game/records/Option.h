// cOption: the player's options, kept in user_data\Option.dat.
#pragma once

#include "records/SerialRecord.h"

#include <cstdint>
#include <string>

// The four ranking registration modes in the order m_nRankingMode stores them: manual or
// automatic registration, the name typed or fixed.
inline constexpr const char* RankingModeNames[] = {
    "手動登録（登録名入力）",
    "手動登録（登録名固定）",
    "自動登録（登録名入力）",
    "自動登録（登録名固定）",
};
constexpr int kRankingModeCount = 4;

// File form after the version word: 4, the four ints in member order, 1, the name. The same
// members for every data version.
class cOption : public cSerialRecord {
public:
    static constexpr int kSeVolumeLevels = 11;

    // Registered for the current version, then the defaults below.
    cOption();
    void RegisterFields(uint32_t version) override;
    // Brightness 0, music on, volume 7, mode 0, name "aaa".
    void SetDefaults();

    int32_t m_nBrightness = 0;
    int32_t m_bBgm = 1;
    int32_t m_nSeVolume = 7;
    int32_t m_nRankingMode = 0;
    std::string m_strRankingName = "aaa";
};

// Reads user_data\Option.dat into option. A missing file leaves option as it is and is not
// reported; a damaged one (short, extra bytes, a value out of its range) also changes nothing
// and writes a report-log line. 1 when the file was taken.
int LoadOptionFile(cOption& option);
// Saves through a temporary file; 0 (the old file kept, the failure in the report log) on failure.
int SaveOptionFile(cOption& option);
