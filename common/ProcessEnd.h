// The end of a program one of whose threads did not stop: at once, without its release, with exit
// status kExitThreadNotEnded, after the program's own last word.
#pragma once

// What the release would free may be held by a thread that did not stop (base/ThreadStop.h), so
// the process ends at once: the notice installed by SetAbnormalEndNotice first, then the end,
// without the release and with exit status kExitThreadNotEnded. Does not return, unless a test
// installed an end that returns. Any thread may call it.
void EndProcessWithoutRelease();

// How EndProcessWithoutRelease ends the process (TerminateProcess on itself under Windows);
// null restores it.
using ProcessEnd = void (*)(unsigned exitCode);
void SetProcessEnd(ProcessEnd end);

// What the program tells before such an end (the game tells the editor of an abnormal end); null
// for nothing, as at the start. It runs on the thread that ends the process and must return.
using AbnormalEndNotice = void (*)();
void SetAbnormalEndNotice(AbnormalEndNotice notice);

// The system's end of the process with the exit code: the Windows side and the POSIX side of the
// seam. Does not return.
[[noreturn]] void EndProcessNow(unsigned exitCode);
