// Creating, loading and releasing surface records, the image table load and the restore list.
#include "game/platform/Surfaces.h"

#include "base/ReportLog.h"
#include "game/platform/Bitmaps.h"
#include "game/platform/Blit.h"
#include "game/platform/Display.h"
#include "game/platform/DisplayHooks.h"

#include <d3dx9.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

std::list<DDSURFACEDATA*> g_restoreList;

void CopyName(char* out, const char* text)
{
    std::snprintf(out, 260, "%s", text ? text : "");
}

void AddToRestoreList(DDSURFACEDATA* lpSD)
{
    if (std::find(g_restoreList.begin(), g_restoreList.end(), lpSD) == g_restoreList.end())
        g_restoreList.push_back(lpSD);
}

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
    dt.nSerial = g_DD.lpDTCon->nTextureCount++;
    return D3DCreateQuadBuffer(&dt.lpVB);
}

bool FetchLevel0(DTDATA& dt)
{
    HRESULT hr = dt.lpTexture->GetSurfaceLevel(0, &dt.lpSurface);
    if (FAILED(hr)) {
        dt.lpSurface = nullptr;
        ReportLogPrintf("GetSurfaceLevel Err hr = %lx", static_cast<unsigned long>(hr));
        return false;
    }
    dt.lpSurface->GetDesc(&dt.desc);
    return true;
}

bool CreateBlankD3D(DDSURFACEDATA* lpSD, int nWidth, int nHeight, int bColorKey, int nDDMemType,
                    int nMemType, int bDeferred, int bRestore)
{
    DTDATA& dt = *lpSD->lpDT;
    DTCONTEXT& con = *g_DD.lpDTCon;
    if (!bRestore) {
        CopyName(lpSD->szSurfaceType, "OffScreen");
        CopyName(lpSD->szFileName, "E");
        dt.nMemType = nMemType;
        dt.bColorKey = bColorKey == 1;
        if (!bDeferred && FAILED(NumberAndBuffer(dt))) {
            ReportLogPrintf("CreateVertexBuffer Err");
            return false;
        }
    }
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
    if (dt.nMemType == DTMEMORYTYPE_VIDEO_NORT)
        dt.nMemType = DTMEMORYTYPE_VIDEO_RT;
    if (dt.nMemType == DTMEMORYTYPE_VIDEO_RT) {
        dt.bRenderTarget = 1;
        HRESULT hr = D3DXCreateTexture(g_DD.lpDevice, tw, th, 1, D3DUSAGE_RENDERTARGET, con.fmtTexture,
                                       D3DPOOL_DEFAULT, &dt.lpTexture);
        if (hr == D3DERR_OUTOFVIDEOMEMORY) {
            ReportLogPrintf("VRAM不足のためシステムメモリにテクスチャを作成します。(空)");
            dt.nMemType = DTMEMORYTYPE_SYSTEM;
        } else if (FAILED(hr)) {
            dt.lpTexture = nullptr;
            return false;
        }
    }
    if (dt.nMemType == DTMEMORYTYPE_SYSTEM && !bRestore) {
        dt.bRenderTarget = 0;
        HRESULT hr = D3DXCreateTexture(g_DD.lpDevice, tw, th, 1, D3DUSAGE_DYNAMIC, con.fmtTexture,
                                       D3DPOOL_SYSTEMMEM, &dt.lpTexture);
        if (FAILED(hr)) {
            dt.lpTexture = nullptr;
            ReportLogPrintf("D3DXCreateTexture Err hr = %lx", static_cast<unsigned long>(hr));
            ReportTextureFailure();
            return false;
        }
    }
    if (!dt.lpTexture || !FetchLevel0(dt))
        return false;
    if (dt.nMemType == DTMEMORYTYPE_VIDEO_RT && !bRestore) {
        HRESULT hr = g_DD.lpDevice->CreateOffscreenPlainSurface(dt.desc.Width, dt.desc.Height, dt.desc.Format,
                                                                 D3DPOOL_SYSTEMMEM, &dt.lpSystemSurface, nullptr);
        if (FAILED(hr)) {
            dt.lpSystemSurface = nullptr;
            ReportLogPrintf("CreateOffscreenPlainSurface Err hr = %lx", static_cast<unsigned long>(hr));
            ReportTextureFailure();
            return false;
        }
    }
    lpSD->nWidth = nWidth;
    lpSD->nHeight = nHeight;
    lpSD->nTexWidth = static_cast<int>(dt.desc.Width);
    lpSD->nTexHeight = static_cast<int>(dt.desc.Height);
    if (dt.bRenderTarget && D3DSetRenderTarget(lpSD)) {
        g_DD.lpDevice->Clear(0, nullptr, D3DCLEAR_TARGET, con.dwKeyColor_32, 1.0f, 0);
        if (con.lpTargetSD)
            D3DSetRenderTarget(con.lpTargetSD);
    }
    if (!bRestore)
        AddToRestoreList(lpSD);
    return true;
}

