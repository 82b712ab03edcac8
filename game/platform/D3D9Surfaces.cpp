// The Direct3D 9 back end: textures of blank and loaded surfaces, the restore list, locks, the
// transparent colour in the texture formats and the palettes read from bitmap files.
#include "game/platform/D3D9BackEnd.h"

#include "base/ReportLog.h"
#include "game/platform/BitmapBands.h"
#include "game/platform/Bitmaps.h"
#include "game/platform/Blit.h"
#include "game/platform/Display.h"
#include "game/platform/DisplayBoxes.h"
#include "game/platform/GdiBitmap.h"
#include "game/platform/SurfaceLock.h"
#include "game/platform/Surfaces.h"

#include <d3dx9.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Never destroyed: the game's global objects release their surfaces while static objects are destroyed.
std::list<DDSURFACEDATA*>& g_restoreList = *new std::list<DDSURFACEDATA*>;
// Running total of locks taken on device surfaces. LockTexture raises it and nothing lowers it, so
// it does not tell how many locks are held now; snapshot locks are not counted.
int g_nLocks = 0;
// D3DFMT_UNKNOWN stands for no format chosen: targets then follow the textures' format.
D3DFORMAT g_fmtRenderTargets = D3DFMT_UNKNOWN;

// A render target's texture of tw × th: in the textures' format as D3DX makes it (which may give
// another format where the driver has no render targets of it), or in the format a test set.
HRESULT CreateRenderTargetTexture(int tw, int th, IDirect3DTexture9** lplpTexture)
{
    if (g_fmtRenderTargets != D3DFMT_UNKNOWN)
        return g_DD.lpDevice->CreateTexture(static_cast<UINT>(tw), static_cast<UINT>(th), 1, D3DUSAGE_RENDERTARGET,
                                            g_fmtRenderTargets, D3DPOOL_DEFAULT, lplpTexture, nullptr);
    return D3DXCreateTexture(g_DD.lpDevice, tw, th, 1, D3DUSAGE_RENDERTARGET, g_DD.lpDTCon->fmtTexture,
                             D3DPOOL_DEFAULT, lplpTexture);
}

void AddToRestoreList(DDSURFACEDATA* lpSD)
{
    // A surface created again without a release in between must still appear once, or a walk of
    // the list would handle it twice.
    if (std::find(g_restoreList.begin(), g_restoreList.end(), lpSD) == g_restoreList.end())
        g_restoreList.push_back(lpSD);
}

// The box appears only when DDSetTextureErrorText has set a text, but DDPostClose runs either way.
// Callers return their error right after this.
void ReportTextureFailure()
{
    const std::string& text = g_DD.lpDTCon->strTextureError;
    if (!text.empty())
        DDErrorBox(text.c_str());
    DDPostClose();
}

// Gives a new Direct3D record its texture number and vertex buffer.
HRESULT NumberAndBuffer(DTDATA& dt)
{
    // The number is used up even if the buffer then fails, so numbers may have gaps but none is
    // given twice from this counter.
    dt.nSerial = g_DD.lpDTCon->nTextureCount++;
    return D3DCreateQuadBuffer(&dt.lpVB);
}

bool FetchLevel0(DTDATA& dt)
{
    // GetSurfaceLevel adds a reference of its own, so lpSurface has to be released as well as
    // lpTexture; ReleasePart does both.
    HRESULT hr = dt.lpTexture->GetSurfaceLevel(0, &dt.lpSurface);
    if (FAILED(hr)) {
        dt.lpSurface = nullptr;
        ReportLogPrintf("GetSurfaceLevel Err hr = %lx", static_cast<unsigned long>(hr));
        return false;
    }
    // The description holds the size and format the texture really got, which may differ from what
    // was asked. The surfaces' texture sizes and the alpha tests are taken from it.
    dt.lpSurface->GetDesc(&dt.desc);
    return true;
}

