// The wave output kept open, idle, from the first playback until the process ends.
#pragma once

#include <windows.h>
#include <mmsystem.h>

// Under Wine the wave driver serves its devices from a thread of its own, which ends itself (and
// lets go of the sound system) some time after the last device has closed. A process that ends
// while that thread is ending can be killed by a segmentation fault inside Wine's exit, after
// every check passed. A second output, opened once and never written to, is never the last one
// to close, so that thread waits, idle, when the process ends, as the driver's other threads do.
// Nothing is written to it, so the driver runs no playback timer for it either: a device that has
// played keeps that timer running, and a process that ends beside it can die the same way.
//
// Call after a player's own device opened with format, so that the hold never takes the only
// device from the player. The first call in the process opens the hold and pins Vox.dll, so that
// unloading and loading the library again cannot open a second one; later calls do nothing. A
// driver that refuses a second output leaves the process without the hold, and playback as it was.
// Any thread may call.
void HoldWaveDriver(const WAVEFORMATEX& format);
