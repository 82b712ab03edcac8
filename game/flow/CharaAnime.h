// Character animation: the basic animation of an animation set, the queue of one-shot animations
// that flows and the anime command request, and which of them a character shows.
#pragma once

#include "common/AnimeSeq.h"

#include <list>

class cEdAnimeSet;

// A one-shot animation of a character, requested by a flow's cue or by the anime command. The
// character's queue holds cued entries oldest first, anime-command entries in front of them.
struct cAnimeQueueEntry {
    cAnimeSeq m_Seq;              // exactly one pattern: the steps of one animation
    int m_bCued = 0;              // made from a flow's animation cue (0: by the anime command)
    int m_nFramesToAction = 0;    // frames left until the step marked "コマンドを実行する"; below 0 after
    int m_nHold = 0;              // the requesting command's time, frames
    int m_nFlowSerial = 0;        // the flow instance that requested it
    int m_bPaused = 0;            // its flow is paused
};

// The basic animation of a set: one looping pattern per animation slot, every step locked, the
// display times in frames.
AnimePatternSet BasicAnimePatterns(const cEdAnimeSet& set);

// The entry whose frame the character shows, or null for the basic animation. Walking from the
// front past paused entries: an anime-command entry is taken while nothing else is; a cued entry
// replaces the best so far when its frames to action are lower, and once two cued entries have
// reached their marked step only one that reached it later (frames to action nearer 0) does. So
// the newest anime-command entry shows while no unpaused cued entry exists.
cAnimeQueueEntry* ChooseAnimeEntry(std::list<cAnimeQueueEntry>& queue);
