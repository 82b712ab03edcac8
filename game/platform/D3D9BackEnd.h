// The Direct3D 9 back end of the surface library (Windows only): its surface part and state
// object, its internal D3D* functions and seams, and the back-end class its files implement
// (D3D9BackEnd.cpp start-up and frame, D3D9Surfaces.cpp surfaces and pixels, D3D9Draw.cpp drawing
// on the device, D3D9Fonts.cpp glyphs). Drawing thread only, except start-up, release and recovery
// on the main thread.
#pragma once

#include "game/platform/SurfaceBackEnd.h"

#include <windows.h>
#include <d3d9.h>

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

// A number for the texels of a texture as they are at one time: each call gives a new one, never
// given before in the process. A texture takes one when it is made and each time its texels may
// change (a lock that may write, a draw into it, its texels made anew), so that whatever was made
// from its texels can tell whether they are still the same.
uint64_t D3DNewTexelStamp();

// The device resources the back end makes (D3D9Resources.cpp). Every texture, surface and buffer
// it makes is counted once, through D3DCounted right where it is made: the number and bytes made
// since start-up, and those held now (taken off when the device destroys the resource, however it
// was let go). Bytes are the texels' (every level) and the buffers' sizes. For tests and the
// benchmark that bound what a frame or an effect makes and keeps.
struct D3DResourceTally {
    long nMade;
    uint64_t nMadeBytes;
    long nHeld;
    uint64_t nHeldBytes;
};
D3DResourceTally D3DResources();
void D3DCountResource(IDirect3DResource9* lpResource);
// Counts *lplpMade when hr (the result of the call that made it) succeeded; gives hr back.
template <typename T>
HRESULT D3DCounted(HRESULT hr, T* const* lplpMade)
{
    if (SUCCEEDED(hr))
        D3DCountResource(*lplpMade);
    return hr;
}

// Direct3D back end of a surface record. Owned by its record; freed by DDReleaseSurface.
struct DTDATA {
    int nSerial = 0;                              // texture number (0 for BackBuffer)
    IDirect3DSurface9* lpSurface = nullptr;       // level 0 of the texture, or the back buffer
    IDirect3DSurface9* lpSystemSurface = nullptr; // system-memory copy of a render target
    IDirect3DVertexBuffer9* lpVB = nullptr;       // 4 quad vertices, FVF 0x144, managed
    IUnknown* lpExtra = nullptr;                  // released with the surface; never filled here
    IDirect3DTexture9* lpTexture = nullptr;
    D3DSURFACE_DESC desc = {};
    int nMemType = 0;      // DTMEMORYTYPE_*
    int bColorKey = 0;     // transparent texels are 0
    int bRenderTarget = 0; // blits into it run on the device
    BYTE* lpPalIndex = nullptr;
    // What a scan of a loaded texture found, until the next lock may change its texels: every
    // texel's alpha is 0 or full (draws from it need no blending), and some texel's alpha is 0.
    int bBinaryAlpha = 0;
    int bClearTexels = 0;
    // lpSystemSurface holds the render target's pixels: read by a lock, and since then no draw
    // into the target but fills that were written into the copy as well. A lock then needs no
    // read from the device (which waits for every queued draw).
    int bSystemCurrent = 0;
    // A loaded texture's texels as its first read found them (empty until then), pitch in bytes;
    // dropped when a lock may write them or the texture is made anew. Reads from it do not wait
    // for the draws the device has queued from the texture. A texture in system memory keeps its
    // texels here from its first lock on, through a reset too: every later lock reads and writes
    // them here, and its device texture is not read again.
    std::vector<BYTE> snapshot;
    int nSnapshotPitch = 0;
    // Locks taken of this surface on the device or of its system-memory copy (reads of the
    // snapshot not counted); for tests.
    int nLocks = 0;
    // The texels as they are now (D3DNewTexelStamp).
    uint64_t nTexelStamp = D3DNewTexelStamp();
};

