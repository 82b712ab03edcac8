// The display driver as the DirectX diagnostics provider describes it.
// This file defines the provider's GUIDs: initguid.h comes before the first dxdiag.h.
#include <initguid.h>

#include "game/platform/DisplayDriver.h"

#include <cstdlib>

namespace {

// Opens the DirectX diagnostics provider through COM and reads text and boolean properties from
// its containers. A cDxDiag holds COM and the root container for its lifetime; Child leads from
// the root to a named container, DxDiagDisplayDevice from a device list to one device, and the two
// readers take its properties. GetDisplayDDIVersion runs that path for the first device, and
// QueryDisplayDDIVersion calls it unless another function was set.
DisplayDDIVersionFn g_pfnDDIVersion = GetDisplayDDIVersion;

} // namespace

cDxDiag::cDxDiag()
{
    m_bCom = SUCCEEDED(CoInitialize(nullptr));
    if (!m_bCom)
        return;
    if (FAILED(CoCreateInstance(CLSID_DxDiagProvider, nullptr, CLSCTX_INPROC_SERVER, IID_IDxDiagProvider,
                                reinterpret_cast<void**>(&m_lpProvider)))) {
        m_lpProvider = nullptr;
        return;
    }
    DXDIAG_INIT_PARAMS params = {};
    params.dwSize = sizeof params;
    params.dwDxDiagHeaderVersion = DXDIAG_DX9_SDK_VERSION;
    params.bAllowWHQLChecks = FALSE;
    if (FAILED(m_lpProvider->Initialize(&params)) || FAILED(m_lpProvider->GetRootContainer(&m_lpRoot)))
        m_lpRoot = nullptr;
}

cDxDiag::~cDxDiag()
{
    // Both interfaces go before CoUninitialize, which may unload the provider behind them. m_bCom
    // makes it balance only a CoInitialize that succeeded.
    SafeRelease(m_lpRoot);
    SafeRelease(m_lpProvider);
    if (m_bCom)
        CoUninitialize();
}

IDxDiagContainer* cDxDiag::Child(const wchar_t* name)
{
    IDxDiagContainer* child = nullptr;
    if (!m_lpRoot || FAILED(m_lpRoot->GetChildContainer(name, &child)))
        return nullptr;
    return child;
}

bool ReadDxDiagText(IDxDiagContainer* c, const wchar_t* name, char* out, int size)
{
    VARIANT v;
    VariantInit(&v);
    bool ok = SUCCEEDED(c->GetProp(name, &v)) && v.vt == VT_BSTR && v.bstrVal && v.bstrVal[0];
    // The count includes the terminating zero, so more than 1 means some text. A text that does
    // not fit in size bytes makes the conversion return 0, hence false.
    if (ok)
        ok = WideCharToMultiByte(CP_ACP, 0, v.bstrVal, -1, out, size, nullptr, nullptr) > 1;
    VariantClear(&v);
    return ok;
}

int ReadDxDiagBool(IDxDiagContainer* c, const wchar_t* name)
{
    VARIANT v;
    VariantInit(&v);
    int result = -1;
    if (SUCCEEDED(c->GetProp(name, &v)) && v.vt == VT_BOOL)
        result = v.boolVal ? 1 : 0;
    VariantClear(&v);
    return result;
}

IDxDiagContainer* DxDiagDisplayDevice(IDxDiagContainer* devices, DWORD i)
{
    wchar_t name[256];
    IDxDiagContainer* device = nullptr;
    if (FAILED(devices->EnumChildContainerNames(i, name, 256)) ||
        FAILED(devices->GetChildContainer(name, &device)))
        return nullptr;
    return device;
}

int GetDisplayDDIVersion()
{
    cDxDiag diag;
    if (!diag.m_bCom)
        return 0;
    IDxDiagContainer* devices = diag.Child(L"DxDiag_DisplayDevices");
    if (!devices)
        return 99999;
    IDxDiagContainer* device = DxDiagDisplayDevice(devices, 0);
    devices->Release();
    if (!device)
        return 99999;
    char text[101] = "";
    bool ok = ReadDxDiagText(device, L"szDDIVersionEnglish", text, sizeof text);
    device->Release();
    // atoi stops at the first non-digit: "9Ex" gives 9. A text without a leading number gives 0
    // and is reported as 99999.
    int value = ok ? std::atoi(text) : 0;
    return value > 0 ? value : 99999;
}

void SetDisplayDDIVersion(DisplayDDIVersionFn fn) { g_pfnDDIVersion = fn ? fn : GetDisplayDDIVersion; }

int QueryDisplayDDIVersion() { return g_pfnDDIVersion(); }
