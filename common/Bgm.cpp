// The background-music front end.
#include "common/Bgm.h"

#include "base/ReportLog.h"
#include "common/Paths.h"
#include "common/SoundFileName.h"

#include <cstring>

namespace {

// Maps numbered slots to Ogg or MIDI paths and plays one kind at a time through m_Vox or
// m_MidiSet. Init must come first, since loading, playing and stopping are skipped while m_bEnable
// is 0. SetFile writes the caller's path tables and records the kind in m_SlotType; Play reads
// both, then notes the slot in m_nCurSlot and the kind per player in m_PlayKind.
template <size_t N>
void CopyPath(char (&out)[N], const char* path)
{
    std::strncpy(out, path, N - 1);
    out[N - 1] = '\0';
}

}  // namespace

bool cBgm::Init(int players, OggPath* oggPaths, MidiPath* midiPaths, int slots)
{
    m_bEnable = 1;
    m_bInitFailed = 0;
    m_MidiSet.DeleteAll();
    if (!m_Vox.Init()) {
        ECLogWrite("m_Vox.Init失敗！");
        m_Vox.Release();
        m_bEnable = 0;
        m_bInitFailed = 1;
        return false;
    }
    // Needs m_bEnable already set, or SetPlayerCount would return without creating players.
    SetPlayerCount(players);
    m_lpOggPath = oggPaths;
    m_lpMidiPath = midiPaths;
    m_SlotType.assign(size_t(slots < 0 ? 0 : slots), kEither);
    return true;
}

bool cBgm::SetPlayerCount(int players)
{
    if (!m_bEnable)
        return true;
    m_MidiSet.Resize(players);
    m_Vox.Create(players);
    m_PlayKind.assign(size_t(players < 0 ? 0 : players), kNothing);
    return true;
}

bool cBgm::SetFile(int slot, const char* path)
{
    if (!m_bEnable)
        return true;
    int32_t& type = m_SlotType.At(slot);
    if (slot < 0 || size_t(slot) >= m_SlotType.size())
        return false;
    OggPath& ogg = m_lpOggPath[slot];
    MidiPath& midi = m_lpMidiPath[slot];
    const char* extension = FindExtension(path);
    if (!extension) {
        ogg[0] = '\0';
        midi[0] = '\0';
        type = kEither;
        return false;
    }
    if (!std::strcmp(extension, "mid") || !std::strcmp(extension, "MID")) {
        char changed[260];
        ChangeExtension(changed, path, "mid");
        CopyPath(midi, changed);
        // The slot's Ogg path keeps its old text; this type is what stops Play from trying it.
        type = kMidiOnly;
        return true;
    }
    if (!std::strcmp(extension, "ogg") || !std::strcmp(extension, "OGG")) {
        CopyPath(ogg, path);
        type = kOggOnly;
        return true;
    }
    // With any other extension both paths are filled, so Play tries the name as Ogg first and as
    // MIDI second, although the result here is false.
    CopyPath(ogg, path);
    CopyPath(midi, path);
    type = kEither;
    return false;
}

bool cBgm::Play(int player, int slot, int loop, int stopMode, int force)
{
    // While disabled this reports success, except after a failed Init.
    if (!m_bEnable)
        return !m_bInitFailed;
    if (slot == m_nCurSlot && !force)
        return true;
    m_nCurSlot = slot;
    int32_t type = m_SlotType.At(slot);
    bool validSlot = slot >= 0 && size_t(slot) < m_SlotType.size();
    if (validSlot && (type == kEither || type == kOggOnly) && m_Vox.Play(player, m_lpOggPath[slot], loop)) {
        m_PlayKind.At(player) = kOgg;
        // The caller's stop mode counts only for kEither slots; an Ogg-only slot stops the MIDI
        // players with 0.
        m_MidiSet.StopAll(type == kEither ? stopMode : 0);
        return true;
    }
    if (validSlot && (type == kEither || type == kMidiOnly) && m_MidiSet.Play(player, m_lpMidiPath[slot], loop)) {
        m_PlayKind.At(player) = kMidi;
        m_Vox.Stop();
        return true;
    }
    return PlayFailed(player);
}

bool cBgm::PlayFailed(int player)
{
    m_PlayKind.At(player) = kNothing;
    // Forgets the slot, so that an unforced retry of the same number is not taken for one already
    // playing.
    m_nCurSlot = -1;
    m_Vox.Stop();
    m_MidiSet.StopAll(0);
    return false;
}

void cBgm::Stop()
{
    if (!m_bEnable)
        return;
    m_MidiSet.StopAll(0);
    m_Vox.Stop();
}

void cBgm::Release()
{
    if (m_bEnable)
        m_Vox.Release();
    m_MidiSet.DeleteAll();
    m_bEnable = 0;
}