// Quad vertex of the device draws: XYZRHW | DIFFUSE | TEX1.
struct D3DQUADVERTEX {
    float x, y, z, rhw;
    DWORD dwColor;
    float u, v;
};
enum { QUAD_FVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1 };

// A device setting the draws last made, or unknown (after start-up, a reset, or a D3DX draw
// that may have changed it).
template <typename T>
struct D3DKnown {
    bool bKnown = false;
    T value{};
    bool Is(T v) const { return bKnown && value == v; }
    void Set(T v)
    {
        bKnown = true;
        value = v;
    }
};

// The device state the draws set through the D3DSet* helpers below. A bound object is never
// freed while bound (the device holds its reference), so a pointer compare is enough.
struct D3DBOUNDSTATE {
    D3DKnown<IDirect3DSurface9*> target;
    D3DKnown<IDirect3DBaseTexture9*> texture;
    D3DKnown<IDirect3DVertexBuffer9*> stream;
    D3DKnown<IDirect3DIndexBuffer9*> indices;
    D3DKnown<DWORD> fvf;
    D3DKnown<DWORD> textureFactor;
    D3DKnown<DWORD> stage0[D3DTSS_ALPHAARG2 + 1];
    D3DKnown<int> pixelTest;
};

// Direct3D state object; exists exactly while the Direct3D back end is live.
struct DTCONTEXT {
    D3DFORMAT fmtBackBuffer = D3DFMT_UNKNOWN;
    D3DFORMAT fmtTexture = D3DFMT_UNKNOWN;
    D3DPRESENT_PARAMETERS d3dpp = {};
    UINT nAdapter = 0;
    D3DDEVTYPE devType = D3DDEVTYPE_HAL;
    D3DFORMAT fmtDisplay = D3DFMT_UNKNOWN;
    D3DCAPS9 caps = {};
    int bPow2Only = 0;
    int bSquareOnly = 0;
    int bDynamicTextures = 0;
    int bVirtualBackBuffer = 0;
    DDSURFACEDATA* lpTargetSD = nullptr;
    int bCopyingVirtual = 0;
    RGBTRIPLE rgbTransmit = {};
    RGBTRIPLE rgbTransmit_16 = {};
    DWORD dwTransmit_32 = 0;
    DWORD dwKeyColor_32 = 0;
    WORD wTransmit_16 = 0;
    WORD wKeyColor_16 = 0;
    int bInScene = 0;
    DWORD dwDrawColor = 0xFFFFFFFF;
    int dwColorOp = D3DTOP_MODULATE;
    int dwAlphaOp = D3DTOP_MODULATE;
    int nTextureCount = 0;
    int nFontCount = 0;
    std::string strTextureError;
    D3DBOUNDSTATE bound;
};

// Start-up: 1 success, 0 failure (the context may be left for DDRelease).
int D3DInitDevice(HWND hWnd, int nWidth, int nHeight, int nBpp);
void D3DSetDefaultRenderStates();
void D3DAdjustTextureSize(int& nWidth, int& nHeight);
int D3DCheckTextureSize(int nWidth, int nHeight);
// Creates the quad vertex buffer every Direct3D surface owns.
HRESULT D3DCreateQuadBuffer(IDirect3DVertexBuffer9** lplpVB);
// The quad ring of the device draws, kept across frames: a dynamic default-pool vertex buffer
// that each draw fills behind the last one (no-overwrite lock) and starts over (discard lock)
// when its quads do not fit; it grows to the largest draw. D3DWriteQuads writes `quads` quads
// (4 vertices each) and gives the index of their first vertex in D3DQuadRing(), or -1 when the
// ring cannot be made or locked. D3DReleaseQuadRing lets it go before a reset (the next write
// makes it again); D3DReleaseQuadBuffers also lets the batch runs' index buffer go, at Close.
int D3DWriteQuads(const D3DQUADVERTEX* v, int quads);
IDirect3DVertexBuffer9* D3DQuadRing();
void D3DReleaseQuadRing();
void D3DReleaseQuadBuffers();