bool CreateBlankDD(DDSURFACEDATA* lpSD, int nWidth, int nHeight, int bColorKey, int nDDMemType)
{
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = nWidth;
    desc.dwHeight = nHeight;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | (nDDMemType == 1 ? DDSCAPS_SYSTEMMEMORY : 0);
    IDirectDrawSurface7*& surface = lpSD->lpDD->lpSurface;
    if (FAILED(g_DD.lpDirectDraw->CreateSurface(&desc, &surface, nullptr))) {
        surface = nullptr;
        if (nDDMemType == 1) {
            ReportLogPrintf("CreateSurface System Err");
            return false;
        }
        nDDMemType = 1;
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
        if (FAILED(g_DD.lpDirectDraw->CreateSurface(&desc, &surface, nullptr))) {
            surface = nullptr;
            ReportLogPrintf("CreateSurface Video -> System Err");
            return false;
        }
    }
    if (bColorKey == 1) {
        DDCOLORKEY key = {g_DD.dwColorKey, g_DD.dwColorKey};
        if (FAILED(surface->SetColorKey(DDCKEY_SRCBLT, &key)))
            ReportLogPrintf("SetColorKey Err");
    }
    lpSD->nWidth = lpSD->nTexWidth = nWidth;
    lpSD->nHeight = lpSD->nTexHeight = nHeight;
    lpSD->nDDMemType = nDDMemType;
    DDFillRect(lpSD, 0, 0, nWidth, nHeight, 0);
    return true;
}

// Size of a bitmap file; the loaded bitmap is deleted again at once.
bool BitmapFileSize(const char* path, int& nWidth, int& nHeight)
{
    HBITMAP hbm = static_cast<HBITMAP>(
        LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    if (!hbm)
        return false;
    BITMAP bm = {};
    GetObjectA(hbm, sizeof bm, &bm);
    DeleteObject(hbm);
    nWidth = bm.bmWidth;
    nHeight = bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight;
    return true;
}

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
    D3DLOCKED_RECT rect = {};
    if (FAILED(dt.lpTexture->LockRect(0, &rect, nullptr, 0)))
        return;
    bool b32 = dt.desc.Format == D3DFMT_A8R8G8B8;
    for (UINT y = 0; y < dt.desc.Height; ++y) {
        BYTE* row = static_cast<BYTE*>(rect.pBits) + static_cast<size_t>(y) * rect.Pitch;
        for (UINT x = 0; x < dt.desc.Width; ++x) {
            if (b32) {
                DWORD& texel = reinterpret_cast<DWORD*>(row)[x];
                if ((texel >> 24) == 0)
                    texel = 0;
            } else {
                WORD& texel = reinterpret_cast<WORD*>(row)[x];
                if ((texel & 0x8000) == 0)
                    texel = 0;
            }
        }
    }
    dt.lpTexture->UnlockRect(0);
}

HRESULT LoadTexture(DTDATA& dt, const char* path, int tw, int th, D3DCOLOR key, bool bSystem)
{
    return D3DXCreateTextureFromFileExA(g_DD.lpDevice, path, tw, th, 1, bSystem ? D3DUSAGE_DYNAMIC : 0,
                                        g_DD.lpDTCon->fmtTexture,
                                        bSystem ? D3DPOOL_SYSTEMMEM : D3DPOOL_MANAGED, D3DX_FILTER_NONE,
                                        D3DX_DEFAULT, key, nullptr, nullptr, &dt.lpTexture);
}

