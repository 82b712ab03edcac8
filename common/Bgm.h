// The background-music front end: numbered music slots played as Ogg Vorbis (through Vox.dll) or
// as Standard MIDI Files, only one kind sounding at a time.
#pragma once

#include "base/CheckedVector.h"
#include "common/MidiSet.h"
#include "common/Vox.h"

#include <cstdint>

// The caller's path tables: one buffer per slot, Ogg paths of 260 and MIDI paths of 264 bytes.
// They must outlive the front end; SetFile writes into them. Main thread only.
class cBgm {
public:
    using OggPath = char[260];
    using MidiPath = char[264];

    enum SlotType : int32_t { kEither = 0, kOggOnly = 1, kMidiOnly = 2 };
    enum PlayKind : int32_t { kNothing = 0, kOgg = 1, kMidi = 2 };

    cBgm() = default;
    cBgm(const cBgm&) = delete;
    cBgm& operator=(const cBgm&) = delete;

    // Enables the front end and loads the player library. On failure ("m_Vox.Init失敗！") the
    // front end stays disabled and every later call plays nothing.
    bool Init(int players, OggPath* oggPaths, MidiPath* midiPaths, int slots);
    bool SetPlayerCount(int players);
    // True for the extensions mid/MID (MIDI only) and ogg/OGG (Ogg only).
    bool SetFile(int slot, const char* path);
    // stopMode: 0 stop and rewind the MIDI players, 1 pause them. Unforced replay of the
    // current slot changes nothing.
    bool Play(int player, int slot, int loop, int stopMode, int force);
    void Stop();
    void Release();

    int CurrentSlot() const { return m_nCurSlot; }
    int Enabled() const { return m_bEnable; }

    int32_t m_bEnable = 0;
    cVox m_Vox;
    OggPath* m_lpOggPath = nullptr;
    cMidiSet m_MidiSet;
    MidiPath* m_lpMidiPath = nullptr;
    int32_t m_nCurSlot = -1;
    cCheckedVector<int32_t> m_SlotType;
    cCheckedVector<int32_t> m_PlayKind;

private:
    bool PlayFailed(int player);
    int32_t m_bInitFailed = 0;
};