int D3DBeginScene();
void D3DEndScene();
// Makes lpSD's surface render target 0 unless it is already; 0 when lpSD is no render target or
// the device refuses it. Whoever calls it is about to draw into lpSD: its system-memory copy is
// out of date from then on.
int D3DSetRenderTarget(DDSURFACEDATA* lpSD);
// Whether locks of render targets may use a current system-memory copy (on by default) instead
// of reading the target from the device. For tests that compare the two.
void D3DKeepRenderTargetCopies(bool bOn);
bool D3DKeepsRenderTargetCopies();
// Texture stage 0's texture, the quad ring (or another quad buffer) as stream 0 with the quad
// vertex format, the run indices and the texture factor, each sent to the device only when it
// differs from what the draws set last.
void D3DSetTexture(IDirect3DBaseTexture9* lpTexture);
void D3DSetQuadStream(IDirect3DVertexBuffer9* lpVB);
void D3DSetIndices(IDirect3DIndexBuffer9* lpIB);
void D3DSetTextureFactor(DWORD colour);
// Everything the helpers remember becomes unknown: after a reset, after D3DX drew, or when the
// state was set around them.
void D3DForgetDeviceState();
// Moves a source rectangle into the mirrored cells of the source's twin (only with lpMirror set).
void D3DMapMirrorSource(DDSURFACEDATA* lpSrc, int& sx, int& sy, int& sw, int& sh);
// Draws each whole cell of lpSrc mirrored in place onto lpDst; true.
bool D3DBuildMirror(DDSURFACEDATA* lpDst, DDSURFACEDATA* lpSrc, int nCellWidth, int nCellHeight);
// The four corners of rectangle (x, y, w, h) in strip order, shifted half a pixel, with one colour
// and texture coordinates (u0, v0) to (u1, v1).
void D3DQuad(D3DQUADVERTEX* v, float x, float y, float w, float h, DWORD colour, float u0, float v0, float u1,
             float v1);
// The colour a whole-rectangle copy from a colour-keyed source clears its destination with.
DWORD D3DKeyedClearColour(DDSURFACEDATA* lpDst);
// Palette colour number as an A8R8G8B8 colour (0 for number 0 and for numbers above 255).
DWORD PalNumToRGB(DWORD dwPalNum);
// The opaque transparent colour as the A8R8G8B8 value a 16-bit back buffer is cleared with.
DWORD DDKeyColorAsARGB16();
// An A8R8G8B8 colour as a 16-bit texel of the texture format.
DWORD ToTextureFormat16(DWORD argb);

// The restore list: every Direct3D surface created without the restore and deferred flags.
std::list<DDSURFACEDATA*>& DDRestoreList();
void DDClearRestoreList();

// Texture stage 0 of a draw: colour and alpha operations with their two arguments each.
struct D3DStageSetup {
    int nColorOp, nColorArg1, nColorArg2;
    int nAlphaOp, nAlphaArg1, nAlphaArg2;
};
void D3DSetStage0(const D3DStageSetup& stage);
// Draws the quads (4 vertices each, as D3DQuad writes them) onto lpTarget in one run: texture
// stage 0 set to the stage and texture, fragments by the pixel test (D3DPixelTest), in draws of
// many quads each. True when drawn (or nothing to draw); false when the buffers, the scene or the
// target cannot be had. lpTarget stays the render target.
bool D3DDrawQuadRun(DDSURFACEDATA* lpTarget, const std::vector<D3DQUADVERTEX>& vertices, IDirect3DTexture9* lpTexture,
                    const D3DStageSetup& stage, int nPixelTest);

