// The wave output kept open, idle, from the first playback until the process ends.
#include "vox/WaveDriverHold.h"

namespace {

volatile LONG g_bHeld = 0;

}  // namespace

void HoldWaveDriver(const WAVEFORMATEX& format)
{
    if (InterlockedCompareExchange(&g_bHeld, 1, 0) != 0)
        return;
    HMODULE self = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       reinterpret_cast<LPCSTR>(&HoldWaveDriver), &self);
    // Never closed: the process's end closes it, after the driver's thread has stopped running.
    HWAVEOUT hold = nullptr;
    WAVEFORMATEX copy = format;
    waveOutOpen(&hold, WAVE_MAPPER, &copy, 0, 0, CALLBACK_NULL);
}
