// Draw batches of the Direct3D back end.
#include "game/platform/DrawBatch.h"

#include "base/ReportLog.h"
#include "game/platform/Bitmaps.h"
#include "game/platform/Blit.h"

#include <cstring>
#include <vector>

namespace {

struct cRectBatch {
    bool bOpen = false;
    std::vector<BATCHRECT> vRecords;
};

cRectBatch g_rectBatch;
cBlitQueue g_blitBatch;
bool g_bFailBuffers = false;
std::vector<std::pair<int, int>> g_lastRuns;

// Vertex and index buffers of one run; released on destruction.
struct RunBuffers {
    IDirect3DVertexBuffer9* lpVB = nullptr;
    IDirect3DIndexBuffer9* lpIB = nullptr;
    ~RunBuffers()
    {
        SafeRelease(lpVB);
        SafeRelease(lpIB);
    }
};

void Quad(D3DQUADVERTEX* v, int x, int y, int w, int h, DWORD colour, float u0, float v0, float u1, float v1)
{
    float left = x - 0.5f, top = y - 0.5f, right = x + w - 0.5f, bottom = y + h - 0.5f;
    v[0] = {left, top, 0, 1.0f, colour, u0, v0};
    v[1] = {left, bottom, 0, 1.0f, colour, u0, v1};
    v[2] = {right, top, 0, 1.0f, colour, u1, v0};
    v[3] = {right, bottom, 0, 1.0f, colour, u1, v1};
}

// Creates and fills the buffers of n quads; false (after the log line) when that fails.
bool FillBuffers(RunBuffers& buffers, const std::vector<D3DQUADVERTEX>& vertices, int n)
{
    IDirect3DDevice9* dev = g_DD.lpDevice;
    if (g_bFailBuffers || FAILED(dev->CreateVertexBuffer(112 * n, D3DUSAGE_WRITEONLY, QUAD_FVF, D3DPOOL_MANAGED,
                                                         &buffers.lpVB, nullptr))) {
        buffers.lpVB = nullptr;
        ReportLogPrintf("CreateVertexBuffer Err");
        return false;
    }
    void* data = nullptr;
    if (FAILED(buffers.lpVB->Lock(0, 0, &data, 0)))
        return false;
    std::memcpy(data, vertices.data(), vertices.size() * sizeof(D3DQUADVERTEX));
    buffers.lpVB->Unlock();
    dev->CreateIndexBuffer(8 * n, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &buffers.lpIB, nullptr);
    if (buffers.lpIB && SUCCEEDED(buffers.lpIB->Lock(0, 0, &data, 0))) {
        WORD* indices = static_cast<WORD*>(data);
        for (int i = 0; i < 4 * n; ++i)
            indices[i] = static_cast<WORD>(i);
        buffers.lpIB->Unlock();
    }
    return true;
}

void DrawQuads(const RunBuffers& buffers, int n)
{
    IDirect3DDevice9* dev = g_DD.lpDevice;
    dev->SetStreamSource(0, buffers.lpVB, 0, sizeof(D3DQUADVERTEX));
    dev->SetIndices(buffers.lpIB);
    dev->SetFVF(QUAD_FVF);
    for (int k = 0; k < n; ++k)
        dev->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, 4 * k, 4, 4 * k, 2);
}

bool RestoreTarget()
{
    DDSURFACEDATA* target = g_DD.lpDTCon->lpTargetSD;
    return target && D3DSetRenderTarget(target);
}

// The colour a whole-rectangle copy from a colour-keyed source clears its destination with.
DWORD KeyedClearColour(DDSURFACEDATA* lpDst)
{
    const DTCONTEXT& con = *g_DD.lpDTCon;
    if (lpDst == &BackBuffer)
        return g_DD.nBpp == 32 ? con.dwKeyColor_32 : DDKeyColorAsARGB16();
    return con.dwTransmit_32;
}

