// The Direct3D 9 back end: the quad buffers kept across frames, and drawing the runs of flushed
// draw batches, one stage set-up per run.
#include "game/platform/D3D9BackEnd.h"

#include "base/ReportLog.h"
#include "game/platform/DrawBatch.h"

#include <algorithm>
#include <cstring>

namespace {

bool g_bFailBuffers = false;

// Quads the ring holds at first; it doubles when a draw needs more.
constexpr int kFirstRingQuads = 1024;
constexpr UINT kQuadBytes = 4 * sizeof(D3DQUADVERTEX);
// Quads of one indexed draw: its vertices stay within 16-bit indices.
constexpr int kMaxDrawQuads = 16384;

// The vertex ring (default pool, dynamic) and the run index buffer (managed: two triangles per
// quad, (0, 1, 2) and (2, 1, 3) of its four corners, the same pair a strip of the quad gives,
// for as many quads as the largest run so far, at most kMaxDrawQuads).
struct QuadBuffers {
    IDirect3DVertexBuffer9* lpRing = nullptr;
    int nRingQuads = 0;
    int nNextQuad = 0;
    IDirect3DIndexBuffer9* lpRunIndices = nullptr;
    int nIndexQuads = 0;
};
QuadBuffers g_Quads;

bool MakeRing(int quads)
{
    const int size = std::max(quads, std::max(kFirstRingQuads, 2 * g_Quads.nRingQuads));
    SafeRelease(g_Quads.lpRing);
    g_Quads.nRingQuads = g_Quads.nNextQuad = 0;
    if (FAILED(D3DCounted(g_DD.lpDevice->CreateVertexBuffer(kQuadBytes * size, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY,
                                                            QUAD_FVF, D3DPOOL_DEFAULT, &g_Quads.lpRing, nullptr),
                          &g_Quads.lpRing))) {
        g_Quads.lpRing = nullptr;
        return false;
    }
    g_Quads.nRingQuads = size;
    return true;
}

// Run indices for at least `quads` quads (kMaxDrawQuads at most), written once when the buffer
// grows.
bool MakeRunIndices(int quads)
{
    quads = std::min(quads, kMaxDrawQuads);
    if (g_Quads.lpRunIndices && g_Quads.nIndexQuads >= quads)
        return true;
    const int size = std::min(kMaxDrawQuads, std::max(quads, std::max(kFirstRingQuads, 2 * g_Quads.nIndexQuads)));
    SafeRelease(g_Quads.lpRunIndices);
    g_Quads.nIndexQuads = 0;
    if (FAILED(D3DCounted(g_DD.lpDevice->CreateIndexBuffer(6 * sizeof(WORD) * size, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                                                           D3DPOOL_MANAGED, &g_Quads.lpRunIndices, nullptr),
                          &g_Quads.lpRunIndices))) {
        g_Quads.lpRunIndices = nullptr;
        return false;
    }
    void* data = nullptr;
    if (FAILED(g_Quads.lpRunIndices->Lock(0, 0, &data, 0))) {
        SafeRelease(g_Quads.lpRunIndices);
        return false;
    }
    WORD* indices = static_cast<WORD*>(data);
    const int corners[6] = {0, 1, 2, 2, 1, 3};
    for (int q = 0; q < size; ++q)
        for (int k = 0; k < 6; ++k)
            indices[6 * q + k] = static_cast<WORD>(4 * q + corners[k]);
    g_Quads.lpRunIndices->Unlock();
    g_Quads.nIndexQuads = size;
    return true;
}

// Writes the quads of a run; the index of its first vertex, or -1 (after the log line) when the
// buffers cannot be had.
int WriteRun(const std::vector<D3DQUADVERTEX>& vertices, int n)
{
    const int first = g_bFailBuffers ? -1 : D3DWriteQuads(vertices.data(), n);
    if (first < 0 || !MakeRunIndices(n)) {
        ReportLogPrintf("CreateVertexBuffer Err");
        return -1;
    }
    return first;
}

// Draws the quads from vertex `first` on with the stage and texture, in draws of at most
// kMaxDrawQuads quads; the render target stays (as after a single quad).
bool DrawQuads(int first, int n, IDirect3DTexture9* lpTexture, const D3DStageSetup& stage, int nPixelTest)
{
    D3DSetPixelTest(nPixelTest);
    D3DSetStage0(stage);
    D3DSetTexture(lpTexture);
    D3DSetQuadStream(g_Quads.lpRing);
    D3DSetIndices(g_Quads.lpRunIndices);
    for (int done = 0; done < n; done += kMaxDrawQuads) {
        const int quads = std::min(kMaxDrawQuads, n - done);
        g_DD.lpDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, first + 4 * done, 0, 4 * quads, 0, 2 * quads);
        D3DCountDeviceDraw();
        D3DCountDeviceQuads(quads);
    }
    return true;
}

