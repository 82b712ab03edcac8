// Animation records: the steps of an animation, the animation (database Anime) and the basic
// animation set of a character's four states (database AnimeSet).
#pragma once

#include "base/CheckedVector.h"
#include "base/InlineVector.h"
#include "records/SerialRecord.h"

#include <cstdint>
#include <string>

// One step of an animation: which frame of the graphic is shown and for how long.
class cEdAnimePattern final : public cSerialRecord {
public:
    static constexpr bool kReadsEveryMember = true;

    cEdAnimePattern();
    explicit cEdAnimePattern(cUnreadRecord unread) : cSerialRecord(unread) {}
    void RegisterFields(uint32_t version) override;
    void SetDefaults();

    int32_t m_nFrame = 0;       // frame number in the graphic
    int32_t m_nTime = 0;        // display time in 1/10 s
    int32_t m_bRunCommand = 0;  // run the character's command at this step
};

// A named sequence of steps, with the sample graphic the editor shows while editing it.
class cEdAnime final : public cSerialRecord {
public:
    using cSerialRecord::Load;
    using cSerialRecord::Save;
    static constexpr bool kReadsEveryMember = true;

    cEdAnime();
    explicit cEdAnime(cUnreadRecord unread) : cSerialRecord(unread) {}
    void RegisterFields(uint32_t version) override;
    int Load(FILE* file) override;
    // What Load reads after the registered members.
    int LoadAfterFields(FILE* file);
    int Save(FILE* file) override;
    // No name, one default step, sample kind 1 (character).
    void SetDefaults();

    std::string m_strName;
    // Most animations have one step: it lives in the animation itself.
    cInlineVector<cEdAnimePattern, 1> m_vPatterns;
    int16_t m_sSampleNo = 0;
    uint8_t m_cSampleKind = 0;   // a graphic kind: block, character, item, shot, own bitmap
    int16_t m_sSampleFrame = 0;
};

// The animation slots of a basic animation set, in stored order.
enum AnimeSetSlot { ANIMESET_STAND, ANIMESET_STAND_MOVE, ANIMESET_FLY, ANIMESET_FLY_MOVE, ANIMESET_SLOTS };

// The four animations of a character's basic states and the frame shifts of its special states.
class cEdAnimeSet final : public cSerialRecord {
public:
    using cSerialRecord::Load;
    using cSerialRecord::Save;
    static constexpr bool kReadsEveryMember = true;

    cEdAnimeSet();
    explicit cEdAnimeSet(cUnreadRecord unread) : cSerialRecord(unread) {}
    void RegisterFields(uint32_t version) override;
    // Old files get exactly four slots, and the two flying slots their names.
    int Load(FILE* file) override;
    // What Load reads after the registered members.
    int LoadAfterFields(FILE* file);
    int Save(FILE* file) override;
    void SetDefaults() { SetDefaultSlots(); }
    // Shifts 4, 8 and 0 and four default animations named after their slots.
    void SetDefaultSlots();

    std::string m_strName;
    int32_t m_nInvincibleShift = 0;  // frame shift while invincible
    int32_t m_nBlockShift = 0;       // frame shift while acting as a block
    int32_t m_nFlyShift = 0;         // frame shift while flying
    cCheckedVector<cEdAnime> m_vAnimes;
};

int Equals(cEdAnime& a, cEdAnime& b);
int Equals(cEdAnimeSet& a, cEdAnimeSet& b);