// How a draw's fragments reach the render target. Blending (source alpha over the target) is
// the general case; where every fragment's alpha is 0 or full it gives exactly what an alpha test
// (alpha above 0) without blending gives, and where every alpha is full, what a plain write
// gives: a software rasteriser then skips reading the target.
enum D3DPixelTest { D3DPIXELS_BLEND, D3DPIXELS_ALPHATEST, D3DPIXELS_OPAQUE };
void D3DSetPixelTest(int nTest);
// The pixel test of a blit from lpSrc with the draw colour and alpha operation of the draw.
int D3DBlitPixelTest(const DDSURFACEDATA* lpSrc, DWORD dwDrawColor, int nAlphaOp);
// The pixel test of dots (each alpha 0 or full) drawn with that alpha operation and draw colour:
// an alpha test where the fragment's alpha is the dot's, else blending.
int D3DDotsPixelTest(int nAlphaOp, DWORD dwDrawColor);
// Whether an opaque blit (flags 0) from lpSrc with that pixel test must clear its rectangle to
// the transparent colour first: a keyed source that may have transparent texels.
bool D3DOpaqueBlitClears(const DDSURFACEDATA* lpSrc, int nPixelTest);
// Reads the texels of a loaded texture for bBinaryAlpha and bClearTexels.
void D3DScanTextureAlpha(DTDATA& dt);

