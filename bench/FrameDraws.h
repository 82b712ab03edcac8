// What the frames of the stage frame benchmark draw, counted and checked on their way to the
// display: the device draw sink, each call taken as part of the frame it belongs to (background
// layers, blocks, items, characters, character effects, shots, effect objects, display objects,
// pictures, text and the rest), where it lands and what it shows. A timed frame is counted and
// checked by the rectangles its calls name; a checked frame also reads back what the display drew
// (cFrameReadBack). A part can be left undrawn, to see what the frame costs without it. Drawing
// thread only.
#pragma once

#include "bench/FrameReadBack.h"
#include "game/platform/D3D9BackEnd.h"
#include "game/stage/DeviceDrawSink.h"

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

enum FramePart {
    PART_LAYERS, PART_BLOCKS, PART_ITEMS, PART_CHARAS, PART_EFFECTS, PART_SHOTS, PART_EFFECT_OBJECTS, PART_DISPLAYS,
    PART_PICTURES, PART_TEXT, PART_REST, kFrameParts
};
const char* FramePartName(int part);
// The effect draws counted apart.
enum EffectDraw { EFFECT_NONE, EFFECT_TINT, EFFECT_BLEND, EFFECT_MOSAIC, EFFECT_BLUR, EFFECT_LENS, kEffectDraws };

// A stage object's rectangle on the screen, as its place in the stage and the scroll give it.
struct ScreenRect {
    int x, y, w, h;
};

// The stage objects a frame must show, by kind: display objects are message windows and rising
// marks.
enum ObjectKind {
    OBJECT_HERO, OBJECT_CHARAS, OBJECT_SHOTS, OBJECT_ITEMS, OBJECT_EFFECTS, OBJECT_DISPLAYS, OBJECT_PICTURES,
    kObjectKinds
};

class cFrameDraws final : public cDeviceDrawSink {
public:
    void Blt(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int flags) override;
    void BltEx(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int sw, int sh,
               int flags) override;
    void FillRect(DDSURFACEDATA* dst, int x, int y, int w, int h, unsigned pal) override;
    void FrameRect(DDSURFACEDATA* dst, int x, int y, int w, int h, int thickness, unsigned pal) override;
    void Text(DDSURFACEDATA* dst, cFont& font, int x, int y, const char* text) override;
    void Box(DDSURFACEDATA* dst, cFont& font, int x, int y, int w, int h) override;
    void BeginBatch() override;
    void SetTint(uint32_t argb, int colourOp) override;
    void ResetTint() override;
    void EndBatch() override;
    void BltTint(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int flags,
                 int colour, int degree) override;
    void BltBlend(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int flags,
                  int alpha) override;
    void Mosaic(DDSURFACEDATA* dst, int x, int y, int w, int h, int cell, DDSURFACEDATA* src, int sx, int sy,
                int flags) override;
    void Blur(DDSURFACEDATA* dst, int x, int y, int w, int h, int rx, int ry, DDSURFACEDATA* src, int sx, int sy,
              int flags) override;
    void BltLens(DDSURFACEDATA* dst, int x, int y, int radius, int depth, DDSURFACEDATA* src, int sx, int sy,
                 int flags) override;

    // The calls from Frame on belong to a counted frame: a timed one (bChecked false: counted, its
    // calls checked by the rectangles they name, and under Direct3D its device draws) or a checked
    // one (every blit, text and effect draw onto the screen read back). EndFrame, after the frame
    // was shown, checks them against the objects the frame must show, each kind at its screen
    // rectangle.
    void Frame(bool bChecked);
    void EndFrame(const std::vector<ScreenRect> (&objects)[kObjectKinds]);
    // A text that the surface holds at (x, y) of it (a message window's): a blit of the surface onto
    // the screen in a checked frame also reads the text back at its place there, as a text drawn
    // onto the screen. The font must outlive the frames.
    void TextOn(const DDSURFACEDATA* surface, cFont& font, int x, int y, const std::string& text);
    // While on, the frame's batches are not opened: every call draws at once, in the order made.
    void DrawAtOnce(bool bOn) { m_bAtOnce = bOn; }
    // The checked frame's dots as the timed frames draw it (batched, read once it was drawn) against
    // the same frame drawn again with every call at once: they must be the same dot for dot.
    void CompareFrames(const DotRect& asTimed, const DotRect& atOnce);
    // The texts a checked frame must draw onto the status bar (the top kStatusBarHeight rows).
    void ExpectStatusTexts(long nTexts) { m_nStatusTextsExpected = nTexts; }
    static constexpr int kStatusBarHeight = 20;
    // Leaves the blits from src undrawn and uncounted until TakeBackAll: the checked frame's front
    // layers, which would hide most of what it checks behind their dots.
    void LeaveOut(const DDSURFACEDATA* src) { m_LeftOut.insert(src); }
    void TakeBackAll() { m_LeftOut.clear(); }
    // Leaves that part of every frame undrawn (its calls still counted) until DrawAll.
    void Skip(int part) { m_Skipped.insert(part); }
    void DrawAll() { m_Skipped.clear(); }
    // After the frames: reads the source rectangle of every blit onto the screen once, for the
    // blits whose source shows no dot.
    void CheckSources();

