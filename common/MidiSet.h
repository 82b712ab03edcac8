// The MIDI players of the music front end: one slot per player index, at most one player alive.
#pragma once

#include "base/CheckedVector.h"
#include "common/MidiData.h"

// Owner's thread only (the main thread). Owns its players.
class cMidiSet {
public:
    // Makes the player of a file; tests install fakes, null restores the device player
    // (the silent cMidiData where there is no Windows MIDI).
    using PlayerFactory = cMidiData* (*)(const char* path);
    static void SetPlayerFactory(PlayerFactory factory);

    cMidiSet() = default;
    ~cMidiSet();
    cMidiSet(const cMidiSet&) = delete;
    cMidiSet& operator=(const cMidiSet&) = delete;

    // Sizes the slot vector (new slots empty); players of dropped slots are deleted.
    void Resize(int count);
    // Deletes every player and empties the slot vector.
    void DeleteAll();
    // Stops every player: mode 0 stops and rewinds, 1 pauses.
    void StopAll(int mode);
    // Pauses and deletes every player, then plays path (extension exactly "mid") in slot index.
    // False when the extension is not "mid" or the file gives no image.
    bool Play(int index, const char* path, int loop);

    cCheckedVector<cMidiData*> m_lpMidi;
};
