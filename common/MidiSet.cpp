// The MIDI players of the music front end.
#include "common/MidiSet.h"

#include "common/SoundFileName.h"

#include <cstring>

#ifdef _WIN32
#include "common/Midi.h"
#endif

namespace {

cMidiData* MakeDevicePlayer(const char* path)
{
#ifdef _WIN32
    return new cMidi(path);
#else
    return new cMidiData(path);
#endif
}

cMidiSet::PlayerFactory g_factory = nullptr;

}  // namespace

void cMidiSet::SetPlayerFactory(PlayerFactory factory) { g_factory = factory; }

cMidiSet::~cMidiSet() { DeleteAll(); }

void cMidiSet::Resize(int count)
{
    // A negative count acts as 0. The slots hold raw pointers, so the players past the new end are
    // deleted before resize drops them.
    for (size_t i = size_t(count < 0 ? 0 : count); i < m_lpMidi.size(); ++i)
        delete m_lpMidi[i];
    m_lpMidi.resize(size_t(count < 0 ? 0 : count), nullptr);
}

void cMidiSet::DeleteAll()
{
    for (cMidiData*& player : m_lpMidi) {
        delete player;
        player = nullptr;
    }
    m_lpMidi.clear();
}

void cMidiSet::StopAll(int mode)
{
    for (cMidiData* player : m_lpMidi)
        if (player)
            player->Stop(mode);
}

bool cMidiSet::Play(int index, const char* path, int loop)
{
    // Pausing and deleting come before the path is looked at, so a refused file also ends the
    // music that was playing.
    StopAll(1);
    for (cMidiData*& player : m_lpMidi) {
        delete player;
        player = nullptr;
    }
    const char* extension = FindExtension(path);
    if (!extension || std::strcmp(extension, "mid") != 0)
        return false;
    // The player enters its slot before its image is checked, so one without an image stays owned
    // here until a later Play or DeleteAll deletes it.
    cMidiData*& slot = m_lpMidi.At(index);
    slot = g_factory ? g_factory(path) : MakeDevicePlayer(path);
    if (!slot->HasImage())
        return false;
    slot->Play(loop);
    return true;
}
