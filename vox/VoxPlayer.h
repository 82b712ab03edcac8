// The player object of Vox.dll as its users call it: a table of virtual operations, each taking
// the object itself as its first argument on the stack (COM style), with one-byte results.
#pragma once

#if defined(_WIN32) && defined(__i386__)
#define VOXCALL __stdcall
#else
#define VOXCALL
#endif

// Slot order is the binary contract; never reorder. Slots 5 to 8 are kept for the layout and
// do nothing. One player plays one file at a time; its operations are for one thread.
// A playing player has a thread that feeds the device. Stop, and Open, Play, Close and Release,
// which stop first, wait for it at most the stop's wait of every thread (kThreadStopWaitMs,
// base/ThreadStop.h). A feed thread still running then is left running with the player: the call
// frees nothing and gives 0, and the player's every later call does too until the thread ends.
// Users read Stop's result only from a library that says so by the export VoxStopTellsFeedEnd
// (below): any other library with this layout may give anything there.
class cVoxPlayer {
public:
    virtual bool VOXCALL Open(const char* path) = 0;  // slot 0: nonzero when the file opened
    virtual bool VOXCALL Play() = 0;                   // slot 1
    virtual bool VOXCALL Stop() = 0;                   // slot 2: 0 when the feed thread did not end
    virtual bool VOXCALL Close() = 0;                  // slot 3
    virtual bool VOXCALL SetLoop(int repeats) = 0;     // slot 4: 2147483647 endless, 0 once
    virtual bool VOXCALL Reserved5() = 0;
    virtual bool VOXCALL Reserved6() = 0;
    virtual bool VOXCALL Reserved7() = 0;
    virtual bool VOXCALL Reserved8() = 0;
    virtual bool VOXCALL Release() = 0;                // slot 9: deletes the player, unless 0

protected:
    ~cVoxPlayer() = default;
};

// The export CreateVox: a new player, or null when none can be made. The caller frees it with
// Release.
extern "C" typedef cVoxPlayer* (*CreateVoxFn)();

// The optional export VoxStopTellsFeedEnd: nonzero says that this library's Stop gives 0 only when
// the feed thread did not end, as above. A library without it, or whose export gives 0, keeps the
// older contract, in which Stop's result means nothing; its users ignore the result.
extern "C" typedef int (*VoxStopTellsFeedEndFn)();
constexpr char kVoxStopTellsFeedEndName[] = "VoxStopTellsFeedEnd";

constexpr int kVoxLoopForever = 2147483647;