    // Prints what a frame draws and where; true when every draw named happened. Each check that
    // failed prints a line "NOT DRAWN (<check>): <what>".
    bool Report() const;

private:
    struct cSurfaceText {
        cFont* lpFont;
        int x, y;
        std::string text;
    };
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

    // The draw's number in the frame, or -1 outside a counted frame.
    int Record(const cDraw& draw);
    // Hands a blit onto the screen of a checked frame to the read-back, with the text its source
    // holds.
    void ReadBlit(int draw, const cDraw& blit);
    // Counts a draw of the timed frame ended: by part, and a blit onto the screen by where it
    // landed; adds its source to the pictures the frame draws from.
    void CountDraw(const cDraw& draw, std::set<DDSURFACEDATA*>& sources);
    void EndTimedFrame(const std::vector<ScreenRect> (&objects)[kObjectKinds]);
    void EndCheckedFrame(const std::vector<ScreenRect> (&objects)[kObjectKinds]);
    // The draws onto the screen by their rectangle, each rectangle's draws in the order made.
    std::map<std::tuple<int, int, int, int>, std::vector<int>> DrawsByPlace() const;
    // The lines of Report: the timed frames' figures, the checked frames', the device's.
    void PrintTimed(double frames) const;
    void PrintChecked() const;
    void PrintDevice(double frames) const;
    // Each check's failure, printed; false when one failed.
    bool ReportFailures(double frames) const;
    bool Skipped(int part) const { return m_Skipped.count(part) != 0; }
    // Before a call that is no blit, in a checked frame: the read-back compares the blits drawn
    // before it.
    void BeforeOtherDraw();
    template <typename DrawFn>
    void Effect(const cDraw& draw, DrawFn drawFn);

    bool m_bOn = false;
    bool m_bChecked = false;
    bool m_bAtOnce = false;
    bool m_bTinted = false;
    std::set<int> m_Skipped;
    std::set<const DDSURFACEDATA*> m_LeftOut;
    std::map<const DDSURFACEDATA*, cSurfaceText> m_SurfaceTexts;
    std::vector<cDraw> m_Frame;
    long m_nDeviceDrawsAtFrame = 0;
    long m_nBatchEndsAtFrame[BATCHEND_KINDS] = {};
    cFrameReadBack m_ReadBack;

    // The timed frames.
    long m_nFrames = 0;
    long m_nDraws[kFrameParts] = {};
    std::set<DDSURFACEDATA*> m_Layers;
    long m_nLayers = 0;
    long m_nScreenBlits = 0, m_nInView = 0, m_nZeroSize = 0, m_nOffScreen = 0, m_nEmpty = 0;
    long m_nEffectDraws[kEffectDraws] = {};
    long m_nObjects[kObjectKinds] = {}, m_nAtPlace[kObjectKinds] = {};
    std::map<SourceKey, long> m_Sources;
    // Direct3D: the device's draws and clears in all, the fewest of a frame, the most pictures a
    // frame drew from (each needs a draw of its own), and the frames with fewer draws than that.
    bool m_bDeviceCounted = false;
    long m_nDeviceDraws = 0, m_nFewestDeviceDraws = -1, m_nMostSources = 0, m_nShortFrames = 0;
    // What ended the renderer's batches, by kind, in all.
    long m_nBatchEnds[BATCHEND_KINDS] = {};

    // The checked frames: the objects in the view, those drawn at their place with their dots (a
    // draw whose dots later draws all covered counted, and counted apart), the scaled blits the
    // read-back leaves out.
    long m_nCheckedFrames = 0;
    long m_nCheckedObjects[kObjectKinds] = {}, m_nDotsAtPlace[kObjectKinds] = {}, m_nUnseenAtPlace[kObjectKinds] = {};
    long m_nScaled = 0, m_nTinted = 0;
    // The checked frames as the timed frames draw them: dots compared and differing from the frame
    // drawn call by call; the status bar's texts drawn and expected.
    long m_nFrameDots = 0, m_nFrameDotsDiffering = 0;
    long m_nStatusTexts = 0, m_nStatusTextsExpected = 0;
};
