// The wave output kept open, idle, from the first playback until the process ends.
#pragma once

#include <windows.h>
#include <mmsystem.h>

// Under Wine the wave driver serves its devices from a thread of its own that winds itself down
// (releasing the sound system and unloading itself) once the last device has closed, at a moment
// of its own choosing. A process that ends during that wind-down can be killed by a segmentation
// fault inside Wine's exit, after every check passed. A second output, opened once and never
// written to, is never the last one to close, so the thread is idle when the process ends, as the
// driver's other threads are. Nothing is written to it, so the driver starts no playback timer for
// it either (a device that has played is as unsafe at exit as the wind-down).
//
// Call after a player's own device opened with format, so that the hold never takes the only
// device from the player. The first call in the process opens the hold and pins Vox.dll, so that
// unloading and loading the library again cannot open a second one; later calls do nothing. A
// driver that refuses a second output leaves the process without the hold, and playback as it was.
// Any thread may call.
void HoldWaveDriver(const WAVEFORMATEX& format);
