// The editor's preview player through the Media Control Interface.
#include "common/Mci.h"

#include "base/ReportLog.h"
#include "common/Paths.h"
#include "common/SoundFileName.h"

#include <cstring>
#include <new>

namespace {

// MCI resolves relative element names against the current folder as it last saw it.
void RefreshCurrentDirectory()
{
    char folder[MAX_PATH];
    if (GetCurrentDirectoryA(MAX_PATH, folder))
        SetCurrentDirectoryA(folder);
}

}  // namespace

cMci::~cMci() { CloseAll(); }

// Opens no device itself: slots come from Open, and while m_nSlots is 0 ValidSlot refuses every
// index. The value -1 means that no slot is playing.
void cMci::Init()
{
    m_bEnable = 1;
    m_nPlaying = -1;
}

void cMci::Uninit()
{
    // CloseAll does not test m_bEnable, so the destructor can also use it on a disabled player.
    CloseAll();
    m_bEnable = 0;
}

MCIDEVICEID cMci::DeviceOf(int slot) const { return ValidSlot(slot) ? m_lpSlot[slot].wDeviceID : 0; }

// Closes nothing: the slot's structure is overwritten, so a device id still in it would be lost
// with its device left open. Callers close first and pass an index already checked.
bool cMci::OpenSlot(int slot, const char* deviceType, const char* file)
{
    MCI_OPEN_PARMSA& parms = m_lpSlot[slot];
    parms = {};
    parms.lpstrDeviceType = deviceType;
    parms.lpstrElementName = file;
    if (mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, DWORD_PTR(&parms)) == 0)
        return true;
    // A failed open leaves id 0, the mark of a slot without a device, and keeps no pointer to the
    // caller's strings.
    parms = {};
    return false;
}

bool cMci::Open(const char* deviceType, const char* const* files)
{
    if (!m_bEnable)
        return false;
    CloseAll();
    RefreshCurrentDirectory();
    int count = 0;
    while (files && files[count])
        ++count;
    // An empty or null list still allocates one element, so Open succeeds with m_nSlots 0. The
    // trailing () zeroes the ids that CloseAll tests.
    m_lpSlot = new (std::nothrow) MCI_OPEN_PARMSA[count > 0 ? count : 1]();
    if (!m_lpSlot)
        return false;
    m_nSlots = count;
    // A failed file does not shift the others: if files[1] cannot be opened, files[2] is still
    // slot 2.
    for (int i = 0; i < count; ++i)
        OpenSlot(i, deviceType, files[i]);
    m_nPlaying = -1;
    return true;
}

bool cMci::ChangeSound(int slot, const char* deviceType, const char* file)
{
    if (!m_bEnable || !ValidSlot(slot))
        return false;
    RefreshCurrentDirectory();
    // Has to precede the closing below, because it reaches the playing device through the id
    // stored in its slot.
    Stop(0);
    if (std::strcmp(deviceType, "sequencer") != 0) {
        if (m_lpSlot[slot].wDeviceID) {
            if (mciSendCommandA(m_lpSlot[slot].wDeviceID, MCI_CLOSE, 0, 0) != 0)
                ECLogPrintf("MCI_CLOSE失敗！ %d", slot);
        }
        m_lpSlot[slot] = {};
    } else {
        // The closed devices' ids are forgotten: MCI hands them out again, and a stale id would
        // later close another slot's device.
        for (int i = 0; i < m_nSlots; ++i) {
            if (m_lpSlot[i].wDeviceID)
                mciSendCommandA(m_lpSlot[i].wDeviceID, MCI_CLOSE, 0, 0);
            m_lpSlot[i].wDeviceID = 0;
        }
    }
    // The former device is already closed here, so a failure leaves the slot empty rather than
    // back on its old sound.
    if (!OpenSlot(slot, deviceType, file)) {
        ECLogPrintf("ChangeSound失敗！ %s", file);
        return false;
    }
    return true;
}

void cMci::Play(HWND window, int slot, int notify, int fromCurrent, DWORD position)
{
    if (!m_bEnable || !ValidSlot(slot))
        return;
    // After Stop(1) m_nPlaying is -1, so this call returns early and the paused position survives
    // for fromCurrent. A slot still playing is rewound instead.
    Stop(0);
    MCI_PLAY_PARMS parms = {};
    DWORD flags = 0;
    // Without MCI_FROM the device starts where it stands and position is ignored.
    if (!fromCurrent) {
        flags |= MCI_FROM;
        parms.dwFrom = position;
    }
    if (notify) {
        flags |= MCI_NOTIFY;
        parms.dwCallback = DWORD_PTR(window);
    }
    mciSendCommandA(m_lpSlot[slot].wDeviceID, MCI_PLAY, flags, DWORD_PTR(&parms));
    m_nPlaying = slot;
}

void cMci::Stop(int pause)
{
    if (!m_bEnable || !ValidSlot(m_nPlaying))
        return;
    MCIDEVICEID device = m_lpSlot[m_nPlaying].wDeviceID;
    if (pause == 0) {
        MCI_GENERIC_PARMS stop = {};
        MCIERROR result = mciSendCommandA(device, MCI_STOP, 0, DWORD_PTR(&stop));
        ECLogPrintf(result ? "Stop失敗！ mr = %8x stop =%d" : "Stop成功！ mr = %8x stop =%d", unsigned(result),
                    int(m_nPlaying));
        MCI_SEEK_PARMS seek = {};
        // MCI_STOP does not rewind; the seek makes a later Play with fromCurrent begin at the
        // start.
        mciSendCommandA(device, MCI_SEEK, MCI_SEEK_TO_START, DWORD_PTR(&seek));
    } else {
        MCI_GENERIC_PARMS pause = {};
        mciSendCommandA(device, MCI_PAUSE, 0, DWORD_PTR(&pause));
    }
    m_nPlaying = -1;
}

// Can be repeated: afterwards the loop has no slots to visit and delete[] gets a null pointer.
void cMci::CloseAll()
{
    for (int i = 0; i < m_nSlots; ++i)
        if (m_lpSlot[i].wDeviceID)
            mciSendCommandA(m_lpSlot[i].wDeviceID, MCI_CLOSE, 0, 0);
    delete[] m_lpSlot;
    m_lpSlot = nullptr;
    m_nSlots = 0;
    m_nPlaying = -1;
}

// Creates no slot: the index must exist from an earlier Open, or ChangeSound refuses it.
bool cMci::PlayFile(HWND window, int slot, char* path, DWORD position)
{
    if (!m_bEnable)
        return false;
    const char* extension = FindExtension(path);
    if (!extension)
        return false;
    const char* deviceType;
    int notify;
    // Two exact spellings are compared, so "Mid" is refused.
    if (!std::strcmp(extension, "mid") || !std::strcmp(extension, "MID")) {
        char changed[MAX_PATH];
        ChangeExtension(changed, path, "mid");
        // The slot keeps a pointer to the name, so it is written back to path; changed ends with
        // this block.
        std::strcpy(path, changed);
        deviceType = "sequencer";
        notify = 1;
    } else if (!std::strcmp(extension, "wav") || !std::strcmp(extension, "WAV")) {
        deviceType = "waveaudio";
        notify = 0;
    } else {
        return false;
    }
    if (!ChangeSound(slot, deviceType, path))
        return false;
    Play(window, slot, notify, 0, position);
    return true;
}
