// Records of bitmaps used by a project: a character's own bitmap (database Bmp_CharaExc) and
// pictures (database Picture). Paths are relative to the project folder, under bmp\.
#pragma once

#include "records/SerialRecord.h"

#include <cstdint>
#include <string>

// A character's own bitmap, possibly that of a giant character.
class cEdBmpCharaExc final : public cSerialRecord {
public:
    using cSerialRecord::Load;
    using cSerialRecord::Save;
    static constexpr bool kReadsEveryMember = true;

    cEdBmpCharaExc();
    explicit cEdBmpCharaExc(cUnreadRecord unread) : cSerialRecord(unread) {}
    void RegisterFields(uint32_t version) override;
    int Load(FILE* file) override;
    // What Load reads after the registered members.
    int LoadAfterFields(FILE* file);
    // Not giant, giant size 2.
    void SetDefaults();

    std::string m_strName;
    int32_t m_bNameFromFile = 0;  // the editor keeps the name equal to the file's name
    std::string m_strPath;
    int32_t m_bGiant = 0;         // the bitmap is that of a giant character
    int32_t m_nGiantScale = 0;    // giant size n, 2..10: n × n cells
};

// A picture shown by the picture command.
class cEdPicture final : public cSerialRecord {
public:
    using cSerialRecord::Load;
    using cSerialRecord::Save;
    static constexpr bool kReadsEveryMember = true;

    cEdPicture();
    explicit cEdPicture(cUnreadRecord unread) : cSerialRecord(unread) {}
    void RegisterFields(uint32_t version) override;
    int Load(FILE* file) override;
    // What Load reads after the registered members.
    int LoadAfterFields(FILE* file);
    void SetDefaults() { Clear(); }

    std::string m_strName;
    int32_t m_bNameFromFile = 0;
    std::string m_strPath;
};