// Builds a surface without a picture in up to three steps: the record's names and buffer, the
// texture (a render target, or system memory when asked for or when video memory runs out), then
// level 0 and the system-memory copy that locks need. A restore repeats only what a device reset
// destroys.
bool CreateBlankTexture(DDSURFACEDATA* lpSD, int nWidth, int nHeight, int bColorKey, int nDDMemType, int nMemType,
                        int bDeferred, int bRestore)
{
    DTDATA& dt = *lpSD->lpDT;
    DTCONTEXT& con = *g_DD.lpDTCon;
    // A restore keeps the names, memory type, key flag, texture number and vertex buffer of the
    // first creation, and ignores the arguments for them.
    if (!bRestore) {
        DDNameSurface(lpSD->szSurfaceType, "OffScreen");
        DDNameSurface(lpSD->szFileName, "E");
        dt.nMemType = nMemType;
        dt.bColorKey = bColorKey == 1;
        if (!bDeferred && FAILED(NumberAndBuffer(dt))) {
            ReportLogPrintf("CreateVertexBuffer Err");
            return false;
        }
    }
    // A deferred surface gets its sizes only: no number, buffer, texture or place in the restore
    // list. Until the texture exists, the texture size equals the requested one.
    if (bDeferred) {
        lpSD->nWidth = lpSD->nTexWidth = nWidth;
        lpSD->nHeight = lpSD->nTexHeight = nHeight;
        lpSD->nDDMemType = nDDMemType;
        return true;
    }
    int tw = nWidth, th = nHeight;
    D3DAdjustTextureSize(tw, th);
    if (!D3DCheckTextureSize(tw, th))
        ReportLogPrintf("上記の理由でテクスチャの描画が失敗する可能性があります。(空)");
    // For a blank surface both video types mean a render target, so the tests below need to know
    // only one of them.
    if (dt.nMemType == DTMEMORYTYPE_VIDEO_NORT)
        dt.nMemType = DTMEMORYTYPE_VIDEO_RT;
    if (dt.nMemType == DTMEMORYTYPE_VIDEO_RT) {
        dt.bRenderTarget = 1;
        HRESULT hr = D3DCounted(CreateRenderTargetTexture(tw, th, &dt.lpTexture), &dt.lpTexture);
        if (hr == D3DERR_OUTOFVIDEOMEMORY) {
            ReportLogPrintf("VRAM不足のためシステムメモリにテクスチャを作成します。(空)");
            // On a first creation, changing the type here makes the next block create the texture
            // in system memory, and it also skips the system copy further down.
            dt.nMemType = DTMEMORYTYPE_SYSTEM;
        } else if (FAILED(hr)) {
            dt.lpTexture = nullptr;
            return false;
        }
    }
    // System-memory textures outlive a device reset, so a restore keeps the existing one instead
    // of creating it again.
    if (dt.nMemType == DTMEMORYTYPE_SYSTEM && !bRestore) {
        dt.bRenderTarget = 0;
        HRESULT hr = D3DCounted(D3DXCreateTexture(g_DD.lpDevice, tw, th, 1, D3DUSAGE_DYNAMIC, con.fmtTexture,
                                                  D3DPOOL_SYSTEMMEM, &dt.lpTexture),
                                &dt.lpTexture);
        if (FAILED(hr)) {
            dt.lpTexture = nullptr;
            ReportLogPrintf("D3DXCreateTexture Err hr = %lx", static_cast<unsigned long>(hr));
            ReportTextureFailure();
            return false;
        }
    }
    // Writes to a system-memory texture go to its snapshot alone, so clearing that on a restore
    // would lose them. In the other cases the snapshot describes texels that are gone.
    if (dt.nMemType != DTMEMORYTYPE_SYSTEM || !bRestore)
        dt.snapshot.clear();
    dt.nTexelStamp = D3DNewTexelStamp();
    if (!dt.lpTexture || !FetchLevel0(dt))
        return false;
    // A default-pool render target cannot be locked, so LockTexture reads it through this copy.
    // GetRenderTargetData needs the same size and format, hence the values from desc. The copy
    // lives in system memory and survives a reset, so a restore does not make it again.
    if (dt.nMemType == DTMEMORYTYPE_VIDEO_RT && !bRestore) {
        HRESULT hr =
            D3DCounted(g_DD.lpDevice->CreateOffscreenPlainSurface(dt.desc.Width, dt.desc.Height, dt.desc.Format,
                                                                  D3DPOOL_SYSTEMMEM, &dt.lpSystemSurface, nullptr),
                       &dt.lpSystemSurface);
        if (FAILED(hr)) {
            dt.lpSystemSurface = nullptr;
            ReportLogPrintf("CreateOffscreenPlainSurface Err hr = %lx", static_cast<unsigned long>(hr));
            ReportTextureFailure();
            return false;
        }
    }
    lpSD->nWidth = nWidth;
    lpSD->nHeight = nHeight;
    // The surface keeps the requested size while the texture may be larger. A caller working out
    // texture coordinates has to divide by these two.
    lpSD->nTexWidth = static_cast<int>(dt.desc.Width);
    lpSD->nTexHeight = static_cast<int>(dt.desc.Height);
    // Clear works on the current target, so the new texture has to become the target first. It
    // starts out filled with the opaque key colour, and afterwards the target named in the context
    // is set again.
    if (dt.bRenderTarget && D3DSetRenderTarget(lpSD)) {
        g_DD.lpDevice->Clear(0, nullptr, D3DCLEAR_TARGET, con.dwKeyColor_32, 1.0f, 0);
        if (con.lpTargetSD)
            D3DSetRenderTarget(con.lpTargetSD);
    }
    if (!bRestore)
        AddToRestoreList(lpSD);
    return true;
}

// Key colour for D3DX, which compares alpha too, so it is made opaque: red 255, green 0, blue 255
// gives 0xFFFF00FF. A black key gives 0xFF000000, which differs from the 0 that turns keying off.
// In 16-bit mode the colour comes from the bitmap's colour table through TakeColorTableKey.
D3DCOLOR LoadColorKey()
{
    const DTCONTEXT& con = *g_DD.lpDTCon;
    const RGBTRIPLE& rgb = g_DD.nBpp == 16 ? con.rgbTransmit_16 : con.rgbTransmit;
    return 0xFF000000u | (DWORD(rgb.rgbtRed) << 16) | (DWORD(rgb.rgbtGreen) << 8) | rgb.rgbtBlue;
}

// The colour key turns key texels into transparent black; some D3DX versions keep the colour
// under alpha 0, so every texel with alpha 0 is made 0 after loading.
void ZeroTransparentTexels(DTDATA& dt)
{
    // Needs desc, so FetchLevel0 must have run. If the lock fails the texels stay as loaded.
    D3DLOCKED_RECT rect = {};
    if (FAILED(dt.lpTexture->LockRect(0, &rect, nullptr, 0)))
        return;
    bool b32 = dt.desc.Format == D3DFMT_A8R8G8B8;
    for (UINT y = 0; y < dt.desc.Height; ++y) {
        // Pitch is in bytes and may exceed the width times the texel size, so each row is found
        // from it and not from the previous row's end.
        BYTE* row = static_cast<BYTE*>(rect.pBits) + static_cast<size_t>(y) * rect.Pitch;
        for (UINT x = 0; x < dt.desc.Width; ++x) {
            if (b32) {
                DWORD& texel = reinterpret_cast<DWORD*>(row)[x];
                if ((texel >> 24) == 0)
                    texel = 0;
            } else {
                WORD& texel = reinterpret_cast<WORD*>(row)[x];
                // The top bit is taken as the alpha, as in A1R5G5B5: 0x7C1F becomes 0, while
                // 0xFC1F is kept.
                if ((texel & 0x8000) == 0)
                    texel = 0;
            }
        }
    }
    dt.lpTexture->UnlockRect(0);
}

