// The Direct3D 9 back end's count of the device resources it makes: each texture, surface and
// buffer is counted here once when made, with its bytes, and held until the device lets it go.
#include "game/platform/D3D9BackEnd.h"

#include <atomic>

namespace {

// The private-data slot under which a counted resource keeps its mark (a number of our own).
const GUID kHeldMarkSlot = {0x5d0a7c31, 0x2b4e, 0x4f61, {0x9a, 0x83, 0x1e, 0x4c, 0x70, 0x2d, 0xb5, 0x96}};

std::atomic<long> g_nResourcesMade{0}, g_nResourcesHeld{0};
std::atomic<uint64_t> g_nResourceBytesMade{0}, g_nResourceBytesHeld{0};

// The mark a counted resource holds in its private data. The device releases it when it destroys
// the resource, however the resource was let go (the last reference, a reset, the device's own
// reference to a bound texture dropped), and that takes the resource off what is held.
class cHeldMark final : public IUnknown {
public:
    explicit cHeldMark(uint64_t nBytes) : m_nBytes(nBytes)
    {
        ++g_nResourcesHeld;
        g_nResourceBytesHeld += nBytes;
    }
    cHeldMark(const cHeldMark&) = delete;
    cHeldMark& operator=(const cHeldMark&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** lplpOut) override
    {
        *lplpOut = nullptr;
        if (riid != __uuidof(IUnknown))
            return E_NOINTERFACE;
        *lplpOut = this;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_nRefs; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG refs = --m_nRefs;
        if (refs == 0) {
            --g_nResourcesHeld;
            g_nResourceBytesHeld -= m_nBytes;
            delete this;
        }
        return refs;
    }

private:
    ~cHeldMark() = default;

    std::atomic<ULONG> m_nRefs{1};
    uint64_t m_nBytes;
};

uint64_t TexelBytes(D3DFORMAT format)
{
    switch (format) {
    case D3DFMT_A8:
    case D3DFMT_L8:
    case D3DFMT_P8: return 1;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4:
    case D3DFMT_L16: return 2;
    default: return 4;
    }
}

uint64_t SurfaceBytes(const D3DSURFACE_DESC& desc)
{
    return static_cast<uint64_t>(desc.Width) * desc.Height * TexelBytes(desc.Format);
}

uint64_t TextureBytes(IDirect3DTexture9* lpTexture)
{
    uint64_t bytes = 0;
    for (DWORD level = 0; level < lpTexture->GetLevelCount(); ++level) {
        D3DSURFACE_DESC desc = {};
        if (SUCCEEDED(lpTexture->GetLevelDesc(level, &desc)))
            bytes += SurfaceBytes(desc);
    }
    return bytes;
}

uint64_t ResourceBytes(IDirect3DResource9* lpResource)
{
    switch (lpResource->GetType()) {
    case D3DRTYPE_TEXTURE: return TextureBytes(static_cast<IDirect3DTexture9*>(lpResource));
    case D3DRTYPE_SURFACE: {
        D3DSURFACE_DESC desc = {};
        return SUCCEEDED(static_cast<IDirect3DSurface9*>(lpResource)->GetDesc(&desc)) ? SurfaceBytes(desc) : 0;
    }
    case D3DRTYPE_VERTEXBUFFER: {
        D3DVERTEXBUFFER_DESC desc = {};
        return SUCCEEDED(static_cast<IDirect3DVertexBuffer9*>(lpResource)->GetDesc(&desc)) ? desc.Size : 0;
    }
    case D3DRTYPE_INDEXBUFFER: {
        D3DINDEXBUFFER_DESC desc = {};
        return SUCCEEDED(static_cast<IDirect3DIndexBuffer9*>(lpResource)->GetDesc(&desc)) ? desc.Size : 0;
    }
    default: return 0;
    }
}

} // namespace

void D3DCountResource(IDirect3DResource9* lpResource)
{
    if (!lpResource)
        return;
    const uint64_t bytes = ResourceBytes(lpResource);
    ++g_nResourcesMade;
    g_nResourceBytesMade += bytes;
    cHeldMark* mark = new cHeldMark(bytes);
    // The resource takes its own reference to the mark; a device that keeps none leaves the
    // resource uncounted as held.
    lpResource->SetPrivateData(kHeldMarkSlot, mark, sizeof(IUnknown*), D3DSPD_IUNKNOWN);
    mark->Release();
}

D3DResourceTally D3DResources()
{
    return {g_nResourcesMade.load(), g_nResourceBytesMade.load(), g_nResourcesHeld.load(),
            g_nResourceBytesHeld.load()};
}
