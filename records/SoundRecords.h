// Records of sounds used by a project: sound effects (database Sound, wave files under wave\)
// and music (database Bgm, MIDI or Ogg files under bgm\). Paths are relative to the project folder.
#pragma once

#include "records/SerialRecord.h"

#include <cstdint>
#include <string>

// A sound effect. The flag is declared last but stored first, so the body matches a picture's.
class cEdSound final : public cSerialRecord {
public:
    using cSerialRecord::Load;
    using cSerialRecord::Save;
    static constexpr bool kReadsEveryMember = true;

    cEdSound();
    explicit cEdSound(cUnreadRecord unread) : cSerialRecord(unread) {}
    void RegisterFields(uint32_t version) override;
    int Load(FILE* file) override;
    // What Load reads after the registered members.
    int LoadAfterFields(FILE* file);
    void SetDefaults() { Clear(); }

    std::string m_strName;
    std::string m_strPath;
    int32_t m_bNameFromFile = 0;  // the editor keeps the name equal to the file's name
};

// A piece of background music.
class cEdBgm final : public cSerialRecord {
public:
    using cSerialRecord::Load;
    using cSerialRecord::Save;
    static constexpr bool kReadsEveryMember = true;

    cEdBgm();
    explicit cEdBgm(cUnreadRecord unread) : cSerialRecord(unread) {}
    void RegisterFields(uint32_t version) override;
    int Load(FILE* file) override;
    // What Load reads after the registered members.
    int LoadAfterFields(FILE* file);
    void SetDefaults() { Clear(); }

    std::string m_strName;
    int32_t m_bNameFromFile = 0;
    std::string m_strPath;
};
