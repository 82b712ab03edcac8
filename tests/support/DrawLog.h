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
    void BeginBatch() override;
    void EndBatch() override;

    const std::vector<std::string>& Lines() const { return m_Lines; }
    void Clear();
    // The stable name of a surface, as the lines give it.
    std::string Name(const DDSURFACEDATA* surface);

private:
    void Add(const char* format, ...) __attribute__((format(printf, 2, 3)));

    std::vector<std::string> m_Lines;
    std::map<const DDSURFACEDATA*, int> m_Others;
};