// Seams. The device's cooperative-level test (default: TestCooperativeLevel), so tests can
// inject a lost or resettable device; a failing vertex-buffer creation for the batch runs.
using CooperativeLevelFn = HRESULT (*)();
void SetCooperativeLevelProbe(CooperativeLevelFn fn);
// The device's cooperative level now, as the probe above gives it: D3D_OK when it draws.
HRESULT D3DCooperativeLevel();
void SetBatchBufferFailure(bool bFail);
// Makes the blank render targets made from now on exactly of that format, as a driver that has
// render targets of the display's 16-bit formats makes them (D3DX gives Wine's A8R8G8B8 instead);
// D3DFMT_UNKNOWN ends it. For tests.
void SetRenderTargetFormat(D3DFORMAT format);
// Makes every blit blend, as the draws did before they chose a pixel test; for tests that compare.
void SetBlendedBlitsOnly(bool bOn);
// The alpha of the fade overlay last drawn (255 - a); for tests.
int LastFadeOverlayAlpha();
// Locks taken of any surface on the device or of a system-memory copy since start-up (as
// DTDATA::nLocks counts them); for tests.
int D3DLockCount();
// Draws and clears sent to the device so far, each device call once; for tests and the benchmark
// that count what a frame or an effect costs. D3DCountDeviceDraw counts one.
long D3DDeviceDraws();
void D3DCountDeviceDraw();
// Quads the device draws have drawn so far (a draw of a run counts each of its quads); for tests
// and the benchmark that bound what a blit costs. D3DCountDeviceQuads counts n.
long D3DDeviceQuads();
void D3DCountDeviceQuads(int nQuads);
// What makes the device's renderer draw the work it holds. A software renderer (Wine's OpenGL
// Direct3D over Mesa's) gathers the draws into a batch and rasterises it at once: a switch of
// render target, a write or lock of a texture, or a read of a surface while draws are held ends
// the batch, and the draws after it start a new one that reloads the target's dots. Each is
// counted (from start-up) only while device draws are held, from the last end or present on;
// D3DCountBatchEnd counts one, D3DCountPresent lets the held draws go uncounted. For the
// benchmark and tests that count what a frame costs.
enum D3DBatchEndKind { BATCHEND_TARGET, BATCHEND_TEXTURE_WRITE, BATCHEND_SURFACE_READ, BATCHEND_KINDS };
void D3DCountBatchEnd(int nKind);
void D3DCountPresent();
long D3DBatchEnds(int nKind);
// A blank colour-keyed texture the device draws from and only locks write (the pages of the glyph
// sheets): in the managed pool, so that a reset keeps its texels and neither a render target nor a
// system-memory copy is made; not on the restore list. False when the device refuses it.
bool D3DCreateManagedTexture(DDSURFACEDATA* lpSD, int nWidth, int nHeight);
// Makes the glyph sheets' pages fail from now on, as a device short of memory would: their textures
// are not made, or not locked to write glyphs; GLYPHPAGES_WORK ends it. For tests.
enum GlyphPageFault { GLYPHPAGES_WORK, GLYPHPAGES_NOT_MADE, GLYPHPAGES_NOT_LOCKED };
void SetGlyphPageFault(int nFault);
// Lets the textures of DrawDots go, before a reset and at Close; the next draw of dots makes them
// again.
void D3DReleaseDotTextures();
// A render target of at least w × h dots held in `kept` (named `name`), kept from draw to draw
// and made anew, as large as the old one on each axis at least, only when a draw needs more; null
// when the device refuses it (kept is then empty).
DDSURFACEDATA* D3DKeptWorkTarget(std::unique_ptr<DDSURFACEDATA>& kept, int w, int h, const char* name);
// Scaled copies (D3D9ScaledCopies.cpp). A scaled blit drawn on the device as quads stretched over
// its destination would sample each dot at its centre and pick other source dots than the memory
// display's rule. Instead the source rectangle (sx, sy, sw, sh) of lpSrc (a negative size runs that
// axis backwards, a mirrored cell) is scaled to w × h once in memory by the memory display's rule
// and kept as a texture, drawn from then on as one unscaled quad. A copy is made from a source that
// is no render target (reading a render target waits for every draw queued into it) and kept until
// its source's texels change (their stamp), or until the copies outgrow their room and it is the
// one drawn longest ago. Null when none can be had: the caller draws the scaled blit with
// D3DDrawScaledBlit. The copy is a colour-keyed texture exactly w × h dots with the source's key
// and alpha marks, owned by the copies: valid until the next call or D3DReleaseScaledCopies, which
// lets them all go with the work target below (at Close).
DDSURFACEDATA* D3DScaledCopy(DDSURFACEDATA* lpSrc, int sx, int sy, int sw, int sh, int w, int h);
void D3DReleaseScaledCopies();
// A scaled blit (the record's source rectangle onto its destination rectangle, which may hang
// over the destination's edges) drawn at once with the memory display's choice of source dots,
// without reading the source back: by D3DGatherScaledBlit where the device can, else in two
// passes. First each source column shown is stretched over its run of destination columns into a
// kept work target (one quad per column), then each row of that over its run of destination rows
// onto the destination with the record's colour, operations and flags (one quad per row): two
// device draws, and a clear where an opaque blit from a keyed source needs one
// (D3DClearUnderScaledBlit). Only the destination dots on the destination are drawn; the work
// target holds them by the source rows they show, so it is never larger than the destination by
// the source. It is kept for the next blit, grown when one needs more. The caller draws first the
// queued draws the blit depends on. False when the work target cannot be had or drawn into
// (nothing drawn).
bool D3DDrawScaledBlit(const BATCHBLIT& r);
// Before a scaled blit's drawn part (destination rectangle `drawn`) is drawn with the pixel test:
// an opaque blit (flags 0) from a keyed source whose fragments leave its transparent dots out
// clears that part to the destination's transparent colour first. False when the destination
// cannot be drawn into.
bool D3DClearUnderScaledBlit(const BATCHBLIT& r, const D3DRECT& drawn, int nPixelTest);
// The work target's size now (0 × 0 before the first scaled blit and after a release); for tests.
void D3DScaledBlitWorkSize(int& nWidth, int& nHeight);
// Scaled copies made since start-up; for tests that tell a kept copy from a new one.
long D3DScaledCopiesMade();
// Kept pictures of dots (D3D9KeptDots.cpp): the texture of a w × h picture of A8R8G8B8 dots (every
// alpha 0 or full) drawn before with exactly these dots, made when the same dots come a second
// time, so that DrawDots draws them again without writing a texture. Null for a picture seen once,
// one too large (a screen's), or with other alphas: DrawDots writes its dots then. Owned by the
// kept pictures, valid until the next call; D3DReleaseKeptDots lets them all go (at Close).
DDSURFACEDATA* D3DKeptDots(const uint32_t* lpDots, int w, int h);
void D3DReleaseKeptDots();
// The lens gather (D3D9LensGather.cpp): a lens whose source is a render target, drawn by a ps_2_0
// shader through a kept map of the source dots it reads (see cSurfaceBackEnd::LensOnDevice). The
// maps written into the map texture since start-up, for tests that tell a kept map from a new one;
// D3DReleaseLensGather lets the shader, the map and the work target go (at Close). The gather is
// used on a device only after small known lenses over a source texture of the lens's source's size
// drew there as the memory display's rule does ("LensGather : ○" in the report log, "×" when they
// did not: the lenses are computed; see D3DGatherShowsRule).
long D3DLensMapUploads();
void D3DReleaseLensGather();
// What the gathers through kept maps share (D3D9GatherMaps.cpp): a map texel names a source
// texel's centre as 16-bit fractions of its texture's size (D3DMapFraction: never 0), red across
// and green down; the device gathers when it has ps_2_0 pixel shaders and textures of that format.
constexpr D3DFORMAT kGatherMapFormat = D3DFMT_G16R16;
bool D3DCanGatherThroughMaps();
DWORD D3DMapFraction(int texel, int size);
// Faults of a driver's, for tests, each until turned off: the maps both gathers write have their
// two channels swapped, as a driver that reads the map's channels the other way round would see
// them; the maps keep 8 significant bits a channel, as a driver that reads G16R16 at 8 would; the
// next nCount read-backs of a check fail, as they do on a lost device.
void SetGatherMapChannelsSwapped(bool bSwapped);
void SetGatherMapsReadAt8Bits(bool bOn);
void SetGatherCheckReadBacksLost(int nCount);
// The w × h texels of a map just written in the locked rect, as the faults set above read them.
void D3DReadMapAsDriverDoes(const D3DLOCKED_RECT& rect, int w, int h);
// Each gather checks itself on a device before its first draw there, and again before it reads a
// source texture larger on an axis than any checked: it gathers a known source of that texture's
// size in its work target's format (D3DMakeGatherCheckSource: the dot at (x, y) is
// D3DGatherCheckDot's; counted, null when refused) through the maps it writes for that size into
// its work target, and reads it back (D3DReadBackShows: the w × h dots in the target's format
// against lpExpected, nStride a row; GATHER_UNCHECKED when the read-back fails). D3DTexelBytes: 2
// for the 16-bit formats, else 4. D3DGatherShowsRule tells whether the gather may draw from a
// source texture of nTexWidth × nTexHeight, running `check` when that size is not covered yet and
// the device is ready: the first outcome on a device, and a later ×, are written to the report log
// ("<lpName> : ○" or "×"). A check that cannot have its objects or read back returns
// GATHER_UNCHECKED: the draw falls back and the next one checks again; only dots that differ make
// the device GATHER_WRONG, for its life.
enum GatherCheck { GATHER_UNCHECKED, GATHER_RIGHT, GATHER_WRONG };
struct GatherCheckState {
    int nCheck = GATHER_UNCHECKED;
    int nWidth = 0, nHeight = 0; // the largest texture sizes checked on each axis
};
int D3DTexelBytes(D3DFORMAT format);
uint32_t D3DGatherCheckDot(D3DFORMAT format, int x, int y);
IDirect3DTexture9* D3DMakeGatherCheckSource(D3DFORMAT format, int nWidth, int nHeight);
int D3DReadBackShows(DDSURFACEDATA* lpTarget, int w, int h, const uint32_t* lpExpected, int nStride);
bool D3DGatherShowsRule(GatherCheckState& state, const char* lpName, int nTexWidth, int nTexHeight,
                        const std::function<int()>& check);