int LoadFileD3D(DDSURFACEDATA* lpSD, const char* path, int bColorKey, int nDDMemType, int nMemType,
                int bDeferred, int bPalIndex, int nMirrorWidth, int nMirrorHeight, int bRestore)
{
    DTDATA& dt = *lpSD->lpDT;
    if (!bRestore) {
        CopyName(lpSD->szSurfaceType, "OffScreenFromFile");
        CopyName(lpSD->szFileName, path);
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
    if (!BitmapFileSize(path, bw, bh)) {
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
            dt.bRenderTarget = 0;
            HRESULT hr = LoadTexture(dt, path, tw, th, key, false);
            if (hr == D3DERR_OUTOFVIDEOMEMORY) {
                ReportLogPrintf("VRAM不足のためシステムメモリにテクスチャを作成します。(%s)", path);
                dt.nMemType = DTMEMORYTYPE_SYSTEM;
            } else if (FAILED(hr)) {
                dt.lpTexture = nullptr;
                ReportLogPrintf("テクスチャの作成に失敗。(%s)", path);
                return hr;
            }
        }
        if (dt.nMemType == DTMEMORYTYPE_SYSTEM && !bRestore) {
            HRESULT hr = LoadTexture(dt, path, tw, th, key, true);
            if (FAILED(hr)) {
                dt.lpTexture = nullptr;
                ReportLogPrintf("D3DXCreateTextureFromFileEx Err %lx %s", static_cast<unsigned long>(hr), path);
                ReportTextureFailure();
                return hr;
            }
        }
        if (!dt.lpTexture || !FetchLevel0(dt))
            return CREATESURFACE_ERR;
        if (dt.bColorKey)
            ZeroTransparentTexels(dt);
        lpSD->nWidth = bw;
        lpSD->nHeight = bh;
        lpSD->nTexWidth = static_cast<int>(dt.desc.Width);
        lpSD->nTexHeight = static_cast<int>(dt.desc.Height);
        if (nMirrorWidth || nMirrorHeight) {
            DDSURFACEDATA temp;
            if (DDCreateSurfaceFromFile(&temp, path, bColorKey, g_DD.nBpp, nDDMemType, nMemType, 0, 0, 0, 0,
                                        0) == 0)
                D3DBuildMirror(lpSD, &temp, nMirrorWidth, nMirrorHeight);
            DDReleaseSurface(&temp);
        }
        if (!bRestore)
            AddToRestoreList(lpSD);
    }
    lpSD->nMirrorWidth = nMirrorWidth;
    lpSD->nMirrorHeight = nMirrorHeight;
    lpSD->nDDMemType = nDDMemType;
    delete[] dt.lpPalIndex;
    dt.lpPalIndex = nullptr;
    if (bPalIndex && g_DD.nBpp != 8 && !bDeferred)
        DDBuildPaletteIndexMap(&dt.lpPalIndex, lpSD);
    return 0;
}

int LoadFileDD(DDSURFACEDATA* lpSD, const char* path, int bColorKey, int nBpp, int nDDMemType,
               int bPalIndex, int nMirrorWidth, int nMirrorHeight)
{
    int bw = 0, bh = 0;
    if (!BitmapFileSize(path, bw, bh)) {
        ECLogWrite(path ? path : "");
        return LOADIMAGE_ERR;
    }
    if (!DDCreateSurface(lpSD, bw, bh, bColorKey, nDDMemType, 0, 0, 0))
        return CREATESURFACE_ERR;
    if (!CopyBitmap(lpSD, path, nBpp, bPalIndex, nMirrorWidth, nMirrorHeight))
        return LOADIMAGE_ERR;
    lpSD->nWidth = lpSD->nTexWidth = bw;
    lpSD->nHeight = lpSD->nTexHeight = bh;
    lpSD->nMirrorWidth = nMirrorWidth;
    lpSD->nMirrorHeight = nMirrorHeight;
    CopyName(lpSD->szFileName, path);
    lpSD->nDDMemType = nDDMemType;
    return 0;
}

} // namespace

std::list<DDSURFACEDATA*>& DDRestoreList() { return g_restoreList; }

void DDClearRestoreList() { g_restoreList.clear(); }

