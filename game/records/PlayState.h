// The play state of a run and the summaries of the story save slots.
#pragma once

// The progress of the running game (score, lives, stages, common variables, worlds). Its
// contents, reset, files and copies are added by the unit that keeps the play state; here it is
// the type of the three play-state globals.
class cPlayState {
public:
    // The common variables: 256 entries (index 0..255), in the play state and in every reset.
    static constexpr int kCommonVarCount = 256;
};

// The summary of one story save slot.
class cSaveSlotInfo {
public:
    int m_bExists = 0;  // 0: the slot is empty
};