// The scaled gather (D3D9ScaledGather.cpp): the drawn part of a scaled blit (the record's
// destination columns [firstColumn, endColumn) and rows [firstRow, endRow), offsets from its x
// and y) drawn as one quad by a ps_2_0 shader that reads each dot's source column and row from two
// kept maps, a texel per drawn column and per drawn row (ScaledAxis's choice), written again only
// when the blit's spans on the source or the destination change. Untinted (a white draw colour,
// operations that keep the texel) and from another surface than its destination, the quad goes
// straight onto the destination with the blit's pixel test; else the dots are gathered into a kept
// work target first, which is drawn onto the destination as one unscaled quad with the record's
// colour and operations: the dots and the fragments of D3DDrawScaledBlit's two passes, in one
// device draw or two (and the clear an opaque blit from a keyed source needs). The caller draws
// first the queued draws the blit depends on. False when the device cannot (no ps_2_0, no map
// textures), its check found it wrong or a draw fails: the caller draws the blit in two passes
// then. The gather is used on a device only after a known scaled blit over a source texture of the
// blit's source's size (its whole width and height onto a small rectangle, mirrored down) drew there
// as ScaledAxis's rule does, in its work target's format ("ScaledGather : ○" in the report log, "×"
// when it did not; see D3DGatherShowsRule); the check's map writes are not counted.
// D3DScaledMapWrites counts the maps written since start-up, for tests; D3DReleaseScaledGather
// lets the shader, the maps and the work target go (at Close). The maps and the shader are kept in
// the managed pool and outlive a reset of the device; the work target is made again after one.
bool D3DGatherScaledBlit(const BATCHBLIT& r, int firstColumn, int endColumn, int firstRow, int endRow);
long D3DScaledMapWrites();
void D3DReleaseScaledGather();

