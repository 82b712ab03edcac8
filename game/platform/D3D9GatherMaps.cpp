// The Direct3D 9 back end: what the draws that gather source dots through kept maps share (the
// lens over the screen copy, the scaled blit from a render target): whether the device can, how a
// map names a source texel, the check each makes of its gather on a device against the memory
// display's rule, and the drivers' faults tests stand in for.
#include "game/platform/D3D9BackEnd.h"

#include "base/ReportLog.h"
#include "game/platform/SurfaceLock.h"

#include <algorithm>

namespace {

bool g_bMapChannelsSwapped = false;
bool g_bMapsReadAt8Bits = false;
int g_nLostReadBacks = 0;

// A 16-bit map channel as a driver reading it at 8 bits sees it: the nearest of 256 levels.
DWORD ChannelAt8Bits(DWORD channel) { return (channel * 255 + 32767) / 65535 * 257; }

// Whether this read-back fails as on a lost device (SetGatherCheckReadBacksLost).
bool ReadBackLost()
{
    if (g_nLostReadBacks == 0)
        return false;
    --g_nLostReadBacks;
    return true;
}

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

void SetGatherMapsReadAt8Bits(bool bOn) { g_bMapsReadAt8Bits = bOn; }

void SetGatherCheckReadBacksLost(int nCount) { g_nLostReadBacks = nCount; }

void D3DReadMapAsDriverDoes(const D3DLOCKED_RECT& rect, int w, int h)
{
    if (!g_bMapChannelsSwapped && !g_bMapsReadAt8Bits)
        return;
    for (int v = 0; v < h; ++v) {
        DWORD* row = reinterpret_cast<DWORD*>(static_cast<BYTE*>(rect.pBits) + static_cast<size_t>(v) * rect.Pitch);
        for (int u = 0; u < w; ++u) {
            if (g_bMapChannelsSwapped)
                row[u] = row[u] << 16 | row[u] >> 16;
            if (g_bMapsReadAt8Bits)
                row[u] = ChannelAt8Bits(row[u] >> 16) << 16 | ChannelAt8Bits(row[u] & 0xFFFF);
        }
    }
}

int D3DTexelBytes(D3DFORMAT format)
{
    return format == D3DFMT_R5G6B5 || format == D3DFMT_X1R5G5B5 || format == D3DFMT_A1R5G5B5 ? 2 : 4;
}

uint32_t D3DGatherCheckDot(D3DFORMAT format, int x, int y)
{
    // Each dot differs from every dot less than 32 columns and rows away in the bits the format
    // keeps, so that a gather that reads a neighbour shows; every 16th column has alpha 0.
    const bool bClear = x % 16 == 5;
    const auto bits = [](int v, int shift, int mask) { return static_cast<uint32_t>(v >> shift & mask); };
    switch (format) {
    case D3DFMT_R5G6B5: return bits(x, 0, 31) << 11 | bits(y, 0, 63) << 5 | (bits(x, 5, 31) ^ bits(y, 6, 31));
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
        return (bClear ? 0u : 0x8000u) | bits(x, 0, 31) << 10 | bits(y, 0, 31) << 5 | (bits(x, 5, 31) ^ bits(y, 5, 31));
    default:
        return (bClear ? 0u : 0xFF000000u) | bits(x, 0, 255) << 16 | bits(y, 0, 255) << 8 | bits(x, 8, 15) << 4 |
               bits(y, 8, 15);
    }
}

IDirect3DTexture9* D3DMakeGatherCheckSource(D3DFORMAT format, int nWidth, int nHeight)
{
    IDirect3DTexture9* texture = nullptr;
    if (FAILED(D3DCounted(g_DD.lpDevice->CreateTexture(static_cast<UINT>(nWidth), static_cast<UINT>(nHeight), 1, 0,
                                                       format, D3DPOOL_MANAGED, &texture, nullptr),
                          &texture)))
        return nullptr;
    D3DLOCKED_RECT rect = {};
    D3DCountBatchEnd(BATCHEND_TEXTURE_WRITE);
    if (FAILED(texture->LockRect(0, &rect, nullptr, 0))) {
        texture->Release();
        return nullptr;
    }
    const bool bWords = D3DTexelBytes(format) == 2;
    for (int y = 0; y < nHeight; ++y) {
        BYTE* row = static_cast<BYTE*>(rect.pBits) + static_cast<size_t>(y) * rect.Pitch;
        for (int x = 0; x < nWidth; ++x) {
            if (bWords)
                reinterpret_cast<WORD*>(row)[x] = static_cast<WORD>(D3DGatherCheckDot(format, x, y));
            else
                reinterpret_cast<DWORD*>(row)[x] = D3DGatherCheckDot(format, x, y);
        }
    }
    texture->UnlockRect(0);
    return texture;
}

int D3DReadBackShows(DDSURFACEDATA* lpTarget, int w, int h, const uint32_t* lpExpected, int nStride)
{
    const D3DFORMAT format = lpTarget->lpDT->desc.Format;
    const int bytes = D3DTexelBytes(format);
    // The bits a read-back holds: an X channel reads as the driver likes.
    const uint32_t kept = format == D3DFMT_X8R8G8B8 ? 0x00FFFFFFu : format == D3DFMT_X1R5G5B5 ? 0x7FFFu : ~0u;
    cSurfaceLock lock;
    if (ReadBackLost() || !lock.Lock(lpTarget, 8 * bytes, true))
        return GATHER_UNCHECKED;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const BYTE* dot = lock.PixelAt(x, y);
            const uint32_t shown =
                bytes == 2 ? *reinterpret_cast<const uint16_t*>(dot) : *reinterpret_cast<const uint32_t*>(dot);
            if ((shown & kept) != (lpExpected[static_cast<size_t>(y) * nStride + x] & kept))
                return GATHER_WRONG;
        }
    return GATHER_RIGHT;
}

bool D3DGatherShowsRule(GatherCheckState& state, const char* lpName, int nTexWidth, int nTexHeight,
                        const std::function<int()>& check)
{
    if (state.nCheck == GATHER_WRONG)
        return false;
    if (state.nCheck == GATHER_RIGHT && nTexWidth <= state.nWidth && nTexHeight <= state.nHeight)
        return true;
    // A device lost or waiting for its reset reads nothing back: it is checked when it draws again.
    if (D3DCooperativeLevel() != D3D_OK)
        return false;
    const int outcome = check();
    if (outcome == GATHER_UNCHECKED)
        return false;
    if (state.nCheck == GATHER_UNCHECKED || outcome == GATHER_WRONG)
        ReportLogPrintf("%s : %s", lpName, outcome == GATHER_RIGHT ? "○" : "×");
    state = {outcome, std::max(state.nWidth, nTexWidth), std::max(state.nHeight, nTexHeight)};
    return outcome == GATHER_RIGHT;
}
