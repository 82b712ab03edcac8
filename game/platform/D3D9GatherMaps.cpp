// The Direct3D 9 back end: what the draws that gather source dots through kept maps share (the
// lens over the screen copy, the scaled blit from a render target): whether the device can, and
// how a map names a source texel.
#include "game/platform/D3D9BackEnd.h"

#include <algorithm>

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