// The vertices of the run being drawn; their room is kept from run to run.
std::vector<D3DQUADVERTEX> g_vRunVertices;

// n quads of solid colour drawn onto target in one go, blended by their colours' alpha; quad k's
// rectangle and colour are rect(k).
template <typename Rect>
bool DrawColourRun(DDSURFACEDATA* target, int n, Rect rect)
{
    std::vector<D3DQUADVERTEX>& vertices = g_vRunVertices;
    vertices.resize(4 * n);
    for (int k = 0; k < n; ++k) {
        const BATCHRECT r = rect(k);
        D3DQuad(&vertices[4 * k], static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
                static_cast<float>(r.h), r.dwColor, 0, 0, 0, 0);
    }
    const int firstVertex = WriteRun(vertices, n);
    if (firstVertex < 0)
        return false;
    if (!D3DBeginScene() || !D3DSetRenderTarget(target))
        return false;
    return DrawQuads(firstVertex, n, nullptr,
                     {D3DTOP_SELECTARG2, -1, D3DTA_DIFFUSE, D3DTOP_SELECTARG2, -1, D3DTA_DIFFUSE}, D3DPIXELS_BLEND);
}

// Appends the quad of one unscaled blit record (a scaled blit is drawn at once, never queued:
// D3DDrawScaledBlit).
void AppendBlitQuad(std::vector<D3DQUADVERTEX>& vertices, const BATCHBLIT& r, float tw, float th)
{
    vertices.resize(vertices.size() + 4);
    D3DQuad(&vertices[vertices.size() - 4], static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
            static_cast<float>(r.h), r.dwDrawColor, r.sx / tw, r.sy / th, (r.sx + r.sw) / tw, (r.sy + r.sh) / th);
}

// Rectangles queued into an open blit batch as fills, drawn in their place among its blits; false
// when no blit batch is open.
bool QueueFills(const std::vector<BATCHRECT>& records, int first, int n)
{
    for (int k = 0; k < n; ++k) {
        const BATCHRECT& r = records[first + k];
        if (!DDQueueBlit({0, r.lpSD, nullptr, r.x, r.y, r.w, r.h, 0, 0, 0, 0, 1, r.dwColor, 0, 0, 0}))
            return false;
    }
    return true;
}

} // namespace

int D3DWriteQuads(const D3DQUADVERTEX* v, int quads)
{
    if (!g_DD.lpDevice || quads <= 0)
        return -1;
    DWORD flags = D3DLOCK_NOOVERWRITE;
    if (!g_Quads.lpRing || g_Quads.nRingQuads < quads) {
        if (!MakeRing(quads))
            return -1;
        flags = D3DLOCK_DISCARD;
    } else if (g_Quads.nNextQuad + quads > g_Quads.nRingQuads) {
        g_Quads.nNextQuad = 0;
        flags = D3DLOCK_DISCARD;
    }
    void* data = nullptr;
    if (FAILED(g_Quads.lpRing->Lock(kQuadBytes * g_Quads.nNextQuad, kQuadBytes * quads, &data, flags)))
        return -1;
    std::memcpy(data, v, kQuadBytes * quads);
    g_Quads.lpRing->Unlock();
    const int first = 4 * g_Quads.nNextQuad;
    g_Quads.nNextQuad += quads;
    return first;
}