bool DrawBlitRun(const std::vector<BATCHBLIT>& records, int first, int n)
{
    const BATCHBLIT& head = records[first];
    DDSURFACEDATA* src = head.lpSrc;
    float tw = static_cast<float>(src->nTexWidth), th = static_cast<float>(src->nTexHeight);
    std::vector<D3DQUADVERTEX> vertices(4 * n);
    for (int k = 0; k < n; ++k) {
        const BATCHBLIT& r = records[first + k];
        Quad(&vertices[4 * k], r.x, r.y, r.w, r.h, r.dwDrawColor, r.sx / tw, r.sy / th, (r.sx + r.sw) / tw,
             (r.sy + r.sh) / th);
    }
    RunBuffers buffers;
    if (!FillBuffers(buffers, vertices, n))
        return false;
    if (!D3DBeginScene() || !D3DSetRenderTarget(head.lpDst))
        return false;
    IDirect3DDevice9* dev = g_DD.lpDevice;
    if (head.nFlags == 0 && src->lpDT->bColorKey) {
        DWORD clear = KeyedClearColour(head.lpDst);
        for (int k = 0; k < n; ++k) {
            const BATCHBLIT& r = records[first + k];
            D3DRECT rc = {r.x, r.y, r.x + r.w, r.y + r.h};
            dev->Clear(1, &rc, D3DCLEAR_TARGET, clear, 1.0f, 0);
        }
    }
    dev->SetTextureStageState(0, D3DTSS_COLOROP, head.dwColorOp);
    dev->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    dev->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    dev->SetTextureStageState(0, D3DTSS_ALPHAOP, head.dwAlphaOp);
    dev->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    dev->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    dev->SetTexture(0, src->lpDT->lpTexture);
    DrawQuads(buffers, n);
    return RestoreTarget();
}

bool DrawRectRun(const std::vector<BATCHRECT>& records, int first, int n)
{
    std::vector<D3DQUADVERTEX> vertices(4 * n);
    for (int k = 0; k < n; ++k) {
        const BATCHRECT& r = records[first + k];
        Quad(&vertices[4 * k], r.x, r.y, r.w, r.h, r.dwColor, 0, 0, static_cast<float>(r.w), static_cast<float>(r.h));
    }
    RunBuffers buffers;
    if (!FillBuffers(buffers, vertices, n))
        return false;
    if (!D3DBeginScene() || !D3DSetRenderTarget(records[first].lpSD))
        return false;
    IDirect3DDevice9* dev = g_DD.lpDevice;
    dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    dev->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    dev->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    dev->SetTexture(0, WorkSD.lpDT ? WorkSD.lpDT->lpTexture : nullptr);
    DrawQuads(buffers, n);
    return RestoreTarget();
}

} // namespace

void DDBeginRectBatch()
{
    if (!g_DD.lpDTCon)
        return;
    g_rectBatch.bOpen = true;
    g_rectBatch.vRecords.clear();
}

void DDFlushRectBatch()
{
    std::vector<BATCHRECT> records;
    records.swap(g_rectBatch.vRecords);
    g_rectBatch.bOpen = false;
    if (!g_DD.lpDevice || records.empty())
        return;
    WalkRuns(static_cast<int>(records.size()), [&](int a, int b) { return records[a].lpSD == records[b].lpSD; },
             [&](int first, int n) { return DrawRectRun(records, first, n); });
}

void DDBeginBatch(int bSort)
{
    if (g_DD.lpDTCon)
        g_blitBatch.Begin(bSort);
}

void DDRegisterBatchSource(DDSURFACEDATA* lpSD)
{
    if (g_DD.lpDevice)
        g_blitBatch.Register(lpSD);
}

int DDFlushBatch()
{
    g_lastRuns.clear();
    if (!g_DD.lpDevice || g_blitBatch.Records().empty()) {
        g_blitBatch.Close();
        return 0;
    }
    std::vector<BATCHBLIT> records = g_blitBatch.TakeInDrawOrder();
    g_blitBatch.Close();
    WalkRuns(static_cast<int>(records.size()), [&](int a, int b) { return SameBlitRun(records[a], records[b]); },
             [&](int first, int n) {
                 g_lastRuns.push_back({first, n});
                 return DrawBlitRun(records, first, n);
             });
    return 1;
}

bool DDQueueRect(DDSURFACEDATA* lpSD, int x, int y, int w, int h, DWORD dwColor)
{
    if (!g_rectBatch.bOpen)
        return false;
    g_rectBatch.vRecords.push_back({lpSD, x, y, w, h, dwColor});
    return true;
}

bool DDQueueBlit(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy,
                 int sw, int sh, int flags)
{
    if (!g_blitBatch.IsOpen() || !g_DD.lpDTCon)
        return false;
    const DTCONTEXT& con = *g_DD.lpDTCon;
    BATCHBLIT record = {0, lpDst, lpSrc, x, y, w, h, sx, sy, sw, sh, flags, con.dwDrawColor,
                        static_cast<uint32_t>(con.dwColorOp), static_cast<uint32_t>(con.dwAlphaOp), 0};
    g_blitBatch.Append(record);
    return true;
}

void SetBatchBufferFailure(bool bFail) { g_bFailBuffers = bFail; }

const std::vector<std::pair<int, int>>& LastBatchRuns() { return g_lastRuns; }
