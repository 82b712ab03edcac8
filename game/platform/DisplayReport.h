// The game's display and adapter report (Windows only).
#pragma once

#include <string>
#include <vector>

// Video memory in MB (truncated); both 0 without the DirectDraw object.
void GetVideoMemoryMB(int* lpnTotal, int* lpnFree);

// Mode, depth, video memory, refresh rate and, under Direct3D, the adapter report (which takes
// the provider's texts, waiting for the prefetch when it still runs, and drops them).
// 0 when the report log cannot be written, else 1.
int DisplayInfoDump(int bDetail);

// The diagnostics provider's texts the adapter report shows. Reading them starts the provider,
// which lists the machine's sound devices and codecs too: about two seconds under Wine.
struct DxDiagReportTexts {
    struct Device {
        std::string strChip, strMemory, strDDI; // empty when the provider gives none
        int nDDAcceleration = -1, n3DAcceleration = -1, nAGP = -1; // 1 / 0, -1 when not a boolean
    };
    bool bCom = false; // COM could be initialised on the reading thread
    std::string strDirectXVersion;
    std::vector<Device> vDevices; // the display devices in the provider's order
};

// Reads the texts on the calling thread, with COM initialised and ended around it.
DxDiagReportTexts ReadDxDiagReportTexts();

// The start-up reads the texts on a worker thread while it opens the window and the display.
// The main thread calls these; the worker touches only its own copy, which the main thread reads
// after the worker has ended. Without a prefetch the texts are read in place when first needed.
using DxDiagTextsReader = DxDiagReportTexts (*)();
// Starts the worker with read (the provider by default); nothing when one ran since the last End.
void StartDxDiagPrefetch(DxDiagTextsReader read = ReadDxDiagReportTexts);
// Waits for a running worker and drops the texts held: every way out of start-up calls it.
void EndDxDiagPrefetch();
// The first display device's DDI version from the texts, as GetDisplayDDIVersion gives it.
int PrefetchedDisplayDDIVersion();
