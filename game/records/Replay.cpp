// Recording and playing back a run's input, and its body in replay files.
#include "game/records/Replay.h"

#include "records/DataFile.h"

namespace {

// Runs and states grow together, one run per state: the states 0, 0, 4 become the states {0, 4}
// with the runs {2, 1}.
void Record(cCheckedVector<uint16_t>& states, cCheckedVector<int32_t>& runs, uint16_t state)
{
    if (!states.empty() && states.back() == state && !runs.empty()) {
        ++runs.back();
        return;
    }
    states.push_back(state);
    runs.push_back(1);
}

// The sign is tested first, because a negative position cast to size_t would turn into a huge
// index.
bool Exhausted(const cCheckedVector<uint16_t>& states, int32_t pos)
{
    return pos < 0 || static_cast<std::size_t>(pos) >= states.size();
}

// One channel's state at pos, moving on to the next state once its run is played.
uint16_t Next(const cCheckedVector<uint16_t>& states, const cCheckedVector<int32_t>& runs, int32_t& pos,
              int32_t& count)
{
    const uint16_t state = states.At(pos);
    // count holds the frames already played of the current run. With a run of 3 it goes to 1, then
    // 2, and the third call reaches 3, sets it back to 0 and moves pos on, so the state is given
    // exactly three times.
    if (++count >= runs.At(pos)) {
        count = 0;
        ++pos;
    }
    return state;
}

template <typename T>
int ReadList(FILE* file, cCheckedVector<T>& list)
{
    uint32_t count = 0;
    // The count is checked against the element size before the list is sized by it, so a damaged
    // count cannot ask for a huge allocation.
    if (!ReadCount(file, count, sizeof(T)))
        return 0;
    list.assign(count, T());
    return count == 0 || ReadBytes(file, list.data(), count * sizeof(T));
}

template <typename T>
int WriteList(FILE* file, const cCheckedVector<T>& list)
{
    if (!WriteU32(file, static_cast<uint32_t>(list.size())))
        return 0;
    return list.empty() || WriteBytes(file, list.data(), list.size() * sizeof(T));
}

// Every run at least one frame; the total number of frames, or -1 when a run is not.
int64_t Frames(const cCheckedVector<int32_t>& runs)
{
    // Summed in 64 bits, since a few large 32-bit runs would already overflow an int32_t.
    int64_t total = 0;
    for (int32_t run : runs) {
        if (run < 1)
            return -1;
        total += run;
    }
    return total;
}

bool Sound(const cReplay& replay)
{
    // Next reads a state and its run with the same position, so the two lists of a channel must be
    // equally long.
    if (replay.m_DirStates.size() != replay.m_DirRuns.size() ||
        replay.m_ButtonStates.size() != replay.m_ButtonRuns.size())
        return false;
    const int64_t dirFrames = Frames(replay.m_DirRuns);
    // The test for a negative total is needed: two channels that both hold a bad run would give -1
    // each and compare equal.
    return dirFrames >= 0 && dirFrames == Frames(replay.m_ButtonRuns);
}

} // namespace

cReplay::cReplay() { RegisterFields(g_nDataVersion); }

void cReplay::RegisterFields(uint32_t)
{
    ClearFields();
    RegisterInt32(&m_nSeed);
}

int cReplay::Load(FILE* file)
{
    // The order must match Save: both state lists come before both run lists. A failed read ends
    // the chain, and Sound only sees complete lists.
    const bool read = cSerialRecord::Load(file) && ReadList(file, m_DirStates) && ReadList(file, m_ButtonStates) &&
                      ReadList(file, m_DirRuns) && ReadList(file, m_ButtonRuns);
    if (read && Sound(*this))
        return 1;
    Clear();
    return 0;
}

int cReplay::Save(FILE* file)
{
    return cSerialRecord::Save(file) && WriteList(file, m_DirStates) && WriteList(file, m_ButtonStates) &&
           WriteList(file, m_DirRuns) && WriteList(file, m_ButtonRuns);
}

void cReplay::Clear()
{
    cSerialRecord::Clear();
    m_DirStates.clear();
    m_ButtonStates.clear();
    m_DirRuns.clear();
    m_ButtonRuns.clear();
    RewindPlayback();
}

// To play the copy from its first frame, call RewindPlayback as well.
void cReplay::AssignInput(const cReplay& other)
{
    m_DirStates = other.m_DirStates;
    m_ButtonStates = other.m_ButtonStates;
    m_DirRuns = other.m_DirRuns;
    m_ButtonRuns = other.m_ButtonRuns;
    m_nSeed = other.m_nSeed;
}

void cReplay::RewindPlayback()
{
    m_nDirPos = 0;
    m_nButtonPos = 0;
    m_nDirCount = 0;
    m_nButtonCount = 0;
}

void cReplay::RecordReplayInput(uint16_t dir, uint16_t buttons)
{
    Record(m_DirStates, m_DirRuns, dir);
    Record(m_ButtonStates, m_ButtonRuns, buttons);
}

bool cReplay::NextInput(uint16_t& dir, uint16_t& buttons)
{
    // Both channels are tested before either one is advanced, so they stay on the same frame and
    // the outputs are left alone at the end.
    if (Exhausted(m_DirStates, m_nDirPos) || Exhausted(m_ButtonStates, m_nButtonPos))
        return true;
    dir = Next(m_DirStates, m_DirRuns, m_nDirPos, m_nDirCount);
    buttons = Next(m_ButtonStates, m_ButtonRuns, m_nButtonPos, m_nButtonCount);
    return false;
}
