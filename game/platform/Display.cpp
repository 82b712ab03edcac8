// Opening, presenting and closing the game's display over Direct3D 9 or DirectDraw 7.
#include "game/platform/Display.h"

#include "base/ReportLog.h"
#include "game/platform/Blit.h"
#include "game/platform/DisplayHooks.h"
#include "game/platform/Surfaces.h"

#include <cstring>

SurfaceLibrary g_DD;

DDSURFACEDATA PrimarySD;
DDSURFACEDATA BackBuffer;
DDSURFACEDATA FadeSD;
DDSURFACEDATA VirBackBuffer;
DDSURFACEDATA WorkSD;

DDSURFACEDATA::DDSURFACEDATA()
{
    std::memset(this, 0, sizeof *this);
}

namespace {

// The static destructors remove a state object still left at exit.
struct ContextReaper {
    ~ContextReaper()
    {
        delete g_DD.lpDTCon;
        delete g_DD.lpDDCon;
        g_DD.lpDTCon = nullptr;
        g_DD.lpDDCon = nullptr;
    }
} g_contextReaper;

void ShowCursorUntilVisible()
{
    while (ShowCursor(TRUE) < 0) {
    }
}

void HideCursorUntilHidden()
{
    while (ShowCursor(FALSE) >= 0) {
    }
}

void NameRecord(DDSURFACEDATA& sd, const char* name)
{
    std::strncpy(sd.szSurfaceType, name, sizeof sd.szSurfaceType - 1);
}

// Desktop refresh rate 60 Hz for a vsync'd window, when the desktop allows it.
void SwitchDesktopTo60Hz()
{
    DEVMODEA dm = {};
    dm.dmSize = sizeof dm;
    dm.dmFields = DM_DISPLAYFREQUENCY;
    dm.dmDisplayFrequency = 60;
    if (ChangeDisplaySettingsA(&dm, CDS_TEST) != DISP_CHANGE_SUCCESSFUL)
        return;
    LONG result = ChangeDisplaySettingsA(&dm, CDS_FULLSCREEN);
    if (result != DISP_CHANGE_SUCCESSFUL)
        ReportLogPrintf("ChangeDisplaySettings Err = %lx", static_cast<unsigned long>(result));
}

void FillPresentParameters(DTCONTEXT& con, int nWidth, int nHeight)
{
    D3DPRESENT_PARAMETERS& pp = con.d3dpp;
    pp = {};
    if (g_DD.nWindowMode == 1) {
        pp.Windowed = TRUE;
        if (g_DD.bVSync)
            SwitchDesktopTo60Hz();
    } else {
        pp.Windowed = FALSE;
        pp.BackBufferWidth = nWidth;
        pp.BackBufferHeight = nHeight;
        pp.FullScreen_RefreshRateInHz = 60;
    }
    pp.PresentationInterval = g_DD.bVSync ? D3DPRESENT_INTERVAL_DEFAULT : D3DPRESENT_INTERVAL_IMMEDIATE;
}

bool ChooseFormats(DTCONTEXT& con, int nBpp)
{
    if (nBpp == 32) {
        con.fmtBackBuffer = D3DFMT_X8R8G8B8;
        con.fmtTexture = D3DFMT_A8R8G8B8;
        g_DD.chTexture = g_chA8R8G8B8;
        return true;
    }
    if (nBpp == 16) {
        con.fmtBackBuffer = g_DD.nWindowMode == 1 ? D3DFMT_A1R5G5B5 : D3DFMT_R5G6B5;
        con.fmtTexture = D3DFMT_A1R5G5B5;
        g_DD.chTexture = g_chA1R5G5B5;
        g_DD.chBackBuffer = g_DD.nWindowMode == 1 ? g_chA1R5G5B5 : g_chR5G6B5;
        return true;
    }
    return false;
}

bool CreateDevice(HWND hWnd, DTCONTEXT& con)
{
    D3DPRESENT_PARAMETERS pp = con.d3dpp;
    HRESULT hr = g_DD.lpD3D->CreateDevice(0, D3DDEVTYPE_HAL, hWnd, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                          &pp, &g_DD.lpDevice);
    const char* kind = "Device HAL-HARD";
    if (FAILED(hr)) {
        pp = con.d3dpp;
        hr = g_DD.lpD3D->CreateDevice(0, D3DDEVTYPE_HAL, hWnd, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                      &pp, &g_DD.lpDevice);
        kind = "Device HAL-SOFT";
    }
    if (FAILED(hr)) {
        g_DD.lpDevice = nullptr;
        ECLogWrite("CreateDevice Err");
        return false;
    }
    ReportLogPrintf("%s", kind);
    ReportLogPrintf("%s", BackBufferFormatName(con.fmtBackBuffer));
    con.d3dpp = pp;
    con.fmtDisplay = pp.BackBufferFormat;
    return true;
}

bool SetUpBackBuffer(int nWidth, int nHeight)
{
    if (!BackBuffer.lpDT)
        BackBuffer.lpDT = new DTDATA;
    DTDATA& dt = *BackBuffer.lpDT;
    BackBuffer.nWidth = BackBuffer.nTexWidth = nWidth;
    BackBuffer.nHeight = BackBuffer.nTexHeight = nHeight;
    BackBuffer.nDDMemType = 0;
    dt.nMemType = 0;
    NameRecord(BackBuffer, "BackBuffer");
    dt.lpTexture = nullptr;
    dt.lpSystemSurface = nullptr;
    dt.bColorKey = 0;
    dt.bRenderTarget = 1;
    HRESULT hr = D3DCreateQuadBuffer(&dt.lpVB);
    if (FAILED(hr)) {
        ReportLogPrintf("Back CreateVertexBuffer Err %lx", static_cast<unsigned long>(hr));
        return false;
    }
    g_DD.lpDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &dt.lpSurface);
    if (dt.lpSurface)
        dt.lpSurface->GetDesc(&dt.desc);
    dt.nSerial = 0;
    g_DD.lpDTCon->nTextureCount = 1;
    g_DD.lpDTCon->nFontCount = 0;
    return true;
}

