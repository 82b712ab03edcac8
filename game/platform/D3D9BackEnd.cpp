// The Direct3D 9 back end: start-up, release, the frame, the draw state and virtual back buffer,
// recovery after a lost device and the dialog mode.
#include "game/platform/D3D9BackEnd.h"

#include "base/ReportLog.h"
#include "game/platform/Blit.h"
#include "game/platform/Display.h"
#include "game/platform/DisplayDriver.h"
#include "game/platform/DisplayHooks.h"
#include "game/platform/DrawBatch.h"
#include "game/platform/LostDevice.h"
#include "game/platform/Surfaces.h"

#include <cstring>

namespace {

// The static destructors remove a state object still left at exit.
struct ContextReaper {
    // Has nothing to do after cD3D9BackEnd::Close, which deletes the context and sets the pointer
    // to null. It frees the context alone and leaves the device and the Direct3D object as they
    // are.
    ~ContextReaper()
    {
        delete g_DD.lpDTCon;
        g_DD.lpDTCon = nullptr;
    }
} g_contextReaper;

HRESULT DeviceCooperativeLevel() { return g_DD.lpDevice->TestCooperativeLevel(); }

// Recovery asks for the device state through this pointer, so a replacement probe can stand in for
// the device's own answer. SetCooperativeLevelProbe with null puts the device back.
CooperativeLevelFn g_pfnCooperativeLevel = DeviceCooperativeLevel;

void HideCursorUntilHidden()
{
    // ShowCursor changes a counter and returns its new value, and the cursor shows while that is 0
    // or more. One call may not be enough: from 2 the loop goes through 1 and 0 and stops at -1.
    while (ShowCursor(FALSE) >= 0) {
    }
}

// Desktop refresh rate 60 Hz for a vsync'd window, when the desktop allows it.
void SwitchDesktopTo60Hz()
{
    DEVMODEA dm = {};
    dm.dmSize = sizeof dm;
    // Just the frequency is marked as valid, so the desktop keeps its resolution and colour depth.
    dm.dmFields = DM_DISPLAYFREQUENCY;
    dm.dmDisplayFrequency = 60;
    // CDS_TEST asks whether the mode would work without switching. A desktop that refuses it keeps
    // its rate, and start-up goes on.
    if (ChangeDisplaySettingsA(&dm, CDS_TEST) != DISP_CHANGE_SUCCESSFUL)
        return;
    LONG result = ChangeDisplaySettingsA(&dm, CDS_FULLSCREEN);
    if (result != DISP_CHANGE_SUCCESSFUL)
        ReportLogPrintf("ChangeDisplaySettings Err = %lx", static_cast<unsigned long>(result));
}

void FillPresentParameters(DTCONTEXT& con, int nWidth, int nHeight)
{
    D3DPRESENT_PARAMETERS& pp = con.d3dpp;
    // Clears the whole structure, so this must run before D3DInitDevice fills in the formats, swap
    // effect and flags.
    pp = {};
    if (g_DD.nWindowMode == 1) {
        // Size and refresh rate stay 0 in a window: Direct3D then takes the size from the window's
        // client area, and a windowed device must not name a rate.
        pp.Windowed = TRUE;
        if (g_DD.bVSync)
            SwitchDesktopTo60Hz();
    } else {
        pp.Windowed = FALSE;
        pp.BackBufferWidth = nWidth;
        pp.BackBufferHeight = nHeight;
        // Full screen asks the device for the rate directly, so the desktop switch above is not
        // needed there.
        pp.FullScreen_RefreshRateInHz = 60;
    }
    pp.PresentationInterval = g_DD.bVSync ? D3DPRESENT_INTERVAL_DEFAULT : D3DPRESENT_INTERVAL_IMMEDIATE;
}

// Picks the back buffer and texture formats together with the channel tables that describe them.
// Format and table have to change as a pair, or code that builds pixels by hand would put channels
// in the wrong bits. Depths other than 16 and 32 return false, which ends start-up.
bool ChooseFormats(DTCONTEXT& con, int nBpp)
{
    if (nBpp == 32) {
        con.fmtBackBuffer = D3DFMT_X8R8G8B8;
        con.fmtTexture = D3DFMT_A8R8G8B8;
        g_DD.chTexture = g_chA8R8G8B8;
        return true;
    }
    if (nBpp == 16) {
        // In 16 bits the window and the full screen differ: 5 bits of green and an alpha bit in a
        // window, 6 bits of green on the full screen. Textures have the alpha bit in both.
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
    // CreateDevice may write into the structure it is given, so a copy is passed and con.d3dpp
    // stays as requested for the second attempt.
    D3DPRESENT_PARAMETERS pp = con.d3dpp;
    HRESULT hr = g_DD.lpD3D->CreateDevice(0, D3DDEVTYPE_HAL, hWnd, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                          &pp, &g_DD.lpDevice);
    const char* kind = "Device HAL-HARD";
    if (FAILED(hr)) {
        // Hardware vertex processing was refused, so the same request is repeated from fresh
        // parameters with vertices processed in software.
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
    // Keeps what Direct3D filled in, such as the real back buffer size of a window. RestoreSurface
    // resets the device with these values.
    con.d3dpp = pp;
    con.fmtDisplay = pp.BackBufferFormat;
    return true;
}

// Dresses the device's own back buffer as an ordinary surface record, so that blits can use it
// like the others. It has a surface but no texture, and counts as a render target. Needs a created
// device and context.
bool SetUpBackBuffer(int nWidth, int nHeight)
{
    // An existing data block is reused, so a second start does not leak the first one.
    if (!BackBuffer.lpDT)
        BackBuffer.lpDT = new DTDATA;
    DTDATA& dt = *BackBuffer.lpDT;
    BackBuffer.nWidth = BackBuffer.nTexWidth = nWidth;
    BackBuffer.nHeight = BackBuffer.nTexHeight = nHeight;
    BackBuffer.nDDMemType = 0;
    dt.nMemType = 0;
    DDNameSurface(BackBuffer.szSurfaceType, "BackBuffer");
    dt.lpTexture = nullptr;
    dt.lpSystemSurface = nullptr;
    dt.bColorKey = 0;
    dt.bRenderTarget = 1;
    HRESULT hr = D3DCreateQuadBuffer(&dt.lpVB);
    if (FAILED(hr)) {
        ReportLogPrintf("Back CreateVertexBuffer Err %lx", static_cast<unsigned long>(hr));
        return false;
    }
    // GetBackBuffer adds a reference, which ReleaseBackBufferSurface has to give back before a
    // reset.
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
    // The virtual back buffer starts switched off, and the copy flag is cleared before the two
    // screen-sized surfaces are made.
    DDUseVirtualBackBuffer(0);
    g_DD.lpDTCon->bCopyingVirtual = 0;
    DDCreateSurface(&VirBackBuffer, nWidth, nHeight, 0, 0, 0, 0, 0);
    DDNameSurface(VirBackBuffer.szSurfaceType, "VirBackBuffer");
    DDCreateSurface(&WorkSD, nWidth, nHeight, 0, 0, 0, 0, 0);
    DDNameSurface(WorkSD.szSurfaceType, "WorkSD");
}

// The device must hold no default-pool object when it is reset: the quad ring, the textures
// outside system memory and the back buffer's surface are released, the implicit back buffer
// becomes the render target again and the bound texture and streams are let go.
void ReleaseDefaultPool()
{
    // The shared helpers go first, then the surfaces on the restore list. A reset fails while a
    // default-pool object is still alive.
    D3DReleaseQuadRing();
    D3DReleaseDotTextures();
    for (DDSURFACEDATA* lpSD : DDRestoreList()) {
        DTDATA* dt = lpSD->lpDT;
        // System memory survives a reset, so those surfaces keep their contents. Records without a
        // data block have nothing to release.
        if (!dt || dt->nMemType == DTMEMORYTYPE_SYSTEM)
            continue;
        SafeRelease(dt->lpTexture);
        SafeRelease(dt->lpSurface);
    }
}

void ReleaseBackBufferSurface()
{
    IDirect3DDevice9* dev = g_DD.lpDevice;
    // The device holds a reference to its current render target. Binding the back buffer lets go
    // of a surface texture that was the target, which ReleaseDefaultPool has released but not
    // unbound.
    if (BackBuffer.lpDT && BackBuffer.lpDT->lpSurface)
        dev->SetRenderTarget(0, BackBuffer.lpDT->lpSurface);
    dev->SetTexture(0, nullptr);
    dev->SetStreamSource(0, nullptr, 0, 0);
    dev->SetIndices(nullptr);
    // The bindings were changed directly on the device, so the remembered state no longer matches
    // and is dropped.
    D3DForgetDeviceState();
    if (BackBuffer.lpDT)
        SafeRelease(BackBuffer.lpDT->lpSurface);
}

// Rebuilds the records on the restore list with the sizes, key setting and memory types they
// already hold. Surfaces with a file are read again; blank ones are made empty. A failure is
// logged and the loop goes on, so one bad picture does not stop the others.
void RecreateSurfaces()
{
    int i = 0;
    for (DDSURFACEDATA* lpSD : DDRestoreList()) {
        ECLogPrintf("i = %d lpSD->szSurfaceType = %s lpSD->szFileName = %s Size = (%d,%d)", i++, lpSD->szSurfaceType,
                    lpSD->szFileName, lpSD->nWidth, lpSD->nHeight);
        DTDATA* dt = lpSD->lpDT;
        if (!dt)
            continue;
        if (!DDIsBlankSurface(lpSD)) {
            // A local copy keeps the file name apart from the record that is being rebuilt under
            // it.
            char path[260];
            std::memcpy(path, lpSD->szFileName, sizeof path);
            // The two calls report success in opposite ways: 0 here, nonzero from DDCreateSurface
            // below.
            if (DDCreateSurfaceFromFile(lpSD, path, dt->bColorKey, g_DD.nBpp, lpSD->nDDMemType, dt->nMemType, 0, 0,
                                        lpSD->nMirrorWidth, lpSD->nMirrorHeight, 1) != 0)
                ECLogWrite("Err");
        } else {
            if (!DDCreateSurface(lpSD, lpSD->nWidth, lpSD->nHeight, dt->bColorKey, lpSD->nDDMemType, dt->nMemType, 0,
                                 1))
                ECLogWrite("Err");
            // The drawing a blank surface held has no file to come back from, so the record is
            // marked for its owner to draw again.
            lpSD->bLost = 1;
        }
    }
}

} // namespace

cSurfaceBackEnd& D3D9BackEnd()
{
    // Never destroyed: global objects of other files release their surfaces and fonts through it
    // while the program's static objects are destroyed, in an order no file controls.
    static cD3D9BackEnd* const lpBackEnd = new cD3D9BackEnd;
    return *lpBackEnd;
}

void SetCooperativeLevelProbe(CooperativeLevelFn fn)
{
    g_pfnCooperativeLevel = fn ? fn : DeviceCooperativeLevel;
}

HRESULT D3DCooperativeLevel() { return g_pfnCooperativeLevel(); }

HRESULT D3DCreateQuadBuffer(IDirect3DVertexBuffer9** lplpVB)
{
    *lplpVB = nullptr;
    // The managed pool lets the buffer survive a device reset, so ReleaseDefaultPool need not
    // touch it. It holds four vertices, one quad.
    return D3DCounted(g_DD.lpDevice->CreateVertexBuffer(4 * sizeof(D3DQUADVERTEX), D3DUSAGE_WRITEONLY, QUAD_FVF,
                                                        D3DPOOL_MANAGED, lplpVB, nullptr),
                      lplpVB);
}

bool cD3D9BackEnd::Open() { return D3DInitDevice(g_DD.hWnd, g_DD.nWidth, g_DD.nHeight, g_DD.nBpp) != 0; }

// Order matters throughout: the Direct3D object, then the context, the capabilities, the present
// parameters, the device, its default state, and last the surfaces that need a device. Returns 0
// at the first step that fails; what was made by then stays in g_DD, where Close finds it through
// lpD3D.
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
    // Read before surfaces are created, because D3DAdjustTextureSize shapes texture sizes by the
    // first two flags.
    con.bPow2Only = (con.caps.TextureCaps & D3DPTEXTURECAPS_POW2) != 0;
    con.bSquareOnly = (con.caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY) != 0;
    con.bDynamicTextures = (con.caps.Caps2 & D3DCAPS2_DYNAMICTEXTURES) != 0;
    con.d3dpp.SwapEffect = (con.caps.Caps3 & D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD)
                               ? D3DSWAPEFFECT_DISCARD : D3DSWAPEFFECT_COPY;
    if (!ChooseFormats(con, nBpp))
        return 0;
    con.d3dpp.BackBufferFormat = con.fmtBackBuffer;
    con.d3dpp.BackBufferCount = 1;
    // No multisampling, together with the lockable back buffer below, is also what
    // SetDialogBoxMode demands of the device.
    con.d3dpp.MultiSampleType = D3DMULTISAMPLE_NONE;
    con.d3dpp.hDeviceWindow = nullptr;
    con.d3dpp.EnableAutoDepthStencil = FALSE;
    con.d3dpp.AutoDepthStencilFormat = con.fmtBackBuffer;
    // Without this flag the back buffer could not be locked for direct pixel access.
    con.d3dpp.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    if (!CreateDevice(hWnd, con))
        return 0;
    // The device must exist by now; drawing starts from these states and the reset colour and
    // operations.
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

// Runs after creation and again after a reset, which returns the device to Direct3D's own
// defaults. Does nothing without a device.
void D3DSetDefaultRenderStates()
{
    IDirect3DDevice9* dev = g_DD.lpDevice;
    if (!dev)
        return;
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    dev->SetRenderState(D3DRS_ZENABLE, FALSE);
    dev->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    // The blend is source x alpha + destination x (1 - alpha): alpha 255 replaces the dot and
    // alpha 0 leaves it as it was.
    dev->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    dev->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
    dev->SetRenderState(D3DRS_COLORVERTEX, TRUE);
    for (DWORD sampler = 0; sampler < 3; ++sampler) {
        dev->SetSamplerState(sampler, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
        dev->SetSamplerState(sampler, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
        // Point sampling takes one texel per dot, so neighbouring colours, the transparent one
        // included, are not mixed at the edges.
        dev->SetSamplerState(sampler, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        dev->SetSamplerState(sampler, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    }
}

// Releases from the outside in: surfaces and helper buffers while the device still exists, then
// the device, then the Direct3D object, and the context last. A second call finds lpD3D null and
// just clears the restore list.
void cD3D9BackEnd::Close()
{
    if (g_DD.lpD3D) {
        // The table may not exist yet when start-up stopped early, so the pointer is tested along
        // with the count.
        for (int i = 0; g_DD.lpSurfaceTable && i < g_DD.nSurfaceCount; ++i)
            DDReleaseSurface(&g_DD.lpSurfaceTable[i]);
        DDReleaseSurface(&WorkSD);
        DDReleaseSurface(&VirBackBuffer);
        DDReleaseSurface(&BackBuffer);
        D3DReleaseScaledCopies();
        D3DReleaseKeptDots();
        D3DReleaseLensGather();
        D3DReleaseScaledGather();
        D3DReleaseQuadBuffers();
        D3DReleaseDotTextures();
        SafeRelease(g_DD.lpDevice);
        SafeRelease(g_DD.lpD3D);
        delete g_DD.lpDTCon;
        g_DD.lpDTCon = nullptr;
    }
    DDClearRestoreList();
}

void cD3D9BackEnd::UseVirtualBackBuffer(int bOn)
{
    DTCONTEXT* con = g_DD.lpDTCon;
    if (!con)
        return;
    // Switching from on to off copies the virtual picture to the real back buffer first, so
    // drawing that follows continues on what was there. Needs the virtual surface to exist, which
    // it does not yet during start-up.
    if (con->bVirtualBackBuffer && !bOn && VirBackBuffer.lpDT && VirBackBuffer.lpDT->lpSurface)
        CopyVirtualBackBuffer(&BackBuffer, &VirBackBuffer);
    con->bVirtualBackBuffer = bOn;
    con->lpTargetSD = bOn ? &BackBuffer : &VirBackBuffer;
    if (con->lpTargetSD->lpDT && con->lpTargetSD->lpDT->lpSurface)
        D3DSetRenderTarget(con->lpTargetSD);
}

int cD3D9BackEnd::ResolveBackBuffer(DDSURFACEDATA** lplpSD)
{
    // Replaces the pointer just for BackBuffer and just while the virtual buffer is on. The 1
    // tells the caller that it was swapped.
    if (g_DD.lpDTCon && g_DD.lpDTCon->bVirtualBackBuffer && *lplpSD == &BackBuffer) {
        *lplpSD = &VirBackBuffer;
        return 1;
    }
    return 0;
}

void cD3D9BackEnd::ResolveMirror(DDSURFACEDATA** lplpSD)
{
    // Follows one link; a mirror of the twin itself is not looked up.
    if (*lplpSD && (*lplpSD)->lpMirror)
        *lplpSD = (*lplpSD)->lpMirror;
}

void cD3D9BackEnd::CopyVirtualBackBuffer(DDSURFACEDATA* lpDst, DDSURFACEDATA* lpSrc)
{
    DTCONTEXT* con = g_DD.lpDTCon;
    if (!con)
        return;
    // The flag marks this blit as the copy between the two buffers for the time of the call and
    // must be cleared again afterwards.
    con->bCopyingVirtual = 1;
    // The alpha operation is switched off for a whole copy and reset afterwards. The earlier
    // operation is not saved, so a caller that had set one must set it again.
    SetAlphaOp(D3DTOP_DISABLE);
    DDBlt(lpDst, 0, 0, lpSrc->nWidth, lpSrc->nHeight, lpSrc, 0, 0, 0);
    DDResetAlphaOp();
    con->bCopyingVirtual = 0;
}

int cD3D9BackEnd::Present(int nRate, int a, int b)
{
    if (!g_DD.lpDTCon || !g_DD.lpDevice)
        return 1;
    // The copy comes before the queue is drawn, so if the blit is queued it still reaches this
    // frame.
    if (g_DD.lpDTCon->bVirtualBackBuffer)
        CopyVirtualBackBuffer(&BackBuffer, &VirBackBuffer);
    // What a batch left open still holds belongs to this frame.
    DDDrawQueued();
    // Paced with vertical sync as well: a present that does not wait for it (no sync under a
    // virtual display, a 120 or 144 Hz monitor) must not make the frame shorter than its time.
    while (!IsFrameDue(nRate, a, b))
        Sleep(1);
    // The scene has to be ended before Present. This comes after the wait, once the frame is due.
    D3DEndScene();
    HRESULT hr = g_DD.lpDevice->Present(nullptr, nullptr, nullptr, nullptr);
    D3DCountPresent();
    // Just a lost device returns 0, the sign for the caller to begin recovery. Other failures
    // count as presented. On the full screen the window is minimised without taking the focus from
    // the program that has it now.
    if (hr == D3DERR_DEVICELOST) {
        if (g_DD.nWindowMode == 0)
            ShowWindow(g_DD.hWnd, SW_SHOWMINNOACTIVE);
        return 0;
    }
    return 1;
}

void cD3D9BackEnd::SetDrawColor(DWORD argb)
{
    if (g_DD.lpDTCon)
        g_DD.lpDTCon->dwDrawColor = argb;
}

void cD3D9BackEnd::SetColorOp(int op)
{
    if (g_DD.lpDTCon)
        g_DD.lpDTCon->dwColorOp = op;
}

void cD3D9BackEnd::SetAlphaOp(int op)
{
    if (g_DD.lpDTCon)
        g_DD.lpDTCon->dwAlphaOp = op;
}

// Without a context the answer is modulate, so callers get a usable operation before start-up and
// after Close.
int cD3D9BackEnd::AlphaOp() { return g_DD.lpDTCon ? g_DD.lpDTCon->dwAlphaOp : D3DTOP_MODULATE; }

void D3DAdjustTextureSize(int& nWidth, int& nHeight)
{
    if (!g_DD.lpDTCon)
        return;
    AdjustTextureSize(nWidth, nHeight, g_DD.lpDTCon->bPow2Only != 0, g_DD.lpDTCon->bSquareOnly != 0);
}

// Tests both directions before returning, so a picture too large in width and height logs both
// messages. Without a context there are no limits to compare with, and the answer is 1.
int D3DCheckTextureSize(int nWidth, int nHeight)
{
    if (!g_DD.lpDTCon)
        return 1;
    const D3DCAPS9& caps = g_DD.lpDTCon->caps;
    int ok = 1;
    // The limit is unsigned; the cast keeps the comparison signed, so a negative width is not
    // taken for a huge one.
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

// Brings the device back in a fixed order: end the scene, release what a reset forbids, reset, set
// the states again, then rebuild surfaces and fonts. Returns 0 while the device cannot be reset
// yet; the releases have been done by then, and a later call repeats them.
int cD3D9BackEnd::RestoreSurface()
{
    ECLogWrite("Restore In");
    if (!g_DD.lpDevice)
        return 0;
    // An open scene survives a reset on some drivers and then refuses every later BeginScene.
    D3DEndScene();
    ReleaseDefaultPool();
    // Fonts are told before the reset, so that they can let go of device objects, and told again
    // once surfaces exist.
    NotifyFontsLost();
    ReleaseBackBufferSurface();
    ECLogWrite("a-");
    // Not-reset is the one state in which Reset can work. While the device is still lost, the
    // attempt ends here.
    if (g_pfnCooperativeLevel() != D3DERR_DEVICENOTRESET) {
        ECLogWrite("復旧失敗…リセット可能な状態ではありません…");
        return 0;
    }
    ECLogWrite("a");
    // Reset may write into its parameters, so a copy is passed and the stored set stays fit for
    // another attempt.
    D3DPRESENT_PARAMETERS pp = g_DD.lpDTCon->d3dpp;
    if (FAILED(g_DD.lpDevice->Reset(&pp)))
        return 0;
    D3DForgetDeviceState();
    D3DSetDefaultRenderStates();
    // The surface taken before the reset is gone, so the new back buffer is fetched into the same
    // record.
    g_DD.lpDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &BackBuffer.lpDT->lpSurface);
    RecreateSurfaces();
    NotifyFontsRestored();
    if (g_DD.nWindowMode == 0)
        ShowWindow(g_DD.hWnd, SW_SHOWNORMAL);
    ECLogWrite("Restore Out");
    return 1;
}

bool cD3D9BackEnd::Restore()
{
    // Logs that this call is not supported here and reports success; recovery under Direct3D goes
    // through RestoreSurface.
    ECLogWrite("D3DではDDRestoreは未対応");
    return true;
}

// Lets ordinary windows dialogs show over the full screen. Turning it on makes the cursor visible,
// and turning it off hides it again; the result is 1 when the device accepted the change.
int cD3D9BackEnd::SetDialogMode(int bOn)
{
    if (!g_DD.lpDevice)
        return 0;
    if (bOn) {
        // Dialog mode cannot be switched between the begin and the end of a scene.
        D3DEndScene();
        if (g_DD.lpDevice->SetDialogBoxMode(TRUE) != D3D_OK) {
            ECLogWrite("D3D_OK != lpDevice->SetDialogBoxMode(TRUE)");
            return 0;
        }
        ShowCursor(TRUE);
        return 1;
    }
    HideCursorUntilHidden();
    return g_DD.lpDevice->SetDialogBoxMode(FALSE) == D3D_OK ? 1 : 0;
}