// The alpha bits of a texel of the texture's format (0: the format has no alpha, every texel is
// opaque); false for a format whose alpha this does not know.
bool AlphaMaskOf(D3DFORMAT format, DWORD& mask)
{
    switch (format) {
    case D3DFMT_A8R8G8B8: mask = 0xFF000000u; return true;
    case D3DFMT_A1R5G5B5: mask = 0x8000u; return true;
    case D3DFMT_A4R4G4B4: mask = 0xF000u; return true;
    // The unused top bits of the X formats hold no alpha, so these two share the mask 0 with
    // R5G6B5.
    case D3DFMT_X8R8G8B8:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_R5G6B5: mask = 0; return true;
    default: return false;
    }
}

// The most texels one piece of a picture load converts: a picture of the screen's size loads
// whole, a huge one in bands of rows, between which a requested stop is taken. (One conversion of
// a 4096 × 4096 picture took the device's converter over 10 s on a loaded machine.)
constexpr int64_t kBandTexels = int64_t(1) << 20;

// The file's bytes; false when it cannot be read whole. Another program may hold the file open
// for writing (a paint program saving it): the read shares it.
bool ReadPictureFile(const char* path, std::vector<uint8_t>& bytes)
{
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size = {};
    // ReadFile takes a 32-bit count, so a larger file is refused. An empty file also counts as
    // unreadable.
    bool read = GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart <= MAXDWORD;
    if (read) {
        bytes.resize(size_t(size.QuadPart));
        DWORD got = 0;
        // A file that shrank after its size was taken gives fewer bytes and fails here, so half a
        // picture is not passed on.
        read = ReadFile(file, bytes.data(), DWORD(bytes.size()), &got, nullptr) && got == bytes.size();
    }
    CloseHandle(file);
    return read;
}

// Loads the picture into level 0 band by band, each band at its own rows. The last band's target
// reaches the texture's bottom and every band's its right edge, as a whole load's does, so the
// texels beside and below the picture come out as a whole load leaves them. E_ABORT once a stop
// is requested.
HRESULT LoadBands(IDirect3DTexture9* texture, const std::vector<uint8_t>& file, const BitmapBandSource& source,
                  D3DCOLOR key)
{
    IDirect3DSurface9* level = nullptr;
    HRESULT hr = texture->GetSurfaceLevel(0, &level);
    if (FAILED(hr))
        return hr;
    D3DSURFACE_DESC desc = {};
    level->GetDesc(&desc);
    // A picture 4096 wide gets 1048576 / 4096 = 256 rows a band, so one of 4096 rows takes 16
    // bands. A row wider than the limit would give 0 rows and a loop that does not advance, hence
    // the minimum of 1. The width must not be 0.
    const int32_t rows = int32_t(std::max<int64_t>(1, kBandTexels / source.nWidth));
    for (int32_t top = 0; top < source.nHeight && SUCCEEDED(hr); top += rows) {
        // Asked before each band, the first included. The bands already loaded stay in the
        // texture, which the caller then releases.
        if (PictureLoadStopped()) {
            hr = E_ABORT;
            break;
        }
        const int32_t bottom = std::min(source.nHeight, top + rows);
        const std::vector<uint8_t> band = CutBitmapBand(file, source, top, bottom);
        // With 256 rows a band, a picture 4000 high in a texture 4096 high has its last band start
        // at row 3840 and end at 4000, but its target runs on to 4096. Without a filter nothing is
        // stretched, and D3DX makes the texels outside the band transparent black.
        const RECT target = {0, top, LONG(desc.Width), bottom == source.nHeight ? LONG(desc.Height) : bottom};
        hr = D3DXLoadSurfaceFromFileInMemory(level, nullptr, &target, band.data(), UINT(band.size()), nullptr,
                                             D3DX_FILTER_NONE, key, nullptr);
    }
    // Reached after a stop or a failed band too, so the reference to the level is given back on
    // every path after it was taken.
    level->Release();
    return hr;
}

// A huge uncompressed bitmap loads in bands; E_ABORT when a stop came between two.
HRESULT LoadTextureInBands(DTDATA& dt, const std::vector<uint8_t>& file, const BitmapBandSource& source, int tw,
                           int th, D3DCOLOR key, bool bSystem)
{
    // A local pointer keeps dt unchanged until the whole picture is in: after a stop or an error
    // dt has no half-loaded texture to release.
    IDirect3DTexture9* texture = nullptr;
    HRESULT hr = D3DCounted(D3DXCreateTexture(g_DD.lpDevice, UINT(tw), UINT(th), 1, bSystem ? D3DUSAGE_DYNAMIC : 0,
                                              g_DD.lpDTCon->fmtTexture, bSystem ? D3DPOOL_SYSTEMMEM : D3DPOOL_MANAGED,
                                              &texture),
                            &texture);
    if (FAILED(hr))
        return hr;
    hr = LoadBands(texture, file, source, key);
    if (FAILED(hr)) {
        texture->Release();
        return hr;
    }
    dt.lpTexture = texture;
    return hr;
}

// E_ABORT when a stop is requested before the load or between its bands.
HRESULT LoadTexture(DTDATA& dt, const char* path, int tw, int th, D3DCOLOR key, bool bSystem)
{
    // Makes the texture in the managed pool, or in system memory for bSystem. It reads the file
    // itself and gives D3DX the bytes, cut into bands only for a bitmap above kBandTexels.
    if (PictureLoadStopped())
        return E_ABORT;
    std::vector<uint8_t> file;
    // When the bytes cannot be read, D3DX gets the path and opens the file itself, so the result
    // is its own success or error code.
    if (!ReadPictureFile(path, file))
        return D3DCounted(D3DXCreateTextureFromFileExA(g_DD.lpDevice, path, tw, th, 1, bSystem ? D3DUSAGE_DYNAMIC : 0,
                                                       g_DD.lpDTCon->fmtTexture,
                                                       bSystem ? D3DPOOL_SYSTEMMEM : D3DPOOL_MANAGED, D3DX_FILTER_NONE,
                                                       D3DX_DEFAULT, key, nullptr, nullptr, &dt.lpTexture),
                          &dt.lpTexture);
    BitmapBandSource source;
    // The product is taken in 64 bits because two large sizes would overflow an int. A picture of
    // 1024 × 1024 is exactly the limit and still loads whole; one more row puts it in bands.
    if (ReadBitmapBandSource(file, source) && int64_t(source.nWidth) * source.nHeight > kBandTexels)
        return LoadTextureInBands(dt, file, source, tw, th, key, bSystem);
    // The bytes just read, so the file is read once.
    return D3DCounted(D3DXCreateTextureFromFileInMemoryEx(g_DD.lpDevice, file.data(), UINT(file.size()), tw, th, 1,
                                                          bSystem ? D3DUSAGE_DYNAMIC : 0, g_DD.lpDTCon->fmtTexture,
                                                          bSystem ? D3DPOOL_SYSTEMMEM : D3DPOOL_MANAGED,
                                                          D3DX_FILTER_NONE, D3DX_DEFAULT, key, nullptr, nullptr,
                                                          &dt.lpTexture),
                      &dt.lpTexture);
}

