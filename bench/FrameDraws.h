// What the frames of the stage frame benchmark draw, counted and checked on their way to the
// display: the device draw sink, each call taken as part of the frame it belongs to (background
// layers, blocks, characters, character effects, shots, text and the rest), where it lands and
// what it shows. A part can be left undrawn, to see what the frame costs without it. Drawing
// thread only.
#pragma once

#include "game/stage/DeviceDrawSink.h"

#include <map>
#include <set>
#include <tuple>
#include <vector>

enum FramePart { PART_LAYERS, PART_BLOCKS, PART_CHARAS, PART_EFFECTS, PART_SHOTS, PART_TEXT, PART_REST, kFrameParts };
const char* FramePartName(int part);
// The effect draws counted apart.
enum EffectDraw { EFFECT_NONE, EFFECT_TINT, EFFECT_BLEND, EFFECT_MOSAIC, EFFECT_BLUR, kEffectDraws };

// A stage object's rectangle on the screen, as its place in the stage and the scroll give it.
struct ScreenRect {
    int x, y, w, h;
};

// The stage objects a frame must show, by kind.
enum ObjectKind { OBJECT_HERO, OBJECT_CHARAS, OBJECT_SHOTS, kObjectKinds };

class cFrameDraws final : public cDeviceDrawSink {
public:
    void Blt(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int flags) override;
    void BltEx(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int sw, int sh,
               int flags) override;
    void FillRect(DDSURFACEDATA* dst, int x, int y, int w, int h, unsigned pal) override;
    void FrameRect(DDSURFACEDATA* dst, int x, int y, int w, int h, int thickness, unsigned pal) override;
    void Text(DDSURFACEDATA* dst, cFont& font, int x, int y, const char* text) override;
    void Box(DDSURFACEDATA* dst, cFont& font, int x, int y, int w, int h) override;
    void BltTint(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int flags,
                 int colour, int degree) override;
    void BltBlend(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int flags,
                  int alpha) override;
    void Mosaic(DDSURFACEDATA* dst, int x, int y, int w, int h, int cell, DDSURFACEDATA* src, int sx, int sy,
                int flags) override;
    void Blur(DDSURFACEDATA* dst, int x, int y, int w, int h, int rx, int ry, DDSURFACEDATA* src, int sx, int sy,
              int flags) override;

    // The calls from Frame on belong to a counted frame; EndFrame checks them against the objects
    // the frame must show, each kind at its screen rectangle.
    void Frame();
    void EndFrame(const std::vector<ScreenRect> (&objects)[kObjectKinds]);
    // While on, each effect draw reads its destination rectangle before and after it: it reached
    // the target when a dot changed.
    void ReadBack(bool bOn) { m_bReadBack = bOn; }
    // Leaves that part of every frame undrawn (its calls still counted) until DrawAll.
    void Skip(int part) { m_Skipped.insert(part); }
    void DrawAll() { m_Skipped.clear(); }
    // After the frames: reads the source rectangle of every blit onto the screen once, for the
    // blits whose source shows no dot.
    void CheckSources();

    // Prints what a frame draws and where; true when every draw named happened.
    bool Report() const;

private:
    struct cDraw {
        int part;
        DDSURFACEDATA* dst;
        int x, y, w, h;
        DDSURFACEDATA* src;
        int sx, sy, sw, sh;
        int flags;
        int effect = EFFECT_NONE;
    };
    using SourceKey = std::tuple<DDSURFACEDATA*, int, int, int, int, int>;

    void Record(const cDraw& draw);
    // Counts a draw of the frame ended: by part, and a blit onto the screen by where it landed.
    void CountDraw(const cDraw& draw);
    bool Skipped(int part) const { return m_Skipped.count(part) != 0; }
    template <typename DrawFn>
    void Effect(const cDraw& draw, DrawFn drawFn);

    bool m_bOn = false;
    bool m_bReadBack = false;
    std::set<int> m_Skipped;
    std::vector<cDraw> m_Frame;
    long m_nDeviceDrawsAtFrame = 0;

    long m_nFrames = 0;
    long m_nDraws[kFrameParts] = {};
    std::set<DDSURFACEDATA*> m_Layers;
    long m_nLayers = 0;
    long m_nScreenBlits = 0, m_nInView = 0, m_nZeroSize = 0, m_nOffScreen = 0, m_nEmpty = 0;
    long m_nEffectDraws[kEffectDraws] = {};
    long m_nEffectsRead = 0, m_nEffectsReached = 0;
    long m_nObjects[kObjectKinds] = {}, m_nAtPlace[kObjectKinds] = {};
    long m_nDeviceDraws = 0;
    std::map<SourceKey, long> m_Sources;
};
