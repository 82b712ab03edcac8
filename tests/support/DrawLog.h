// cDrawLog: a draw sink that writes every drawing call of the stage as a line instead of drawing.
#pragma once

#include "game/stage/DrawSink.h"

#include <map>
#include <string>
#include <vector>

// Installed for its lifetime (the previous sink is put back after). Surfaces are named stably:
// "S<n>" for entry n of the game's image table, "E<n>" and "C<n>" for element n of the effect
// and character-exclusive surface vectors, "BB" for the back buffer, else "X<k>" in the order of
// first use, so the same drawing gives the same lines in every run.
class cDrawLog : public cDrawSink {
public:
    cDrawLog();
    ~cDrawLog() override;
    cDrawLog(const cDrawLog&) = delete;
    cDrawLog& operator=(const cDrawLog&) = delete;

    void Blt(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy,
             int flags) override;
    void BltEx(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int sw, int sh,
               int flags) override;
    void FillRect(DDSURFACEDATA* dst, int x, int y, int w, int h, unsigned pal) override;
    void FrameRect(DDSURFACEDATA* dst, int x, int y, int w, int h, int thickness, unsigned pal) override;
    void Text(DDSURFACEDATA* dst, cFont& font, int x, int y, const char* text) override;
    void Box(DDSURFACEDATA* dst, cFont& font, int x, int y, int w, int h) override;
    void BeginBatch() override;
    void EndBatch() override;
    void SetTint(uint32_t argb, int colourOp) override;
    void ResetTint() override;
    void BltBurst(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int distance,
                  int flags) override;
    void BltSplit(DDSURFACEDATA* dst, int x, int y, int w, int h, int strip, int shift, DDSURFACEDATA* src, int sx,
                  int sy, int flags, int vertical) override;
    void BltWave(DDSURFACEDATA* dst, int x, int y, int w, int h, int waves, double amplitude, int phase, int band,
                 DDSURFACEDATA* src, int sx, int sy, int flags, int vertical) override;
    void BltRotate(DDSURFACEDATA* dst, int x, int y, int w, int h, int ox, int oy, int angle, DDSURFACEDATA* src,
                   int sx, int sy, int flags) override;
    void BltCardFlip(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* front, int fx, int fy,
                     DDSURFACEDATA* back, int bx, int by, int sw, int sh, int flags, int step, int axis) override;
    void BltCircle(DDSURFACEDATA* dst, int x, int y, int halfW, int halfH, int radius, int band, DDSURFACEDATA* src,
                   int sx, int sy, int flags) override;
    void BltLens(DDSURFACEDATA* dst, int x, int y, int radius, int depth, DDSURFACEDATA* src, int sx, int sy,
                 int flags) override;
    void BltTint(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int flags,
                 int colour, int degree) override;
    void BltBlend(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int flags,
                  int alpha) override;
    void Mosaic(DDSURFACEDATA* dst, int x, int y, int w, int h, int cell, DDSURFACEDATA* src, int sx, int sy,
                int flags) override;
    void Blur(DDSURFACEDATA* dst, int x, int y, int w, int h, int rx, int ry, DDSURFACEDATA* src, int sx, int sy,
              int flags) override;

    const std::vector<std::string>& Lines() const { return m_Lines; }
    void Clear();
    // The stable name of a surface, as the lines give it.
    std::string Name(const DDSURFACEDATA* surface);

private:
    void Add(const char* format, ...) __attribute__((format(printf, 2, 3)));

    std::vector<std::string> m_Lines;
    std::map<const DDSURFACEDATA*, int> m_Others;
};