class cD3D9BackEnd final : public cSurfaceBackEnd {
public:
    bool Open() override;
    void Close() override;

    bool CreateBlank(DDSURFACEDATA* lpSD, int nWidth, int nHeight, int bColorKey, int nDDMemType, int nMemType,
                     int bDeferred, int bRestore) override;
    int CreateFromFile(DDSURFACEDATA* lpSD, const char* path, int bColorKey, int nBpp, int nDDMemType, int nMemType,
                       int bDeferred, int bPalIndex, int nMirrorWidth, int nMirrorHeight, int bRestore) override;
    void ReleasePart(DDSURFACEDATA* lpSD) override;
    bool HasSurface(const DDSURFACEDATA& sd) override { return sd.lpDT != nullptr; }
    bool IsOpaque(DDSURFACEDATA& sd) override { return sd.lpDT->bBinaryAlpha && !sd.lpDT->bClearTexels; }
    bool CheckBitmapSize(int*, const char*, int, int) override { return true; }
    bool CopyBitmap(DDSURFACEDATA*, const char*, int, int, int, int) override { return true; }
    bool ReloadSurface(DDSURFACEDATA*, int) override { return true; }
    bool ReadBitmapTable(const char* path, BitmapTable& table) override;

    bool Lock(cSurfaceLock& lock, DDSURFACEDATA* lpSD, int nBpp) override;
    int Unlock(cSurfaceLock& lock) override;
    PixelLayout Layout(DDSURFACEDATA* lpDst) override;

    DWORD ColourOfNumber(DWORD nPal) override { return PalNumToRGB(nPal); }
    void FillRect(DDSURFACEDATA* lpSD, int x, int y, int w, int h, DWORD colour) override;
    bool ClipsOnDevice() override { return true; }
    void Blt(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy,
             int flags) override;
    void BltEx(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy, int sw, int sh,
               int flags) override;

