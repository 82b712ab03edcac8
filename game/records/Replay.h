// cReplay: the recorded input of one run.
#pragma once

// Its records, recording and playback are added by the unit that keeps replays; here it is the
// type of g_Replay and g_PrevReplay.
class cReplay {
};