void CreateScreenTextures(int nWidth, int nHeight)
{
    if (!VirBackBuffer.lpDT)
        VirBackBuffer.lpDT = new DTDATA;
    DDUseVirtualBackBuffer(0);
    g_DD.lpDTCon->bCopyingVirtual = 0;
    DDCreateSurface(&VirBackBuffer, nWidth, nHeight, 0, 0, 0, 0, 0);
    NameRecord(VirBackBuffer, "VirBackBuffer");
    DDCreateSurface(&WorkSD, nWidth, nHeight, 0, 0, 0, 0, 0);
    NameRecord(WorkSD, "WorkSD");
}

void ReleaseSurfaceTable()
{
    if (!g_DD.lpSurfaceTable)
        return;
    for (int i = 0; i < g_DD.nSurfaceCount; ++i)
        DDReleaseSurface(&g_DD.lpSurfaceTable[i]);
}

void ReleaseDirectDraw()
{
    if (!g_DD.lpDirectDraw)
        return;
    ReleaseSurfaceTable();
    SafeRelease(g_DD.lpDDClipper);
    SafeRelease(g_DD.lpDDPalette);
    DDReleaseSurface(&BackBuffer);
    DDReleaseSurface(&PrimarySD);
    DDReleaseSurface(&FadeSD);
    ULONG nLeft = g_DD.lpDirectDraw->Release();
    g_DD.lpDirectDraw = nullptr;
    if (nLeft != 0) {
        // At shutdown the window may already be gone: a box without an owner would then
        // block the exit with nobody to answer it, so the leak is only logged.
        if (g_DD.hWnd && IsWindow(g_DD.hWnd))
            ShowDisplayMessageBox(nullptr, "解放漏れがあります", "DirectDraw", MB_ICONERROR);
        else
            ReportLogPrintf("DirectDraw : 解放漏れがあります");
    }
    delete g_DD.lpDDCon;
    g_DD.lpDDCon = nullptr;
}

void ReleaseDirect3D()
{
    if (!g_DD.lpD3D)
        return;
    ReleaseSurfaceTable();
    DDReleaseSurface(&WorkSD);
    DDReleaseSurface(&VirBackBuffer);
    DDReleaseSurface(&BackBuffer);
    SafeRelease(g_DD.lpDevice);
    SafeRelease(g_DD.lpD3D);
    delete g_DD.lpDTCon;
    g_DD.lpDTCon = nullptr;
}

DWORD PaletteFlags(int i, bool bWindow)
{
    if (bWindow && (i < 10 || i > 245))
        return PC_EXPLICIT;
    return PC_RESERVED;
}

