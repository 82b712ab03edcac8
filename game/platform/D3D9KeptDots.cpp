// The Direct3D 9 back end: pictures of dots drawn again, kept as textures, so that drawing the same
// dots another time writes no texture (a texture write waits for every draw queued before it).
#include "game/platform/D3D9BackEnd.h"

#include "game/platform/Surfaces.h"
#include "game/platform/SurfaceLock.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// The room the kept pictures take (their dots twice: the texture and the copy compared with).
constexpr size_t kKeptBytes = 8u << 20;
// The largest side of a picture kept: a character's effect, not a screen's.
constexpr int kKeptSide = 256;
// Pictures seen once are remembered by their hash alone, at most this many.
constexpr size_t kSeenHashes = 4096;

struct KeptPicture {
    int w = 0, h = 0;
    std::vector<uint32_t> dots;
    std::unique_ptr<DDSURFACEDATA> surface;
    uint64_t nLastUse = 0;
};

std::unordered_multimap<size_t, KeptPicture> g_Kept;
std::unordered_set<size_t> g_Seen;
size_t g_nKeptBytes = 0;
uint64_t g_nPictureUses = 0;

size_t PictureBytes(int w, int h) { return 2 * sizeof(uint32_t) * static_cast<size_t>(w) * static_cast<size_t>(h); }

size_t HashOf(const uint32_t* lpDots, int w, int h)
{
    const std::string_view bytes(reinterpret_cast<const char*>(lpDots), sizeof(uint32_t) * w * h);
    return std::hash<std::string_view>()(bytes) ^ (static_cast<size_t>(w) << 16 | static_cast<size_t>(h));
}

// Every dot's alpha 0 or full: a draw with the alpha test shows the picture as DrawDots does.
bool BinaryAlpha(const uint32_t* lpDots, size_t n)
{
    return std::all_of(lpDots, lpDots + n, [](uint32_t dot) { return (dot >> 24) == 0 || (dot >> 24) == 0xFF; });
}

void ReleasePicture(KeptPicture& picture)
{
    // Releasing draws first the queued blits that read it.
    DDReleaseSurface(picture.surface.get());
    g_nKeptBytes -= PictureBytes(picture.w, picture.h);
}

void MakeRoomForPicture(size_t bytes)
{
    while (!g_Kept.empty() && g_nKeptBytes + bytes > kKeptBytes) {
        auto oldest = std::min_element(g_Kept.begin(), g_Kept.end(), [](const auto& a, const auto& b) {
            return a.second.nLastUse < b.second.nLastUse;
        });
        ReleasePicture(oldest->second);
        g_Kept.erase(oldest);
    }
}

// A texture of the dots: colour-keyed, its texels the dots, alpha-tested when drawn.
std::unique_ptr<DDSURFACEDATA> MakePicture(const uint32_t* lpDots, int w, int h)
{
    auto surface = std::make_unique<DDSURFACEDATA>();
    if (!D3DCreateManagedTexture(surface.get(), w, h)) {
        DDReleaseSurface(surface.get());
        return nullptr;
    }
    {
        cSurfaceLock lock;
        if (!lock.Lock(surface.get(), 32) || lock.m_nBytes != 4) {
            DDReleaseSurface(surface.get());
            return nullptr;
        }
        for (int r = 0; r < h; ++r)
            std::memcpy(lock.PixelAt(0, r), lpDots + static_cast<size_t>(r) * w, sizeof(uint32_t) * w);
    }
    DDNameSurface(surface->szSurfaceType, "KeptDots");
    DTDATA& dt = *surface->lpDT;
    dt.bBinaryAlpha = 1;
    dt.bClearTexels = 1;
    return surface;
}

} // namespace

DDSURFACEDATA* D3DKeptDots(const uint32_t* lpDots, int w, int h)
{
    if (!g_DD.lpDevice || g_DD.lpDTCon->fmtTexture != D3DFMT_A8R8G8B8 || w <= 0 || h <= 0 || w > kKeptSide ||
        h > kKeptSide)
        return nullptr;
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    const size_t hash = HashOf(lpDots, w, h);
    auto [first, last] = g_Kept.equal_range(hash);
    for (auto it = first; it != last; ++it) {
        KeptPicture& kept = it->second;
        if (kept.w == w && kept.h == h && std::equal(kept.dots.begin(), kept.dots.end(), lpDots)) {
            kept.nLastUse = ++g_nPictureUses;
            return kept.surface.get();
        }
    }
    // Seen once: remembered, drawn as new dots. A picture drawn a second time is kept.
    if (g_Seen.insert(hash).second) {
        if (g_Seen.size() > kSeenHashes)
            g_Seen = {hash};
        return nullptr;
    }
    if (!BinaryAlpha(lpDots, n))
        return nullptr;
    MakeRoomForPicture(PictureBytes(w, h));
    std::unique_ptr<DDSURFACEDATA> surface = MakePicture(lpDots, w, h);
    if (!surface)
        return nullptr;
    DDSURFACEDATA* made = surface.get();
    KeptPicture picture;
    picture.w = w;
    picture.h = h;
    picture.dots.assign(lpDots, lpDots + n);
    picture.surface = std::move(surface);
    picture.nLastUse = ++g_nPictureUses;
    g_Kept.emplace(hash, std::move(picture));
    g_nKeptBytes += PictureBytes(w, h);
    return made;
}

void D3DReleaseKeptDots()
{
    for (auto& [hash, picture] : g_Kept)
        ReleasePicture(picture);
    g_Kept.clear();
    g_Seen.clear();
    g_nKeptBytes = 0;
}