void DDAllocBackEnd(DDSURFACEDATA* lpSD)
{
    if (g_DD.bUseD3D) {
        if (!lpSD->lpDT)
            lpSD->lpDT = new DTDATA;
    } else if (!lpSD->lpDD) {
        lpSD->lpDD = new DDDATA;
    }
}

bool DDCreateSurface(DDSURFACEDATA* lpSD, int nWidth, int nHeight, int bColorKey, int nDDMemType,
                     int nMemType, int bDeferred, int bRestore)
{
    if (!lpSD)
        return false;
    if (g_DD.lpDTCon) {
        DDAllocBackEnd(lpSD);
        return lpSD->lpDT && CreateBlankD3D(lpSD, nWidth, nHeight, bColorKey, nDDMemType, nMemType, bDeferred,
                                            bRestore);
    }
    if (!g_DD.lpDirectDraw)
        return false;
    DDAllocBackEnd(lpSD);
    return lpSD->lpDD && CreateBlankDD(lpSD, nWidth, nHeight, bColorKey, nDDMemType);
}

int DDCreateSurfaceFromFile(DDSURFACEDATA* lpSD, const char* path, int bColorKey, int nBpp,
                            int nDDMemType, int nMemType, int bDeferred, int bPalIndex,
                            int nMirrorWidth, int nMirrorHeight, int bRestore)
{
    if (!lpSD)
        return CREATESURFACE_ERR;
    if (g_DD.lpDTCon) {
        DDAllocBackEnd(lpSD);
        if (!lpSD->lpDT)
            return CREATESURFACE_ERR;
        return LoadFileD3D(lpSD, path, bColorKey, nDDMemType, nMemType, bDeferred, bPalIndex, nMirrorWidth,
                           nMirrorHeight, bRestore);
    }
    if (!g_DD.lpDirectDraw)
        return CREATESURFACE_ERR;
    return LoadFileDD(lpSD, path, bColorKey, nBpp, nDDMemType, bPalIndex, nMirrorWidth, nMirrorHeight);
}

bool DDCheckResult(int code)
{
    if (code == CREATESURFACE_ERR || code == LOADIMAGE_ERR || code == SETCOLORKEY_ERR) {
        ECLogWrite(DDInitErrorName(code));
        return false;
    }
    return true;
}

bool DDLoadImages(DDSURFACEDATA* lpTable, const int* lpIndices, int nCount)
{
    for (int k = 0; k < nCount; ++k) {
        int i = lpIndices[k];
        const ImageDesc& image = g_DD.lpImageTable[i];
        DDSURFACEDATA* lpSD = &lpTable[i];
        DDReleaseSurface(lpSD);
        if (std::strcmp(image.szPath, "E") == 0) {
            if (DDCreateSurface(lpSD, image.nBlankWidth, image.nBlankHeight, image.bColorKey, image.nDDMemType,
                                image.nMemType, image.bDeferred, 0) || image.bOptional)
                continue;
            DDErrorBox("メモリが不足しています！");
            DDPostClose();
            return false;
        }
        int code = DDCreateSurfaceFromFile(lpSD, image.szPath, image.bColorKey, g_DD.nBpp, image.nDDMemType,
                                           image.nMemType, image.bDeferred, image.bPalIndex, image.nMirrorWidth,
                                           image.nMirrorHeight, 0);
        if (DDCheckResult(code) || image.bOptional) {
            if (!DDCheckResult(code))
                DDReleaseSurface(lpSD);
            continue;
        }
        char text[1024];
        std::snprintf(text, sizeof text, "%s の読み込みに失敗！", image.szPath);
        DDErrorBox(text);
        return false;
    }
    return true;
}

namespace {
// Appends a blank surface and its image entry to a vector or list pair and creates the surface.
template <typename SurfaceContainer, typename ImageContainer>
bool AppendBlankSurface(SurfaceContainer& surfaces, ImageContainer& images, int nWidth, int nHeight,
                        int bColorKey, int nDDMemType, int nMemType, int bDeferred)
{
    ImageDesc image = {};
    image.bColorKey = bColorKey;
    image.nDDMemType = nDDMemType;
    image.nMemType = nMemType;
    image.bDeferred = bDeferred;
    surfaces.push_back(DDSURFACEDATA());
    images.push_back(image);
    if (!DDCreateSurface(&surfaces.back(), nWidth, nHeight, bColorKey, nDDMemType, nMemType, bDeferred, 0)) {
        ECLogWrite("CREATESURFACE_ERR");
        return false;
    }
    return true;
}
} // namespace