int CreateStartPalette(bool bWindow)
{
    PALETTEENTRY entries[256];
    for (int i = 0; i < 256; ++i) {
        bool bSystem = bWindow && (i < 10 || i > 245);
        entries[i].peRed = static_cast<BYTE>(i);
        entries[i].peGreen = static_cast<BYTE>(bSystem ? 0 : i);
        entries[i].peBlue = 0;
        entries[i].peFlags = static_cast<BYTE>(PaletteFlags(i, bWindow));
    }
    if (!bWindow)
        entries[0].peBlue = 255;
    HRESULT hr = g_DD.lpDirectDraw->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries,
                                                  &g_DD.lpDDPalette, nullptr);
    if (FAILED(hr)) {
        ReportLogPrintf("CreatePalette Err");
        return CREATEPALETTE_ERR;
    }
    return DDINIT_OK;
}

int ApplyPaletteOrShifts(int nBpp)
{
    if (nBpp > 8) {
        DDGetPixelFormatShifts(g_DD.chTexture);
        return DDINIT_OK;
    }
    if (FAILED(PrimarySD.lpDD->lpSurface->SetPalette(g_DD.lpDDPalette))) {
        ReportLogPrintf("SetPalette Err");
        return SETPALETTE_ERR;
    }
    return DDINIT_OK;
}

int CreateDirectDrawObject()
{
    if (FAILED(DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&g_DD.lpDirectDraw),
                                  IID_IDirectDraw7, nullptr))) {
        g_DD.lpDirectDraw = nullptr;
        ReportLogPrintf("DirectDrawCreateEx Err");
        return CREATEEX_ERR;
    }
    return DDINIT_OK;
}

int CreatePrimary(DWORD dwCaps, DWORD dwBackBufferCount)
{
    if (!PrimarySD.lpDD)
        PrimarySD.lpDD = new DDDATA;
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | (dwBackBufferCount ? DDSD_BACKBUFFERCOUNT : 0);
    desc.ddsCaps.dwCaps = dwCaps;
    desc.dwBackBufferCount = dwBackBufferCount;
    if (FAILED(g_DD.lpDirectDraw->CreateSurface(&desc, &PrimarySD.lpDD->lpSurface, nullptr))) {
        PrimarySD.lpDD->lpSurface = nullptr;
        ReportLogPrintf("Primary CreateSurface Err");
        return CREATESURFACE_ERR;
    }
    return DDINIT_OK;
}

void SetScreenRecordSizes(int nWidth, int nHeight)
{
    for (DDSURFACEDATA* sd : {&PrimarySD, &BackBuffer, &FadeSD}) {
        sd->nWidth = sd->nTexWidth = nWidth;
        sd->nHeight = sd->nTexHeight = nHeight;
    }
    PrimarySD.nDDMemType = 0;
    BackBuffer.nDDMemType = 0;
    FadeSD.nDDMemType = 1;
}

} // namespace

HRESULT D3DCreateQuadBuffer(IDirect3DVertexBuffer9** lplpVB)
{
    *lplpVB = nullptr;
    return g_DD.lpDevice->CreateVertexBuffer(4 * sizeof(D3DQUADVERTEX), D3DUSAGE_WRITEONLY, QUAD_FVF,
                                             D3DPOOL_MANAGED, lplpVB, nullptr);
}

bool DDInit(int bUseD3D, HWND hWnd, int nWidth, int nHeight, int nBpp, int bVSync,
            int nWindowMode, int nBackBufferCount, int nRefreshRate, int bUseRefreshRate,
            DDSURFACEDATA* lpSurfaceTable, ImageDesc* lpImageTable, int nSurfaceCount)
{
    g_DD.bUseD3D = bUseD3D;
    g_DD.hWnd = hWnd;
    g_DD.nWidth = nWidth;
    g_DD.nHeight = nHeight;
    g_DD.nBpp = nBpp;
    g_DD.nBytesPerPixel = nBpp / 8;
    g_DD.bVSync = bVSync;
    g_DD.nWindowMode = nWindowMode;
    g_DD.nBackBufferCount = nBackBufferCount;
    g_DD.nRefreshRate = nRefreshRate;
    g_DD.bUseRefreshRate = bUseRefreshRate;
    g_DD.lpSurfaceTable = lpSurfaceTable;
    g_DD.lpImageTable = lpImageTable;
    g_DD.nSurfaceCount = nSurfaceCount;

    if (bUseD3D) {
        if (!D3DInitDevice(hWnd, nWidth, nHeight, nBpp))
            return false;
    } else {
        if (nWindowMode == 1 && g_DD.lpDirectDraw)
            g_DD.lpDirectDraw->RestoreDisplayMode();
        if ((nWindowMode == 0 || nWindowMode == 1) && g_DD.bWasInitialised)
            DDRelease();
        g_DD.lpDDCon = new DDCONTEXT;
        if (nWindowMode == 0) {
            SetWindowLongPtrA(hWnd, GWL_EXSTYLE, WS_EX_TOPMOST);
            SetWindowLongPtrA(hWnd, GWL_STYLE, WS_POPUP);
            if (!DDReportInitError(DDInitFullScreen(hWnd, nWidth, nHeight, nBpp, nBackBufferCount)))
                return false;
        } else if (nWindowMode == 1) {
            if (!DDReportInitError(DDInitWindow(hWnd)))
                return false;
        }
    }
    g_DD.bInitialised = 1;
    g_DD.bWasInitialised = 1;
    return true;
}