// Returns 0, one of the project's error codes, or the HRESULT of a failed load. After an error the
// record may already have a number and a buffer; they stay in lpDT until ReleasePart frees them.
int LoadTextureFile(DDSURFACEDATA* lpSD, const char* path, int bColorKey, int nDDMemType, int nMemType, int bDeferred,
                    int bPalIndex, int nMirrorWidth, int nMirrorHeight, int bRestore)
{
    DTDATA& dt = *lpSD->lpDT;
    if (!bRestore) {
        DDNameSurface(lpSD->szSurfaceType, "OffScreenFromFile");
        DDNameSurface(lpSD->szFileName, path);
        dt.nMemType = nMemType;
        dt.bColorKey = bColorKey == 1;
        if (!bDeferred) {
            HRESULT hr = NumberAndBuffer(dt);
            if (FAILED(hr)) {
                ReportLogPrintf("CreateVertexBuffer Err %lx", static_cast<unsigned long>(hr));
                return CREATESURFACE_ERR;
            }
        }
    }
    int bw = 0, bh = 0;
    // The size comes from the file before any texture is made, so a deferred surface knows its
    // size too, and a file that cannot be measured ends the load here.
    if (!BitmapFileSize(path, bw, bh)) {
        // A null or empty path fails without a line in the log.
        if (path && path[0])
            ReportLogPrintf("LoadImage Err %s", path);
        return LOADIMAGE_ERR;
    }
    if (bDeferred) {
        lpSD->nWidth = lpSD->nTexWidth = bw;
        lpSD->nHeight = lpSD->nTexHeight = bh;
    } else {
        int tw = bw, th = bh;
        D3DAdjustTextureSize(tw, th);
        if (!D3DCheckTextureSize(tw, th))
            ReportLogPrintf("上記の理由でテクスチャの描画が失敗する可能性があります。(%s)", path);
        // Only a colour-keyed surface has transparent texels; a plain one keeps every colour
        // (the transparent-colour reader itself loads the key colour this way).
        D3DCOLOR key = dt.bColorKey ? LoadColorKey() : 0;
        if (dt.nMemType == DTMEMORYTYPE_VIDEO_NORT) {
            ECLogWrite("DDCreateSurfaceFromFile Err DTMEMORYTYPE_VIDEO_NORTの指定は未対応です。"
                       "DTMEMORYTYPE_VIDEO_RTでテクスチャを作成します。");
            dt.nMemType = DTMEMORYTYPE_VIDEO_RT;
        }
        if (dt.nMemType == DTMEMORYTYPE_VIDEO_RT) {
            // Despite its memory type, a loaded picture is an ordinary managed texture. This flag,
            // not the type, makes locks go to the texture or its snapshot instead of through a
            // system copy.
            dt.bRenderTarget = 0;
            HRESULT hr = LoadTexture(dt, path, tw, th, key, false);
            // Tested before the other errors because E_ABORT is a failure code as well and would
            // be reported as a broken picture.
            if (hr == E_ABORT)
                return LOADSTOPPED_ERR;
            if (hr == D3DERR_OUTOFVIDEOMEMORY) {
                ReportLogPrintf("VRAM不足のためシステムメモリにテクスチャを作成します。(%s)", path);
                // Lets the system-memory block below try the same file again on a first load.
                dt.nMemType = DTMEMORYTYPE_SYSTEM;
            } else if (FAILED(hr)) {
                dt.lpTexture = nullptr;
                ReportLogPrintf("テクスチャの作成に失敗。(%s)", path);
                return hr;
            }
        }
        // As with blank surfaces, a restore leaves a system-memory texture and its snapshot as
        // they are.
        if (dt.nMemType == DTMEMORYTYPE_SYSTEM && !bRestore) {
            HRESULT hr = LoadTexture(dt, path, tw, th, key, true);
            if (hr == E_ABORT)
                return LOADSTOPPED_ERR;
            if (FAILED(hr)) {
                dt.lpTexture = nullptr;
                ReportLogPrintf("D3DXCreateTextureFromFileEx Err %lx %s", static_cast<unsigned long>(hr), path);
                ReportTextureFailure();
                return hr;
            }
        }
        if (dt.nMemType != DTMEMORYTYPE_SYSTEM || !bRestore)
            dt.snapshot.clear();
        dt.nTexelStamp = D3DNewTexelStamp();
        if (!dt.lpTexture || !FetchLevel0(dt))
            return CREATESURFACE_ERR;
        // Comes after FetchLevel0, which fills the format and size it reads, and before the alpha
        // scan, which should see the final texels.
        if (dt.bColorKey)
            ZeroTransparentTexels(dt);
        lpSD->nWidth = bw;
        lpSD->nHeight = bh;
        lpSD->nTexWidth = static_cast<int>(dt.desc.Width);
        lpSD->nTexHeight = static_cast<int>(dt.desc.Height);
        // Loads the same file a second time as the source for the mirrored cells. The mirror sizes
        // passed are 0, so the inner load builds no mirror and does not nest further. If it fails,
        // the surface keeps the picture unmirrored and the load still succeeds.
        if (nMirrorWidth || nMirrorHeight) {
            DDSURFACEDATA temp;
            if (DDCreateSurfaceFromFile(&temp, path, bColorKey, g_DD.nBpp, nDDMemType, nMemType, 0, 0, 0, 0,
                                        0) == 0)
                D3DBuildMirror(lpSD, &temp, nMirrorWidth, nMirrorHeight);
            // Runs after a failed load too, since that may leave a record behind.
            DDReleaseSurface(&temp);
        }
        if (!bRestore)
            AddToRestoreList(lpSD);
        // Last of the steps that change texels, so the flags describe the keyed and mirrored
        // result.
        D3DScanTextureAlpha(dt);
    }
    lpSD->nMirrorWidth = nMirrorWidth;
    lpSD->nMirrorHeight = nMirrorHeight;
    lpSD->nDDMemType = nDDMemType;
    // A surface loaded again may still have the map of its former picture. The new map is built
    // from the surface, so a deferred one, which has no texels yet, gets none.
    delete[] dt.lpPalIndex;
    dt.lpPalIndex = nullptr;
    if (bPalIndex && g_DD.nBpp != 8 && !bDeferred)
        DDBuildPaletteIndexMap(&dt.lpPalIndex, lpSD);
    return 0;
}

