// The Direct3D 9 back end: what the draws that gather source dots through kept maps share (the
// lens over the screen copy, the scaled blit from a render target): whether the device can, how a
// map names a source texel, and the check each makes once per device of its gather against the
// memory display's rule.
#include "game/platform/D3D9BackEnd.h"

#include "base/ReportLog.h"
#include "game/platform/SurfaceLock.h"

#include <algorithm>
#include <cstring>

namespace {

bool g_bMapChannelsSwapped = false;

} // namespace

bool D3DCanGatherThroughMaps()
{
    const DTCONTEXT& con = *g_DD.lpDTCon;
    return con.caps.PixelShaderVersion >= D3DPS_VERSION(2, 0) &&
           SUCCEEDED(g_DD.lpD3D->CheckDeviceFormat(con.nAdapter, con.devType, con.fmtDisplay, 0, D3DRTYPE_TEXTURE,
                                                   kGatherMapFormat));
}

DWORD D3DMapFraction(int texel, int size)
{
    return std::max<DWORD>(1, static_cast<DWORD>((texel + 0.5) / size * 65535.0 + 0.5));
}

void SetGatherMapChannelsSwapped(bool bSwapped) { g_bMapChannelsSwapped = bSwapped; }

void D3DSwapMapChannelsIfSet(const D3DLOCKED_RECT& rect, int w, int h)
{
    if (!g_bMapChannelsSwapped)
        return;
    for (int v = 0; v < h; ++v) {
        DWORD* row = reinterpret_cast<DWORD*>(static_cast<BYTE*>(rect.pBits) + static_cast<size_t>(v) * rect.Pitch);
        for (int u = 0; u < w; ++u)
            row[u] = row[u] << 16 | row[u] >> 16;
    }
}

std::vector<uint32_t> D3DGatherCheckDots()
{
    std::vector<uint32_t> dots(static_cast<size_t>(kGatherCheckSide) * kGatherCheckSide);
    for (int y = 0; y < kGatherCheckSide; ++y)
        for (int x = 0; x < kGatherCheckSide; ++x)
            dots[static_cast<size_t>(y) * kGatherCheckSide + x] = (x == 5 ? 0x00000000u : 0xFF000000u) |
                                                                 static_cast<uint32_t>(x * 16 + 8) << 16 |
                                                                 static_cast<uint32_t>(y * 16 + 8) << 8 |
                                                                 static_cast<uint32_t>(x * kGatherCheckSide + y);
    return dots;
}

IDirect3DTexture9* D3DMakeGatherCheckSource(const std::vector<uint32_t>& dots)
{
    IDirect3DTexture9* texture = nullptr;
    if (FAILED(D3DCounted(g_DD.lpDevice->CreateTexture(kGatherCheckSide, kGatherCheckSide, 1, 0, D3DFMT_A8R8G8B8,
                                                       D3DPOOL_MANAGED, &texture, nullptr),
                          &texture)))
        return nullptr;
    D3DLOCKED_RECT rect = {};
    D3DCountBatchEnd(BATCHEND_TEXTURE_WRITE);
    if (FAILED(texture->LockRect(0, &rect, nullptr, 0))) {
        texture->Release();
        return nullptr;
    }
    for (int y = 0; y < kGatherCheckSide; ++y)
        std::memcpy(static_cast<BYTE*>(rect.pBits) + static_cast<size_t>(y) * rect.Pitch,
                    &dots[static_cast<size_t>(y) * kGatherCheckSide], kGatherCheckSide * sizeof(uint32_t));
    texture->UnlockRect(0);
    return texture;
}

bool D3DReadsBackAs(DDSURFACEDATA* lpTarget, int w, int h, const uint32_t* lpExpected, int nStride)
{
    cSurfaceLock lock;
    if (!lock.Lock(lpTarget, 32, true))
        return false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (*reinterpret_cast<const uint32_t*>(lock.PixelAt(x, y)) !=
                lpExpected[static_cast<size_t>(y) * nStride + x])
                return false;
    return true;
}

bool D3DGatherShowsRule(int& nCheck, const char* lpName, const std::function<int()>& check)
{
    if (nCheck != GATHER_UNCHECKED)
        return nCheck == GATHER_RIGHT;
    nCheck = check();
    if (nCheck != GATHER_UNCHECKED)
        ReportLogPrintf("%s : %s", lpName, nCheck == GATHER_RIGHT ? "○" : "×");
    return nCheck == GATHER_RIGHT;
}
