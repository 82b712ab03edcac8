// The 1 ms resolution of the multimedia timer that frame pacing and every 1 ms poll rely on.
#pragma once

// Raises the timer resolution to 1 ms for the whole process; call once at start-up.
// Gives 1, or 0 (with a report-log line) when the system refuses.
int RaiseTimerResolution();
// Undoes RaiseTimerResolution at shutdown; call only after it succeeded.
void RestoreTimerResolution();
// How many raises of this process are still in effect: 0 once a program has shut down.
int RaisedTimerResolutions();
