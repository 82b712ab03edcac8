// The editor's preview player for WAVE (and MIDI) files through the Media Control Interface.
#pragma once

#include <windows.h>
#include <mmsystem.h>

#include <cstdint>

// One MCI device per preview slot; main thread only. The device type and file name of a slot
// point at the caller's strings, which must stay valid while the slot is open. While disabled
// every operation does nothing and every result is a failure.
class cMci {
public:
    cMci() = default;
    ~cMci();
    cMci(const cMci&) = delete;
    cMci& operator=(const cMci&) = delete;

    void Init();
    void Uninit();
    // Closes everything, then opens one slot per file of the null-terminated list; a slot whose
    // file does not open stays cleared. False only when disabled or out of memory.
    bool Open(const char* deviceType, const char* const* files);
    // Reopens slot with another device type and file ("sequencer" first closes every slot's device).
    bool ChangeSound(int slot, const char* deviceType, const char* file);
    // Stops the playing slot, then plays slot from position (or from where it stands); with
    // notify the window gets MM_MCINOTIFY at the end.
    void Play(HWND window, int slot, int notify, int fromCurrent, DWORD position);
    // pause 0: stop and seek to the start; nonzero: pause. No slot plays afterwards.
    void Stop(int pause);
    void CloseAll();
    // "mid"/"MID" (the caller's path gets the extension "mid"; played as "sequencer" with
    // notify) or "wav"/"WAV" ("waveaudio"); any other extension is refused.
    bool PlayFile(HWND window, int slot, char* path, DWORD position);

    int PlayingSlot() const { return m_nPlaying; }
    MCIDEVICEID DeviceOf(int slot) const;

private:
    bool ValidSlot(int slot) const { return slot >= 0 && slot < m_nSlots; }
    bool OpenSlot(int slot, const char* deviceType, const char* file);

    int32_t m_bEnable = 0;
    MCI_OPEN_PARMSA* m_lpSlot = nullptr;
    int32_t m_nPlaying = -1;
    int32_t m_nSlots = 0;
};