int D3DInitDevice(HWND hWnd, int nWidth, int nHeight, int nBpp)
{
    int nDDI = QueryDisplayDDIVersion();
    if (nDDI <= 8) {
        ReportLogPrintf("ビデオカードのドライバがDirectX9をサポートしていません！ %d", nDDI);
        return 0;
    }
    g_DD.lpD3D = Direct3DCreate9(32);
    if (!g_DD.lpD3D) {
        ReportLogPrintf("ビデオカードがDirectX9をサポートしていません！");
        return 0;
    }
    g_DD.lpDTCon = new DTCONTEXT;
    DTCONTEXT& con = *g_DD.lpDTCon;
    FillPresentParameters(con, nWidth, nHeight);
    con.nAdapter = 0;
    con.devType = D3DDEVTYPE_HAL;
    if (FAILED(g_DD.lpD3D->GetDeviceCaps(0, D3DDEVTYPE_HAL, &con.caps)))
        ECLogWrite("GetDeviceCaps Err");
    con.bPow2Only = (con.caps.TextureCaps & D3DPTEXTURECAPS_POW2) != 0;
    con.bSquareOnly = (con.caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY) != 0;
    con.bDynamicTextures = (con.caps.Caps2 & D3DCAPS2_DYNAMICTEXTURES) != 0;
    con.d3dpp.SwapEffect = (con.caps.Caps3 & D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD)
                               ? D3DSWAPEFFECT_DISCARD : D3DSWAPEFFECT_COPY;
    if (!ChooseFormats(con, nBpp))
        return 0;
    con.d3dpp.BackBufferFormat = con.fmtBackBuffer;
    con.d3dpp.BackBufferCount = 1;
    con.d3dpp.MultiSampleType = D3DMULTISAMPLE_NONE;
    con.d3dpp.hDeviceWindow = nullptr;
    con.d3dpp.EnableAutoDepthStencil = FALSE;
    con.d3dpp.AutoDepthStencilFormat = con.fmtBackBuffer;
    con.d3dpp.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    if (!CreateDevice(hWnd, con))
        return 0;
    D3DSetDefaultRenderStates();
    DDResetDrawColor();
    DDResetColorOp();
    DDResetAlphaOp();
    if (!SetUpBackBuffer(nWidth, nHeight))
        return 0;
    CreateScreenTextures(nWidth, nHeight);
    if (g_DD.nWindowMode == 0)
        HideCursorUntilHidden();
    return 1;
}

