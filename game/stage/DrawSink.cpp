// cDrawSink: the installed sink and the silent one used while none is installed.
#include "game/stage/DrawSink.h"

namespace {

class cSilentSink : public cDrawSink {
public:
    void Blt(DDSURFACEDATA*, int, int, int, int, DDSURFACEDATA*, int, int, int) override {}
    void BltEx(DDSURFACEDATA*, int, int, int, int, DDSURFACEDATA*, int, int, int, int, int) override {}
    void FillRect(DDSURFACEDATA*, int, int, int, int, unsigned) override {}
    void FrameRect(DDSURFACEDATA*, int, int, int, int, int, unsigned) override {}
    void Text(DDSURFACEDATA*, cFont&, int, int, const char*) override {}
    void BeginBatch() override {}
    void EndBatch() override {}
};

cSilentSink g_SilentSink;
cDrawSink* g_pDrawSink = nullptr;

} // namespace

void SetDrawSink(cDrawSink* sink)
{
    g_pDrawSink = sink;
}

cDrawSink& DrawSink()
{
    return g_pDrawSink ? *g_pDrawSink : g_SilentSink;
}
