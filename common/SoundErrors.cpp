// How the music and sound units show an error box and report a failed allocation.
#include "common/SoundErrors.h"

#include "base/ReportLog.h"

namespace {
SoundErrorBoxFn g_errorBox = nullptr;
SoundOutOfMemoryFn g_outOfMemory = nullptr;
}  // namespace

void SetSoundErrorHandlers(SoundErrorBoxFn errorBox, SoundOutOfMemoryFn outOfMemory)
{
    g_errorBox = errorBox;
    g_outOfMemory = outOfMemory;
}

void SoundErrorBox(const char* text)
{
    if (g_errorBox)
        g_errorBox(text);
    else
        ReportLogPrintf("%s", text);
}

void SoundOutOfMemory()
{
    if (g_outOfMemory)
        g_outOfMemory();
    else
        ReportLogPrintf("メモリが不足しています！");
}
