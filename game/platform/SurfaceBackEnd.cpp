// The live back end of the surface library and the back ends this build has.
#include "game/platform/SurfaceBackEnd.h"

namespace {

cSurfaceBackEnd* g_lpLive = nullptr;

} // namespace

cSurfaceBackEnd& SurfaceBackEnd() { return g_lpLive ? *g_lpLive : MemoryBackEnd(); }

void SetLiveSurfaceBackEnd(cSurfaceBackEnd* lpBackEnd) { g_lpLive = lpBackEnd; }

cSurfaceBackEnd* SurfaceBackEndOf(DisplayBackEndKind kind)
{
    switch (kind) {
    case DISPLAY_MEMORY: return &MemoryBackEnd();
#ifdef _WIN32
    case DISPLAY_D3D9: return &D3D9BackEnd();
    case DISPLAY_DD7: return &DD7BackEnd();
#endif
    default: return nullptr;
    }
}

const std::vector<cSurfaceBackEnd*>& AllSurfaceBackEnds()
{
    // Never destroyed, as the back ends themselves (see MemoryBackEnd).
#ifdef _WIN32
    static const auto* const all = new std::vector<cSurfaceBackEnd*>{&D3D9BackEnd(), &DD7BackEnd(), &MemoryBackEnd()};
#else
    static const auto* const all = new std::vector<cSurfaceBackEnd*>{&MemoryBackEnd()};
#endif
    return *all;
}
