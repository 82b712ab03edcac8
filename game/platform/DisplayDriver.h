// The display driver as the DirectX diagnostics provider describes it (Windows only): the
// provider itself, the reading of its properties, the driver's DDI version and the seam that
// lets tests give another version.
#pragma once

#include "game/platform/SurfaceTypes.h"

#include <windows.h>
#include <dxdiag.h>

// The diagnostics provider with COM around it; every member stays null when a step fails.
class cDxDiag {
public:
    cDxDiag();
    ~cDxDiag();
    cDxDiag(const cDxDiag&) = delete;
    cDxDiag& operator=(const cDxDiag&) = delete;

    // A child container of the root by name, or null; the caller releases it.
    IDxDiagContainer* Child(const wchar_t* name);

    bool m_bCom = false;
    IDxDiagProvider* m_lpProvider = nullptr;
    IDxDiagContainer* m_lpRoot = nullptr;
};

// A text property as ANSI (at most size bytes); false when missing, not a string or empty.
bool ReadDxDiagText(IDxDiagContainer* c, const wchar_t* name, char* out, int size);
// 1 / 0 for a boolean property, -1 when it is not a boolean.
int ReadDxDiagBool(IDxDiagContainer* c, const wchar_t* name);
// Display device i of the device list, or null; the caller releases it.
IDxDiagContainer* DxDiagDisplayDevice(IDxDiagContainer* devices, DWORD i);

// Leading digits of the first display device's DDI version; 99999 when unknown, 0 when COM
// cannot be initialised.
int GetDisplayDDIVersion();

// The version the Direct3D start-up checks; the default asks the diagnostics provider.
using DisplayDDIVersionFn = int (*)();
void SetDisplayDDIVersion(DisplayDDIVersionFn fn); // null restores the default
int QueryDisplayDDIVersion();