IDirect3DVertexBuffer9* D3DQuadRing() { return g_Quads.lpRing; }

void D3DReleaseQuadRing()
{
    SafeRelease(g_Quads.lpRing);
    g_Quads.nRingQuads = g_Quads.nNextQuad = 0;
}

void D3DReleaseQuadBuffers()
{
    D3DReleaseQuadRing();
    SafeRelease(g_Quads.lpRunIndices);
    g_Quads.nIndexQuads = 0;
}

void SetBatchBufferFailure(bool bFail) { g_bFailBuffers = bFail; }

bool D3DDrawQuadRun(DDSURFACEDATA* lpTarget, const std::vector<D3DQUADVERTEX>& vertices, IDirect3DTexture9* lpTexture,
                    const D3DStageSetup& stage, int nPixelTest)
{
    const int quads = static_cast<int>(vertices.size() / 4);
    if (!g_DD.lpDevice || quads == 0)
        return quads == 0;
    const int firstVertex = WriteRun(vertices, quads);
    if (firstVertex < 0 || !D3DBeginScene() || !D3DSetRenderTarget(lpTarget))
        return false;
    return DrawQuads(firstVertex, quads, lpTexture, stage, nPixelTest);
}

bool cD3D9BackEnd::DrawBlitRun(const std::vector<BATCHBLIT>& records, int first, int n)
{
    if (!g_DD.lpDevice)
        return false;
    const BATCHBLIT& head = records[first];
    if (!head.lpSrc) {
        return DrawColourRun(head.lpDst, n, [&](int k) {
            const BATCHBLIT& r = records[first + k];
            return BATCHRECT{r.lpDst, r.x, r.y, r.w, r.h, r.dwDrawColor};
        });
    }
    DDSURFACEDATA* src = head.lpSrc;
    float tw = static_cast<float>(src->nTexWidth), th = static_cast<float>(src->nTexHeight);
    std::vector<D3DQUADVERTEX>& vertices = g_vRunVertices;
    vertices.clear();
    for (int k = 0; k < n; ++k)
        AppendBlitQuad(vertices, records[first + k], tw, th);
    const int quads = static_cast<int>(vertices.size() / 4);
    const int firstVertex = WriteRun(vertices, quads);
    if (firstVertex < 0)
        return false;
    if (!D3DBeginScene() || !D3DSetRenderTarget(head.lpDst))
        return false;
    const int test = D3DBlitPixelTest(src, head.dwDrawColor, static_cast<int>(head.dwAlphaOp));
    if (head.nFlags == 0 && D3DOpaqueBlitClears(src, test)) {
        DWORD clear = D3DKeyedClearColour(head.lpDst);
        for (int k = 0; k < n; ++k) {
            const BATCHBLIT& r = records[first + k];
            D3DRECT rc = {r.x, r.y, r.x + r.w, r.y + r.h};
            g_DD.lpDevice->Clear(1, &rc, D3DCLEAR_TARGET, clear, 1.0f, 0);
            D3DCountDeviceDraw();
        }
    }
    return DrawQuads(firstVertex, quads, src->lpDT->lpTexture,
                     {static_cast<int>(head.dwColorOp), D3DTA_TEXTURE, D3DTA_DIFFUSE, static_cast<int>(head.dwAlphaOp),
                      D3DTA_TEXTURE, D3DTA_DIFFUSE},
                     test);
}

bool cD3D9BackEnd::DrawRectRun(const std::vector<BATCHRECT>& records, int first, int n)
{
    const DDSURFACEDATA* target = records[first].lpSD;
    if (!g_DD.lpDevice || !target->lpDT || !target->lpDT->bRenderTarget)
        return false;
    if (QueueFills(records, first, n))
        return true;
    return DrawColourRun(records[first].lpSD, n, [&](int k) { return records[first + k]; });
}
