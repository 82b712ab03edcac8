// Sword records: the positions of a sword and the sword type (database SwordType).
#pragma once

#include "base/CheckedVector.h"
#include "records/SerialRecord.h"

#include <cstdint>
#include <string>

// Attack directions of a sword position, by stored value; ended by an empty string.
extern const char* const SwordDirectionNames[5];

// One position of a sword: where it is drawn relative to its user, from which rectangle of the
// bitmap, and for how long.
class cEdSwordPos final : public cSerialRecord {
public:
    static constexpr bool kReadsEveryMember = true;

    cEdSwordPos();
    explicit cEdSwordPos(cUnreadRecord unread) : cSerialRecord(unread) {}
    void RegisterFields(uint32_t version) override;
    // Everything 0 except the mirrored X shift.
    void SetDefaults();

    int32_t m_nOffsetX = 0;    // horizontal shift from the user, dots
    int32_t m_nOffsetY = 0;    // vertical shift, dots
    int32_t m_bFlipX = 0;      // mirror the X shift when the user faces right
    int32_t m_bFlipY = 0;      // mirror the Y shift when the user faces right
    int32_t m_nDirection = 0;  // attack direction: position in SwordDirectionNames
    int32_t m_nSrcX = 0;       // source rectangle in the bitmap, dots
    int32_t m_nSrcY = 0;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_nTime = 0;       // display time in 1/10 s
};

// A sword type: its two bitmaps (facing left and right) and its positions in showing order.
class cEdSwordType final : public cSerialRecord {
public:
    using cSerialRecord::Load;
    using cSerialRecord::Save;

    static constexpr bool kReadsEveryMember = true;

    cEdSwordType();
    explicit cEdSwordType(cUnreadRecord unread) : cSerialRecord(unread) {}
    void RegisterFields(uint32_t version) override;
    int Load(FILE* file) override;
    // What Load reads after the registered members.
    int LoadAfterFields(FILE* file);
    int Save(FILE* file) override;
    // No name or bitmaps, one position with display time 1.
    void SetDefaults();

    std::string m_strName;
    int32_t m_bNameFromFile = 0;  // the editor keeps the name equal to the file's name
    std::string m_strBmpLeft;     // relative to the project folder
    std::string m_strBmpRight;
    cCheckedVector<cEdSwordPos> m_vPositions;
};

int Equals(cEdSwordType& a, cEdSwordType& b);