bool DDAddSurface(cCheckedVector<DDSURFACEDATA>& surfaces, cCheckedVector<ImageDesc>& images,
                  int nWidth, int nHeight, int bColorKey, int nDDMemType, int nMemType, int bDeferred)
{
    return AppendBlankSurface(surfaces, images, nWidth, nHeight, bColorKey, nDDMemType, nMemType, bDeferred);
}

bool DDAddSurfaceToList(cCheckedList<DDSURFACEDATA>& surfaces, cCheckedList<ImageDesc>& images,
                        int nWidth, int nHeight, int bColorKey, int nDDMemType, int nMemType,
                        int bDeferred)
{
    return AppendBlankSurface(surfaces, images, nWidth, nHeight, bColorKey, nDDMemType, nMemType, bDeferred);
}

bool DDRemoveSurfaceFromList(cCheckedList<DDSURFACEDATA>& surfaces, cCheckedList<ImageDesc>& images,
                             DDSURFACEDATA* lpSD)
{
    auto it = surfaces.begin();
    auto imageIt = images.begin();
    for (; it != surfaces.end(); ++it) {
        if (&*it == lpSD)
            break;
        if (imageIt != images.end())
            ++imageIt;
    }
    if (it == surfaces.end())
        return false;
    DDReleaseSurface(&*it);
    surfaces.erase(it);
    if (imageIt != images.end())
        images.erase(imageIt);
    return true;
}

bool DDCheckBitmapSize(int* lpbTooLarge, const char* path, int nMaxWidth, int nMaxHeight)
{
    if (g_DD.lpDTCon)
        return true;
    int w = 0, h = 0;
    if (!BitmapFileSize(path, w, h)) {
        *lpbTooLarge = 0;
        return false;
    }
    *lpbTooLarge = (w > nMaxWidth || h > nMaxHeight) ? 1 : 0;
    return true;
}

bool D3DBuildMirror(DDSURFACEDATA* lpDst, DDSURFACEDATA* lpSrc, int nCellWidth, int nCellHeight)
{
    if (!g_DD.lpDTCon || nCellWidth == 0 || nCellHeight != 0)
        return true;
    if (lpDst->lpDT && lpDst->lpDT->bRenderTarget)
        DDFillRectRGB(lpDst, 0, 0, lpDst->nWidth, lpDst->nHeight, g_DD.lpDTCon->dwTransmit_32);
    int nCells = lpSrc->nWidth / nCellWidth;
    for (int k = 0; k < nCells; ++k) {
        int x = k * nCellWidth;
        DDBltEx(lpDst, x, 0, nCellWidth, lpSrc->nHeight, lpSrc, x + nCellWidth, 0, -nCellWidth, lpSrc->nHeight,
                0);
    }
    return true;
}

void DDReleaseSurface(DDSURFACEDATA* lpSD)
{
    if (!lpSD)
        return;
    if (DTDATA* dt = lpSD->lpDT) {
        SafeRelease(dt->lpTexture);
        SafeRelease(dt->lpExtra);
        SafeRelease(dt->lpVB);
        SafeRelease(dt->lpSystemSurface);
        SafeRelease(dt->lpSurface);
        g_restoreList.remove(lpSD);
        delete[] dt->lpPalIndex;
        delete dt;
        lpSD->lpDT = nullptr;
    }
    if (DDDATA* dd = lpSD->lpDD) {
        SafeRelease(dd->lpSurface);
        delete[] dd->lpPalIndex;
        delete dd;
        lpSD->lpDD = nullptr;
    }
}

void DDReleaseSurfaceVector(cCheckedVector<DDSURFACEDATA>& surfaces)
{
    for (int i = 0; i < static_cast<int>(surfaces.size()); ++i)
        DDReleaseSurface(&surfaces.At(i));
}

void DDReleaseSurfaceList(cCheckedList<DDSURFACEDATA>& surfaces)
{
    for (int i = 0; i < static_cast<int>(surfaces.size()); ++i)
        DDReleaseSurface(&surfaces.At(i));
}