    void SetDrawColor(DWORD argb) override;
    void SetColorOp(int op) override;
    void SetAlphaOp(int op) override;
    int AlphaOp() override;
    void UseVirtualBackBuffer(int bOn) override;
    int ResolveBackBuffer(DDSURFACEDATA** lplpSD) override;
    void ResolveMirror(DDSURFACEDATA** lplpSD) override;
    void CopyVirtualBackBuffer(DDSURFACEDATA* lpDst, DDSURFACEDATA* lpSrc) override;
    int Present(int nRate, int a, int b) override;
    bool DrawBlitRun(const std::vector<BATCHBLIT>& records, int first, int n) override;
    bool DrawRectRun(const std::vector<BATCHRECT>& records, int first, int n) override;

    bool TintOnDevice(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy,
                      const PALENTRY& colour, int nLevel) override;
    bool BlendOnDevice(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy,
                       int nAlpha) override;
    bool RotateOnDevice(DDSURFACEDATA* lpDst, int x, int y, int w, int h, int cx, int cy, int nAngle,
                        DDSURFACEDATA* lpSrc, int sx, int sy) override;
    bool SkipsTintLevel(int nLevel) override { return nLevel <= 0; }
    bool DrawDots(DDSURFACEDATA* lpDst, int x, int y, int w, int h, const uint32_t* lpDots) override;
    bool LensOnDevice(DDSURFACEDATA* lpDst, int x, int y, int nRadius, int nDepth, DDSURFACEDATA* lpSrc, int sx,
                      int sy) override;
    bool DrawsTinted() override;
    uint64_t DotsStamp(DDSURFACEDATA* lpSD) override;
    DDSURFACEDATA* KeptCopy(DDSURFACEDATA* lpSrc, int sx, int sy, int sw, int sh, int w, int h) override;

    void SetTransmit(BYTE r, BYTE g, BYTE b) override;
    bool TakeTransmit(const char* path, const cSurfaceLock& lock) override;
    bool ColourTableFlags(int, BYTE& flags) override
    {
        flags = 0xFF;
        return true;
    }
    void SetDevicePalette(int, int, const PALENTRY*) override {}
    WORD PalToRGB16(const PALENTRY& entry) override;
    BYTE LoadBlendTable(BYTE*, const char*) override { return 1; }
    void SwatchLockFailed() override;
    int FadeUnPal(DDSURFACEDATA*, int, BYTE, BYTE, BYTE, DDSURFACEDATA*) override;
    int ChangeColor(DDSURFACEDATA* lpDst, DDSURFACEDATA* lpSrc, int nAlpha, BYTE r, BYTE g, BYTE b) override;
    bool FadeStep(bool bOut, PALENTRY* lpDisplayPal, int nFirst, int nLast, int red, int green, int blue, double dStep,
                  const PALENTRY* lpSourcePal, bool bFinish) override;

    int RestoreSurface() override;
    bool Restore() override;
    int SetDialogMode(int bOn) override;

    void CreateFontObjects(cFont& font) override;
    void ReleaseFontObjects(cFont& font) override;
    DWORD FontColour(const PALENTRY& entry) override;
    int& FontCount() override { return g_DD.lpDTCon->nFontCount; }
    void FullCacheSize(int nCellW, int nCellH, int& nColumns, int& nRows) override;
    void DrawFontText(cFont& font, DDSURFACEDATA* lpTarget, int x, int y, const char* text) override;
    void DrawGlyph(cFont& font, DDSURFACEDATA* lpSurface, HDC hdc, int x, int y, const char* glyph, int nBytes,
                   bool bOwnSprite) override;
    void RenderFullCell(cFont& font, const cGlyphIndex::Entry& entry) override;
    int MeasureLine(const cFont& font, const char* line, int nBytes) override;
    // Fills again each cache whose surface is marked lost: by a reset, or by a glyph that could not
    // be put on the glyph sheet, which left its cell blank. The glyph sheet itself outlives a reset.
    void RestoreFont(cFont& font) override;
};
