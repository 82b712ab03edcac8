// The Direct3D 9 back end: drawing the runs of flushed draw batches, one vertex buffer, one
// index buffer and one stage set-up per run.
#include "game/platform/D3D9BackEnd.h"

#include "base/ReportLog.h"

#include <cstring>

namespace {

bool g_bFailBuffers = false;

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

// Draws the quads with the stage and texture, then makes lpTargetSD the render target again.
bool DrawQuads(const RunBuffers& buffers, int n, IDirect3DTexture9* lpTexture, const D3DStageSetup& stage)
{
    IDirect3DDevice9* dev = g_DD.lpDevice;
    D3DSetStage0(stage);
    dev->SetTexture(0, lpTexture);
    dev->SetStreamSource(0, buffers.lpVB, 0, sizeof(D3DQUADVERTEX));
    dev->SetIndices(buffers.lpIB);
    dev->SetFVF(QUAD_FVF);
    for (int k = 0; k < n; ++k)
        dev->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, 4 * k, 4, 4 * k, 2);
    DDSURFACEDATA* target = g_DD.lpDTCon->lpTargetSD;
    return target && D3DSetRenderTarget(target);
}

} // namespace

void SetBatchBufferFailure(bool bFail) { g_bFailBuffers = bFail; }

bool cD3D9BackEnd::DrawBlitRun(const std::vector<BATCHBLIT>& records, int first, int n)
{
    if (!g_DD.lpDevice)
        return false;
    const BATCHBLIT& head = records[first];
    DDSURFACEDATA* src = head.lpSrc;
    float tw = static_cast<float>(src->nTexWidth), th = static_cast<float>(src->nTexHeight);
    std::vector<D3DQUADVERTEX> vertices(4 * n);
    for (int k = 0; k < n; ++k) {
        const BATCHBLIT& r = records[first + k];
        D3DQuad(&vertices[4 * k], static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
                static_cast<float>(r.h), r.dwDrawColor, r.sx / tw, r.sy / th, (r.sx + r.sw) / tw, (r.sy + r.sh) / th);
    }
    RunBuffers buffers;
    if (!FillBuffers(buffers, vertices, n))
        return false;
    if (!D3DBeginScene() || !D3DSetRenderTarget(head.lpDst))
        return false;
    if (head.nFlags == 0 && src->lpDT->bColorKey) {
        DWORD clear = D3DKeyedClearColour(head.lpDst);
        for (int k = 0; k < n; ++k) {
            const BATCHBLIT& r = records[first + k];
            D3DRECT rc = {r.x, r.y, r.x + r.w, r.y + r.h};
            g_DD.lpDevice->Clear(1, &rc, D3DCLEAR_TARGET, clear, 1.0f, 0);
        }
    }
    return DrawQuads(buffers, n, src->lpDT->lpTexture,
                     {static_cast<int>(head.dwColorOp), D3DTA_TEXTURE, D3DTA_DIFFUSE, static_cast<int>(head.dwAlphaOp),
                      D3DTA_TEXTURE, D3DTA_DIFFUSE});
}

bool cD3D9BackEnd::DrawRectRun(const std::vector<BATCHRECT>& records, int first, int n)
{
    if (!g_DD.lpDevice)
        return false;
    std::vector<D3DQUADVERTEX> vertices(4 * n);
    for (int k = 0; k < n; ++k) {
        const BATCHRECT& r = records[first + k];
        D3DQuad(&vertices[4 * k], static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
                static_cast<float>(r.h), r.dwColor, 0, 0, static_cast<float>(r.w), static_cast<float>(r.h));
    }
    RunBuffers buffers;
    if (!FillBuffers(buffers, vertices, n))
        return false;
    if (!D3DBeginScene() || !D3DSetRenderTarget(records[first].lpSD))
        return false;
    return DrawQuads(buffers, n, WorkSD.lpDT ? WorkSD.lpDT->lpTexture : nullptr,
                     {D3DTOP_SELECTARG2, -1, D3DTA_DIFFUSE, D3DTOP_DISABLE, -1, -1});
}
