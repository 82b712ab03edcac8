// The checked frames of the stage frame benchmark: what the display drew, read back from the
// screen and compared with what each draw should have left there. A blit against its source's
// dots (the blits of a batch once they are drawn: at the batch's end, or before a call that is no
// blit, which the display draws after them; in their order, so that a later one may cover an
// earlier one); a text against the ink its font draws alone; an effect draw by the change it
// made to its target. Each read locks the screen, which makes a device carry out what
// it queued: only the checked frames read, never the timed ones. Drawing thread only.
#pragma once

#include "bench/DotMatch.h"
#include "game/platform/SurfaceTypes.h"

#include <map>
#include <string>
#include <vector>

class cFont;

class cFrameReadBack {
public:
    // What the read-back found for one blit: its dots as its source shows them; one of them not
    // (or its source could not be read); nothing of it left to see (every dot it shows covered
    // by a later draw, or transparent, or outside the view).
    enum Outcome { DOTS_MATCHED, DOTS_WRONG, DOTS_UNSEEN };

    // The screen's dots in the rectangle (x, y, w, h) clipped to it; empty when it cannot be read.
    static DotRect ReadScreen(int x, int y, int w, int h);

    // Forgets the outcomes of the frame before; the calls of the frame follow.
    void Frame();
    // Blit number `draw` of the frame, unscaled, from src onto the screen, handed to the display:
    // its source's dots are taken now and compared once it is drawn (at once outside a batch).
    void Blit(int draw, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int flags);
    // A blit the read-back cannot judge by its source's dots (a tinted one): nothing of it to see.
    void Unjudged(int draw) { m_Outcomes[draw] = DOTS_UNSEEN; }
    void BeginBatch();
    void EndBatch();
    // Before a call that is no blit: the display draws the blits handed to it so far first, so
    // they are compared now.
    void BeforeOtherDraw();
    // A text drawn onto the screen (after BeforeOtherDraw): its rectangle is read now, compared in
    // CheckTexts.
    void Text(cFont& font, int x, int y, const char* text);
    // A text that the blit handed over last shows (a message window's): read with that blit.
    void TextOfLastBlit(cFont& font, int x, int y, const char* text);
    // After the frame was shown: each text of it drawn again on the screen by its font alone,
    // over black and over white, and its ink compared with what the frame showed.
    void CheckTexts();
    // Around effect draw number `draw` of the frame onto dst: it reached its target (its outcome
    // DOTS_MATCHED) when a dot of its rectangle changed.
    void BeforeEffect(DDSURFACEDATA* dst, int x, int y, int w, int h);
    void AfterEffect(int draw, DDSURFACEDATA* dst, int x, int y, int w, int h);

    // The outcome of blit or effect draw number `draw` of the frame; DOTS_WRONG for one not read.
    Outcome OutcomeOf(int draw) const;

    // Over all checked frames.
    long m_nBlits[3] = {};           // by Outcome
    long m_nTexts = 0, m_nTextsWhole = 0;
    long m_nInk = 0, m_nInkMatched = 0;
    long m_nEffectsRead = 0, m_nEffectsReached = 0;

private:
    struct cPending {
        int nDraw;
        ExpectedDraw expected;
        bool bSourceRead;
    };
    struct cText {
        cFont* lpFont;
        int x, y;
        std::string text;
        DotRect drawn;
    };

    // A blit's outcome: read (screen and source) and what its dots showed.
    static Outcome Judge(bool read, const DotMatch& match);
    void CheckPending();
    void ReadTexts();

    int m_nBatchDepth = 0;
    std::vector<cPending> m_Pending;
    std::vector<cText> m_Texts;
    size_t m_nTextsRead = 0;  // the texts before this one have their rectangle read
    std::map<int, Outcome> m_Outcomes;
    DotRect m_EffectBefore;
};
