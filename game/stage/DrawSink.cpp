// cDrawSink: the installed sink and the silent one used while none is installed.
#include "game/stage/DrawSink.h"

namespace {

// Holds the one pointer through which stage code reaches its draw sink, with a sink that does
// nothing standing in while the pointer is null. Drawing code can therefore call DrawSink() at any
// time without a null check.
class cSilentSink : public cDrawSink {
public:
    // Each pure function of cDrawSink needs an empty override here; one left out makes the class
    // abstract and g_SilentSink no longer compiles.
    void Blt(DDSURFACEDATA*, int, int, int, int, DDSURFACEDATA*, int, int, int) override {}
    void BltEx(DDSURFACEDATA*, int, int, int, int, DDSURFACEDATA*, int, int, int, int, int) override {}
    void FillRect(DDSURFACEDATA*, int, int, int, int, unsigned) override {}
    void FrameRect(DDSURFACEDATA*, int, int, int, int, int, unsigned) override {}
    void Text(DDSURFACEDATA*, cFont&, int, int, const char*) override {}
    void Box(DDSURFACEDATA*, cFont&, int, int, int, int) override {}
    // No batch state is kept, so begins and ends need not pair up while this sink is in use.
    void BeginBatch() override {}
    void EndBatch() override {}
    void SetTint(uint32_t, int) override {}
    void ResetTint() override {}
    void BltBurst(DDSURFACEDATA*, int, int, int, int, DDSURFACEDATA*, int, int, int, int) override {}
    void BltSplit(DDSURFACEDATA*, int, int, int, int, int, int, DDSURFACEDATA*, int, int, int, int) override {}
    void BltWave(DDSURFACEDATA*, int, int, int, int, int, double, int, int, DDSURFACEDATA*, int, int, int, int) override {}
    void BltRotate(DDSURFACEDATA*, int, int, int, int, int, int, int, DDSURFACEDATA*, int, int, int) override {}
    void BltCardFlip(DDSURFACEDATA*, int, int, int, int, DDSURFACEDATA*, int, int, DDSURFACEDATA*, int, int, int, int,
                     int, int, int) override {}
    void BltCircle(DDSURFACEDATA*, int, int, int, int, int, int, DDSURFACEDATA*, int, int, int) override {}
    void BltLens(DDSURFACEDATA*, int, int, int, int, DDSURFACEDATA*, int, int, int) override {}
    void BltTint(DDSURFACEDATA*, int, int, int, int, DDSURFACEDATA*, int, int, int, int, int) override {}
    void BltBlend(DDSURFACEDATA*, int, int, int, int, DDSURFACEDATA*, int, int, int, int) override {}
    void Mosaic(DDSURFACEDATA*, int, int, int, int, int, DDSURFACEDATA*, int, int, int) override {}
    void Blur(DDSURFACEDATA*, int, int, int, int, int, int, DDSURFACEDATA*, int, int, int) override {}
};

cSilentSink g_SilentSink;
cDrawSink* g_pDrawSink = nullptr;

} // namespace

void SetDrawSink(cDrawSink* sink)
{
    // Only the pointer is kept, so the sink must outlive its installation; its owner passes null
    // before destroying it, which brings the silent sink back.
    g_pDrawSink = sink;
}

cDrawSink& DrawSink()
{
    // The choice is made anew at each call, so a reference kept across SetDrawSink still names the
    // earlier sink.
    return g_pDrawSink ? *g_pDrawSink : g_SilentSink;
}