// A texture the device only draws from: its texels change by locks alone. A texture in system
// memory, which the device never draws from, is read and written in its snapshot alone: a lock of
// the device's texture would wait for every draw queued before it.
bool SnapshotFits(const cSurfaceLock& lock, DDSURFACEDATA* lpSD)
{
    const DTDATA& dt = *lpSD->lpDT;
    // The device itself changes the texels of the back buffer and of render targets, so a snapshot
    // of them could go stale unnoticed.
    if (lpSD == &BackBuffer || !dt.lpTexture || dt.bRenderTarget)
        return false;
    return lock.m_bReadOnly || dt.nMemType == DTMEMORYTYPE_SYSTEM;
}

bool TakeSnapshot(DTDATA& dt)
{
    D3DLOCKED_RECT rect = {};
    if (dt.nMemType != DTMEMORYTYPE_SYSTEM)
        D3DCountBatchEnd(BATCHEND_SURFACE_READ);
    if (FAILED(dt.lpSurface->LockRect(&rect, nullptr, D3DLOCK_READONLY)))
        return false;
    const BYTE* bits = static_cast<const BYTE*>(rect.pBits);
    // Copies whole rows with their padding, so the device's pitch also fits the snapshot: a pitch
    // of 1024 bytes and 256 rows make 262144 bytes.
    dt.snapshot.assign(bits, bits + static_cast<size_t>(rect.Pitch) * dt.desc.Height);
    dt.nSnapshotPitch = rect.Pitch;
    dt.lpSurface->UnlockRect();
    return true;
}

// A read of a loaded texture, or any lock of one in system memory, from its snapshot (taken by the
// first lock): no device lock.
bool LockSnapshot(cSurfaceLock& lock, DDSURFACEDATA* lpSD)
{
    DTDATA& dt = *lpSD->lpDT;
    // An empty snapshot means none has been taken since the texels last changed.
    if (dt.snapshot.empty() && !TakeSnapshot(dt))
        return false;
    lock.m_lpSD = lpSD;
    // The pointer lasts only while the snapshot does: a device write lock, a reload or a release
    // of this surface ends it, even if the lock object still exists.
    lock.m_lpBits = dt.snapshot.data();
    // The lock counts its pitch in pixels: 1024 bytes at 4 bytes a pixel give 256.
    lock.m_nPitch = dt.nSnapshotPitch / lock.m_nBytes;
    // Tells Unlock that there is nothing to give back to the device.
    lock.m_bInMemory = true;
    return true;
}

// A lock of the back buffer or a texture itself: for one the device holds (not in system memory)
// a read of its dots (bRead) or a write of its texels.
bool LockDeviceSurface(DTDATA& dt, D3DLOCKED_RECT& rect, DWORD flags, bool bRead)
{
    if (dt.nMemType != DTMEMORYTYPE_SYSTEM)
        D3DCountBatchEnd(bRead ? BATCHEND_SURFACE_READ : BATCHEND_TEXTURE_WRITE);
    return SUCCEEDED(dt.lpSurface->LockRect(&rect, nullptr, flags));
}