void D3DSetDefaultRenderStates()
{
    IDirect3DDevice9* dev = g_DD.lpDevice;
    if (!dev)
        return;
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    dev->SetRenderState(D3DRS_ZENABLE, FALSE);
    dev->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    dev->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    dev->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
    dev->SetRenderState(D3DRS_COLORVERTEX, TRUE);
    for (DWORD sampler = 0; sampler < 2; ++sampler) {
        dev->SetSamplerState(sampler, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
        dev->SetSamplerState(sampler, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
        dev->SetSamplerState(sampler, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        dev->SetSamplerState(sampler, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    }
}

int DDInitFullScreen(HWND hWnd, int nWidth, int nHeight, int nBpp, int nBackBufferCount)
{
    SetScreenRecordSizes(nWidth, nHeight);
    int code = CreateDirectDrawObject();
    if (code != DDINIT_OK)
        return code;
    if (FAILED(g_DD.lpDirectDraw->SetCooperativeLevel(hWnd, DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT |
                                                                DDSCL_EXCLUSIVE))) {
        ReportLogPrintf("SetCooperativeLevel Err");
        return SETCOOPLEVEL_ERR;
    }
    HRESULT hr = DDERR_GENERIC;
    if (g_DD.bUseRefreshRate)
        hr = g_DD.lpDirectDraw->SetDisplayMode(nWidth, nHeight, nBpp, g_DD.nRefreshRate, 0);
    if (FAILED(hr))
        hr = g_DD.lpDirectDraw->SetDisplayMode(nWidth, nHeight, nBpp, 0, 0);
    if (FAILED(hr)) {
        ReportLogPrintf("SetDisplayMode Err");
        return SETDISPLAYMODE_ERR;
    }
    code = CreatePrimary(DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX,
                         nBackBufferCount == 1 ? 1 : 2);
    if (code != DDINIT_OK)
        return code;
    if (!BackBuffer.lpDD)
        BackBuffer.lpDD = new DDDATA;
    DDSCAPS2 caps = {};
    caps.dwCaps = DDSCAPS_BACKBUFFER;
    if (FAILED(PrimarySD.lpDD->lpSurface->GetAttachedSurface(&caps, &BackBuffer.lpDD->lpSurface))) {
        BackBuffer.lpDD->lpSurface = nullptr;
        ReportLogPrintf("GetAttachedSurface Err");
        return GETATTACHEDSURFACE_ERR;
    }
    if (!DDCreateSurface(&FadeSD, nWidth, nHeight, 0, 1, 0, 0, 0))
        return CREATESURFACE_ERR;
    code = CreateStartPalette(false);
    if (code != DDINIT_OK)
        return code;
    code = ApplyPaletteOrShifts(nBpp);
    if (code != DDINIT_OK)
        return code;
    HideCursorUntilHidden();
    return DDINIT_OK;
}

int DDInitWindow(HWND hWnd)
{
    RECT rc = {};
    GetClientRect(hWnd, &rc);
    MapWindowPoints(hWnd, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    g_DD.rcClientScreen = rc;
    int w = rc.right - rc.left;
    int h = rc.bottom - rc.top;
    SetScreenRecordSizes(w, h);
    HDC hdc = GetDC(hWnd);
    g_DD.nDesktopBpp = GetDeviceCaps(hdc, BITSPIXEL);
    ReleaseDC(hWnd, hdc);

    int code = CreateDirectDrawObject();
    if (code != DDINIT_OK)
        return code;
    if (FAILED(g_DD.lpDirectDraw->SetCooperativeLevel(hWnd, DDSCL_NORMAL))) {
        ReportLogPrintf("SetCooperativeLevel Err");
        return SETCOOPLEVEL_ERR;
    }
    code = CreatePrimary(DDSCAPS_PRIMARYSURFACE, 0);
    if (code != DDINIT_OK)
        return code;
    // The fills that clear new surfaces need the pixel layout before the first one is made.
    if (g_DD.nDesktopBpp > 8)
        DDGetPixelFormatShifts(g_DD.chTexture);
    if (!DDCreateSurface(&BackBuffer, w, h, 0, 0, 0, 0, 0) ||
        !DDCreateSurface(&FadeSD, w, h, 0, 1, 0, 0, 0))
        return CREATESURFACE_ERR;
    code = CreateStartPalette(true);
    if (code != DDINIT_OK)
        return code;
    code = ApplyPaletteOrShifts(g_DD.nDesktopBpp);
    if (code != DDINIT_OK)
        return code;
    if (FAILED(g_DD.lpDirectDraw->CreateClipper(0, &g_DD.lpDDClipper, nullptr))) {
        g_DD.lpDDClipper = nullptr;
        ReportLogPrintf("CreateClipper Err");
        return CLIPPER_ERR;
    }
    if (FAILED(g_DD.lpDDClipper->SetHWnd(0, hWnd))) {
        ReportLogPrintf("SetHWnd Err");
        return SETHWND_ERR;
    }
    if (FAILED(PrimarySD.lpDD->lpSurface->SetClipper(g_DD.lpDDClipper))) {
        ReportLogPrintf("SetClipper Err");
        return SETCLIPPER_ERR;
    }
    ShowCursorUntilVisible();
    return DDINIT_OK;
}

void DDRelease()
{
    ReleaseDirectDraw();
    ReleaseDirect3D();
    DDClearRestoreList();
    // Message boxes must no longer try to switch a device that is gone.
    g_DD.bInitialised = 0;
}

void DDUnInit() { DDRelease(); }

void DDUseVirtualBackBuffer(int bOn)
{
    DTCONTEXT* con = g_DD.lpDTCon;
    if (!con)
        return;
    if (con->bVirtualBackBuffer && !bOn && VirBackBuffer.lpDT && VirBackBuffer.lpDT->lpSurface)
        DDCopyVirtualBackBuffer(&BackBuffer, &VirBackBuffer);
    con->bVirtualBackBuffer = bOn;
    con->lpTargetSD = bOn ? &BackBuffer : &VirBackBuffer;
    if (con->lpTargetSD->lpDT && con->lpTargetSD->lpDT->lpSurface)
        D3DSetRenderTarget(con->lpTargetSD);
}

int DDResolveBackBuffer(DDSURFACEDATA** lplpSD)
{
    if (g_DD.lpDTCon && g_DD.lpDTCon->bVirtualBackBuffer && *lplpSD == &BackBuffer) {
        *lplpSD = &VirBackBuffer;
        return 1;
    }
    return 0;
}

void DDCopyVirtualBackBuffer(DDSURFACEDATA* lpDst, DDSURFACEDATA* lpSrc)
{
    DTCONTEXT* con = g_DD.lpDTCon;
    if (!con)
        return;
    con->bCopyingVirtual = 1;
    DDSetAlphaOp(D3DTOP_DISABLE);
    DDBlt(lpDst, 0, 0, lpSrc->nWidth, lpSrc->nHeight, lpSrc, 0, 0, 0);
    DDResetAlphaOp();
    con->bCopyingVirtual = 0;
}

int DDPresent(int nRate, int a, int b)
{
    if (!g_DD.lpDTCon || !g_DD.lpDevice)
        return 1;
    if (g_DD.lpDTCon->bVirtualBackBuffer)
        DDCopyVirtualBackBuffer(&BackBuffer, &VirBackBuffer);
    if (!g_DD.bVSync) {
        while (!IsFrameDue(nRate, a, b))
            Sleep(1);
    }
    D3DEndScene();
    HRESULT hr = g_DD.lpDevice->Present(nullptr, nullptr, nullptr, nullptr);
    if (hr == D3DERR_DEVICELOST) {
        if (g_DD.nWindowMode == 0)
            ShowWindow(g_DD.hWnd, SW_SHOWMINNOACTIVE);
        return 0;
    }
    return 1;
}

void DDSetDrawColor(DWORD argb)
{
    if (g_DD.lpDTCon)
        g_DD.lpDTCon->dwDrawColor = argb;
}
void DDResetDrawColor() { DDSetDrawColor(0xFFFFFFFF); }

void DDSetColorOp(int op)
{
    if (g_DD.lpDTCon)
        g_DD.lpDTCon->dwColorOp = op;
}
void DDResetColorOp() { DDSetColorOp(D3DTOP_MODULATE); }

void DDSetAlphaOp(int op)
{
    if (g_DD.lpDTCon)
        g_DD.lpDTCon->dwAlphaOp = op;
}
void DDResetAlphaOp() { DDSetAlphaOp(D3DTOP_SELECTARG1); }

void D3DAdjustTextureSize(int& nWidth, int& nHeight)
{
    if (!g_DD.lpDTCon)
        return;
    AdjustTextureSize(nWidth, nHeight, g_DD.lpDTCon->bPow2Only != 0, g_DD.lpDTCon->bSquareOnly != 0);
}

int D3DCheckTextureSize(int nWidth, int nHeight)
{
    if (!g_DD.lpDTCon)
        return 1;
    const D3DCAPS9& caps = g_DD.lpDTCon->caps;
    int ok = 1;
    if (nWidth > static_cast<int>(caps.MaxTextureWidth)) {
        ReportLogPrintf("このビデオカードでは横幅%dを超える画像はサポートされていません！",
                        static_cast<int>(caps.MaxTextureWidth));
        ok = 0;
    }
    if (nHeight > static_cast<int>(caps.MaxTextureHeight)) {
        ReportLogPrintf("このビデオカードでは縦幅%dを超える画像はサポートされていません！",
                        static_cast<int>(caps.MaxTextureHeight));
        ok = 0;
    }
    return ok;
}

void DDGetPixelFormatShifts(ChannelTable& table)
{
    if (g_DD.lpDTCon || !PrimarySD.lpDD || !PrimarySD.lpDD->lpSurface)
        return;
    DDPIXELFORMAT pf = {};
    pf.dwSize = sizeof pf;
    if (FAILED(PrimarySD.lpDD->lpSurface->GetPixelFormat(&pf)))
        return;
    ChannelTableFromMasks(table, pf.dwRBitMask, pf.dwGBitMask, pf.dwBBitMask, pf.dwRGBBitCount);
}
