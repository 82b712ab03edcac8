// cReplay: player 1's input of one run, frame by frame in run-length form, with the run's seed.
#pragma once

#include "base/CheckedVector.h"
#include "records/SerialRecord.h"

#include <cstdint>

// Each channel (directions, buttons) is a list of states and a list of how many frames each
// state was held; a held input costs one count. Both channels cover the same frames. The body
// on disk: the record body (1, the seed, 0), then the four lists, each a u32 count and its
// elements (u16 states, i32 runs). The playback positions are never written.
class cReplay : public cSerialRecord {
public:
    using cSerialRecord::Load;
    using cSerialRecord::Save;

    cReplay();
    void RegisterFields(uint32_t version) override;
    // The body above. A count the file cannot hold, a run below 1, a channel whose states and
    // runs differ in number or channels of different lengths refuse the file: the recording is
    // then cleared and 0 given.
    int Load(FILE* file) override;
    int Save(FILE* file) override;

    // Seed 0, every list empty, playback at the start.
    void Clear();
    // This recording becomes a copy of other's lists and seed; the playback position stays.
    void AssignInput(const cReplay& other);
    void RewindPlayback();

    // Appends one frame: a state equal to its channel's last one lengthens that run.
    void RecordReplayInput(uint16_t dir, uint16_t buttons);
    // The next frame's input; true (nothing written) once the recording is exhausted.
    bool NextInput(uint16_t& dir, uint16_t& buttons);

    cCheckedVector<uint16_t> m_DirStates;
    cCheckedVector<uint16_t> m_ButtonStates;
    cCheckedVector<int32_t> m_DirRuns;
    cCheckedVector<int32_t> m_ButtonRuns;
    int32_t m_nSeed = 0;
    int32_t m_nDirPos = 0;
    int32_t m_nButtonPos = 0;
    int32_t m_nDirCount = 0;
    int32_t m_nButtonCount = 0;
};