// Picks one of three ways: the snapshot, the system copy of a render target, or a device lock of
// the surface. The lock object is filled in only when that way succeeds.
bool LockTexture(cSurfaceLock& lock, DDSURFACEDATA* lpSD)
{
    DTDATA* dt = lpSD ? lpSD->lpDT : nullptr;
    if (!dt || !dt->lpSurface)
        return false;
    // Whoever locks to write may write any texel (in a system-memory texture's snapshot too), or
    // any alpha.
    if (!lock.m_bReadOnly)
        dt->nTexelStamp = D3DNewTexelStamp();
    if (SnapshotFits(lock, lpSD))
        return LockSnapshot(lock, lpSD);
    if (!lock.m_bReadOnly) {
        // The holder may write half-transparent texels, so what D3DScanTextureAlpha found no
        // longer holds. With the snapshot gone, the next read lock copies the new texels.
        dt->bBinaryAlpha = dt->bClearTexels = 0;
        dt->snapshot.clear();
    }
    const DWORD flags = lock.m_bReadOnly ? D3DLOCK_READONLY : 0;
    D3DLOCKED_RECT rect = {};
    // The back buffer is left out because it is locked directly, whatever its flag says; Unlock
    // makes the same choice in the same order.
    if (dt->bRenderTarget && lpSD != &BackBuffer) {
        // While the copy still matches the target, the read back from the device, which waits for
        // queued drawing, is skipped.
        const bool bCopyCurrent = dt->lpSystemSurface && dt->bSystemCurrent && D3DKeepsRenderTargetCopies();
        if (!bCopyCurrent)
            D3DCountBatchEnd(BATCHEND_SURFACE_READ);
        if (!bCopyCurrent &&
            (!dt->lpSystemSurface || FAILED(g_DD.lpDevice->GetRenderTargetData(dt->lpSurface, dt->lpSystemSurface)))) {
            ECLogWrite("FAILED( lpDevice->GetRenderTargetData(lpSD->lpDT->lpSurface,lpSD->lpDT->lpSystemSurface) )");
            return false;
        }
        // What the holder writes goes back to the target when unlocked: the copy stays current.
        dt->bSystemCurrent = 1;
        if (FAILED(dt->lpSystemSurface->LockRect(&rect, nullptr, flags))) {
            ECLogWrite("FAILED( lpSD->lpDT->lpSystemSurface->LockRect(&lock, NULL, 0) )");
            return false;
        }
    } else if (!LockDeviceSurface(*dt, rect, flags, lpSD == &BackBuffer || lock.m_bReadOnly)) {
        DDDebugErrorBox("FAILED( lpSD->lpDT->lpSurface->LockRect(&(lock), NULL, 0) )");
        return false;
    }
    ++dt->nLocks;
    ++g_nLocks;
    lock.m_lpSD = lpSD;
    lock.m_lpBits = static_cast<BYTE*>(rect.pBits);
    lock.m_nPitch = rect.Pitch / lock.m_nBytes;
    return true;
}

// Direct3D 16-bit: the 8-bit colour of an 8-bit bitmap's entry 0 becomes the loading key.
bool TakeColorTableKey(const char* path)
{
    cDibFile dib(path);
    if (!dib.Ok())
        return false;
    RGBQUAD entry = {};
    // Only an 8-bit bitmap changes the key. Another depth still returns true and leaves the
    // previous key in place; false means the file could not be read as a bitmap.
    if (dib.Bits() == 8 && dib.TableEntry(0, entry))
        g_DD.lpDTCon->rgbTransmit_16 = {entry.rgbBlue, entry.rgbGreen, entry.rgbRed};
    return true;
}

} // namespace

// Applies to render targets created or restored from now on; existing ones keep their format.
// D3DFMT_UNKNOWN goes back to the textures' format.
void SetRenderTargetFormat(D3DFORMAT format) { g_fmtRenderTargets = format; }

void DDSetTextureErrorText(const char* text)
{
    // A null text becomes an empty one, which means no box. Without a Direct3D context the text is
    // dropped, so it has to be set after the context exists.
    if (g_DD.lpDTCon)
        g_DD.lpDTCon->strTextureError = text ? text : "";
}

// The live list itself, not a copy: a release made while walking it removes the element under the
// walker.
std::list<DDSURFACEDATA*>& DDRestoreList() { return g_restoreList; }

// Forgets the pointers only; the surfaces and their textures stay.
void DDClearRestoreList() { g_restoreList.clear(); }

int D3DLockCount() { return g_nLocks; }

bool cD3D9BackEnd::CreateBlank(DDSURFACEDATA* lpSD, int nWidth, int nHeight, int bColorKey, int nDDMemType,
                               int nMemType, int bDeferred, int bRestore)
{
    if (!g_DD.lpDTCon)
        return false;
    // The record is made once and kept through failures and restores, so a restore finds the
    // settings of the first creation.
    if (!lpSD->lpDT)
        lpSD->lpDT = new DTDATA;
    return CreateBlankTexture(lpSD, nWidth, nHeight, bColorKey, nDDMemType, nMemType, bDeferred, bRestore);
}

// The unnamed argument has no effect here: the texture's format comes from the context.
int cD3D9BackEnd::CreateFromFile(DDSURFACEDATA* lpSD, const char* path, int bColorKey, int, int nDDMemType,
                                 int nMemType, int bDeferred, int bPalIndex, int nMirrorWidth, int nMirrorHeight,
                                 int bRestore)
{
    if (!g_DD.lpDTCon)
        return CREATESURFACE_ERR;
    if (!lpSD->lpDT)
        lpSD->lpDT = new DTDATA;
    return LoadTextureFile(lpSD, path, bColorKey, nDDMemType, nMemType, bDeferred, bPalIndex, nMirrorWidth,
                           nMirrorHeight, bRestore);
}

void cD3D9BackEnd::ReleasePart(DDSURFACEDATA* lpSD)
{
    DTDATA* dt = lpSD->lpDT;
    // Lets a surface that was not created, or was already released, pass through without effect.
    if (!dt)
        return;
    SafeRelease(dt->lpTexture);
    SafeRelease(dt->lpExtra);
    SafeRelease(dt->lpVB);
    SafeRelease(dt->lpSystemSurface);
    SafeRelease(dt->lpSurface);
    // Must come before the record goes away for good, or a later restore would reach a released
    // surface.
    g_restoreList.remove(lpSD);
    delete[] dt->lpPalIndex;
    delete dt;
    lpSD->lpDT = nullptr;
}

// Makes a blank texture in the managed pool, which Direct3D itself brings back after a reset, so
// it does not join the restore list. Its texels are not filled here; the caller has to write them.
bool D3DCreateManagedTexture(DDSURFACEDATA* lpSD, int nWidth, int nHeight)
{
    if (!g_DD.lpDTCon)
        return false;
    if (!lpSD->lpDT)
        lpSD->lpDT = new DTDATA;
    DTDATA& dt = *lpSD->lpDT;
    DDNameSurface(lpSD->szSurfaceType, "OffScreen");
    DDNameSurface(lpSD->szFileName, "E");
    dt.nMemType = DTMEMORYTYPE_VIDEO_RT;
    dt.bColorKey = 1;
    if (FAILED(NumberAndBuffer(dt))) {
        ReportLogPrintf("CreateVertexBuffer Err");
        return false;
    }
    int tw = nWidth, th = nHeight;
    D3DAdjustTextureSize(tw, th);
    HRESULT hr = D3DCounted(g_DD.lpDevice->CreateTexture(static_cast<UINT>(tw), static_cast<UINT>(th), 1, 0,
                                                         g_DD.lpDTCon->fmtTexture, D3DPOOL_MANAGED, &dt.lpTexture,
                                                         nullptr),
                            &dt.lpTexture);
    if (FAILED(hr)) {
        dt.lpTexture = nullptr;
        ReportLogPrintf("CreateTexture Err hr = %lx (%dx%d)", static_cast<unsigned long>(hr), tw, th);
        return false;
    }
    dt.nTexelStamp = D3DNewTexelStamp();
    if (!FetchLevel0(dt))
        return false;
    lpSD->nWidth = nWidth;
    lpSD->nHeight = nHeight;
    lpSD->nTexWidth = static_cast<int>(dt.desc.Width);
    lpSD->nTexHeight = static_cast<int>(dt.desc.Height);
    return true;
}

// Draws each cell of lpSrc mirrored left to right into the same cell of lpDst. Only a width with
// no height is handled; other sizes draw nothing and still return true.
bool D3DBuildMirror(DDSURFACEDATA* lpDst, DDSURFACEDATA* lpSrc, int nCellWidth, int nCellHeight)
{
    if (!g_DD.lpDTCon || nCellWidth == 0 || nCellHeight != 0)
        return true;
    // A target is filled first, so columns beyond the last whole cell hold the transparent value.
    // Another kind of texture keeps its former texels there.
    if (lpDst->lpDT && lpDst->lpDT->bRenderTarget)
        DDFillRectRGB(lpDst, 0, 0, lpDst->nWidth, lpDst->nHeight, g_DD.lpDTCon->dwTransmit_32);
    // Rounds down: a source 100 wide with cells of 32 gives 3 cells, and columns 96 to 99 are not
    // mirrored.
    int nCells = lpSrc->nWidth / nCellWidth;
    for (int k = 0; k < nCells; ++k) {
        int x = k * nCellWidth;
        // The source starts at the cell's right edge with a negative width, so it is read
        // backwards: with cells of 32, cell 1 goes to x = 32 and is read from 64 down.
        DDBltEx(lpDst, x, 0, nCellWidth, lpSrc->nHeight, lpSrc, x + nCellWidth, 0, -nCellWidth, lpSrc->nHeight, 0);
    }
    return true;
}

bool cD3D9BackEnd::ReadBitmapTable(const char* path, BitmapTable& table) { return ReadBitmapTableGdi(path, table); }

bool cD3D9BackEnd::Lock(cSurfaceLock& lock, DDSURFACEDATA* lpSD, int)
{
    // Both may replace the surface. The lock records the replacement, which Unlock then compares
    // with BackBuffer.
    ResolveMirror(&lpSD);
    ResolveBackBuffer(&lpSD);
    return LockTexture(lock, lpSD);
}

// Call it only after a Lock that succeeded, since m_lpSD is used untested. Its branches must match
// those of LockTexture, so that the surface unlocked is the one that was locked.
int cD3D9BackEnd::Unlock(cSurfaceLock& lock)
{
    DDSURFACEDATA* lpSD = lock.m_lpSD;
    DTDATA* dt = lpSD->lpDT;
    // A snapshot lock holds nothing on the device, and a surface released during the lock has no
    // record left.
    if (!dt || lock.m_bInMemory)
        return 0;
    HRESULT hr = D3D_OK;
    if (lpSD == &BackBuffer) {
        hr = dt->lpSurface->UnlockRect();
        if (hr != D3D_OK)
            ECLogWrite("Back :: D3D_OK != m_lpSD->lpDT->lpSurface->UnlockRect();");
    } else if (dt->bRenderTarget) {
        hr = dt->lpSystemSurface->UnlockRect();
        if (hr != D3D_OK)
            ECLogWrite("D3D_OK != m_lpSD->lpDT->lpSystemSurface->UnlockRect();");
        // The render target gets back what may have changed: nothing after a read.
        if (lock.m_bReadOnly || lock.m_nWriteLeft >= lock.m_nWriteRight || lock.m_nWriteTop >= lock.m_nWriteBottom)
            return static_cast<int>(hr);
        // Only this rectangle goes back: 10, 20 to 42, 52 copies 32 × 32 texels to the same place.
        // The holder must keep it around all it wrote, because the copy counts as current
        // afterwards and a difference would not be noticed.
        RECT written = {lock.m_nWriteLeft, lock.m_nWriteTop, lock.m_nWriteRight, lock.m_nWriteBottom};
        POINT at = {written.left, written.top};
        D3DCountBatchEnd(BATCHEND_TEXTURE_WRITE);
        // Direct3D refuses this while the source is locked, so it has to follow UnlockRect.
        hr = g_DD.lpDevice->UpdateSurface(dt->lpSystemSurface, &written, dt->lpSurface, &at);
        if (FAILED(hr))
            DDDebugErrorBox("FAILED( lpDevice->UpdateSurface(m_lpSD->lpDT->lpSystemSurface, NULL, "
                            "m_lpSD->lpDT->lpSurface, NULL)");
    } else {
        hr = dt->lpSurface->UnlockRect();
        if (hr != D3D_OK)
            ECLogWrite("D3D_OK != m_lpSD->lpDT->lpSurface->UnlockRect();");
    }
    return static_cast<int>(hr);
}

PixelLayout cD3D9BackEnd::Layout(DDSURFACEDATA* lpDst)
{
    PixelLayout layout = DDDisplayLayout(lpDst);
    layout.bD3D = true;
    // A null surface or one without a record counts as having no keyed texels.
    layout.bKeyedTexels = lpDst && lpDst->lpDT && lpDst->lpDT->bColorKey;
    return layout;
}

// Needs the Direct3D context to exist. Sets the key colour in the forms the other methods use.
void cD3D9BackEnd::SetTransmit(BYTE r, BYTE g, BYTE b)
{
    DTCONTEXT& con = *g_DD.lpDTCon;
    // RGBTRIPLE stores blue first, so the order is turned round here.
    con.rgbTransmit = {b, g, r};
    ECLogPrintf("SetTrans lpDTCon->rgbTransmit.rgbtRed = %d,lpDTCon->rgbTransmit.rgbtGreen = %d,"
                "lpDTCon->rgbTransmit.rgbtBlue = %d",
                r, g, b);
    // At other depths only rgbTransmit changes and the values derived from it keep their former
    // contents.
    if (g_DD.nBpp != 16 && g_DD.nBpp != 32)
        return;
    // Loading turns key texels into transparent black, so the transparent value is 0 in both
    // formats, while the key colour itself is kept opaque beside it.
    con.dwTransmit_32 = 0;
    con.dwKeyColor_32 = OpaqueARGB(r, g, b);
    con.wTransmit_16 = 0;
    if (g_DD.nBpp == 32) {
        con.wKeyColor_16 = 0;
        g_DD.dwColorKey = 0;
    } else {
        // In 16-bit mode g_DD.dwColorKey is left alone: TakeTransmit has already put the raw texel
        // there.
        con.wKeyColor_16 = KeyTexel16(r, g, b, g_DD.chTexture);
    }
}

// Takes the picture's top left pixel as the transparent colour. The lock must cover a loaded
// surface of the same file as path.
bool cD3D9BackEnd::TakeTransmit(const char* path, const cSurfaceLock& lock)
{
    const BYTE* p = lock.PixelAt(0, 0);
    if (lock.m_nBytes == 4) {
        // A 32-bit pixel lies in memory as blue, green, red, alpha.
        SetTransmit(p[2], p[1], p[0]);
        return true;
    }
    WORD texel = *reinterpret_cast<const WORD*>(p);
    g_DD.dwColorKey = texel;
    // Reads the file again for the full 8-bit colour, which the 16-bit texel has lost.
    if (!TakeColorTableKey(path))
        return false;
    const ChannelTable& t = g_DD.chTexture;
    // The channels are passed unscaled: with a shift of 11 and a maximum of 31, the texel 0xF81F
    // gives red 31, not 255.
    SetTransmit(static_cast<BYTE>((texel >> t.nShift[CH_R]) & t.nMax[CH_R]),
                static_cast<BYTE>((texel >> t.nShift[CH_G]) & t.nMax[CH_G]),
                static_cast<BYTE>((texel >> t.nShift[CH_B]) & t.nMax[CH_B]));
    ECLogPrintf("SetTrans(filename) lpDTCon->wTransmit_16 = (%x)", g_DD.lpDTCon->wTransmit_16);
    return true;
}

WORD cD3D9BackEnd::PalToRGB16(const PALENTRY&)
{
    ECLogWrite("DDPalToRGB16はDirect3Dでは未対応");
    return 0;
}

// Gives the loading key of 16-bit mode as an opaque colour, or 0 when there is no Direct3D
// context.
DWORD DDKeyColorAsARGB16()
{
    if (!g_DD.lpDTCon)
        return 0;
    const RGBTRIPLE& rgb = g_DD.lpDTCon->rgbTransmit_16;
    return OpaqueARGB(rgb.rgbtRed, rgb.rgbtGreen, rgb.rgbtBlue);
}

void cD3D9BackEnd::SwatchLockFailed() { ECLogWrite("DDSetPalette_UnPal Lock Err"); }

int cD3D9BackEnd::FadeUnPal(DDSURFACEDATA*, int, BYTE, BYTE, BYTE, DDSURFACEDATA*)
{
    ECLogWrite("D3DではDDFade_UnPalは未対応");
    return 1;
}

// Finds out whether each texel is either fully clear or fully opaque (bBinaryAlpha) and, if so,
// whether one of them is clear (bClearTexels). Both flags at 0 also cover textures that were not
// examined, so 0 does not prove that half-transparent texels exist.
void D3DScanTextureAlpha(DTDATA& dt)
{
    dt.bBinaryAlpha = dt.bClearTexels = 0;
    DWORD mask = 0;
    if (dt.bRenderTarget || dt.nMemType != DTMEMORYTYPE_VIDEO_RT || !dt.lpTexture || !AlphaMaskOf(dt.desc.Format, mask))
        return;
    // Without alpha every texel is opaque: binary, with none clear.
    if (mask == 0) {
        dt.bBinaryAlpha = 1;
        return;
    }
    D3DLOCKED_RECT rect = {};
    // A read-only lock does not mark the managed texture as changed, so Direct3D need not upload
    // it again.
    if (FAILED(dt.lpTexture->LockRect(0, &rect, nullptr, D3DLOCK_READONLY)))
        return;
    // The mask also tells the texel size: 0xFF000000 needs 32 bits, 0x8000 and 0xF000 fit in 16.
    const bool b32 = mask > 0xFFFF;
    bool bBinary = true, bClear = false;
    for (UINT y = 0; y < dt.desc.Height && bBinary; ++y) {
        const BYTE* row = static_cast<const BYTE*>(rect.pBits) + static_cast<size_t>(y) * rect.Pitch;
        for (UINT x = 0; x < dt.desc.Width; ++x) {
            const DWORD alpha = (b32 ? reinterpret_cast<const DWORD*>(row)[x] : reinterpret_cast<const WORD*>(row)[x]) & mask;
            bClear = bClear || alpha == 0;
            // In A4R4G4B4 an alpha of 0x7000 is neither 0 nor 0xF000 and ends the scan. One such
            // texel settles the answer, so the rest need not be read.
            if (alpha != 0 && alpha != mask) {
                bBinary = false;
                break;
            }
        }
    }
    dt.lpTexture->UnlockRect(0);
    dt.bBinaryAlpha = bBinary;
    // A scan that ended early has not seen all texels, so what it found about clear ones is not
    // used.
    dt.bClearTexels = bBinary && bClear;
}
