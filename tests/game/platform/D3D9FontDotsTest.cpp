// Direct3D text against DirectDraw's: the same dots in the same places and, dot for dot, the same
// colours, smoothed edges included. Each test opens each back end once and draws all its labels there.
#include "tests/game/platform/FontFixture.h"

#include <doctest/doctest.h>

#ifdef _WIN32
namespace {

struct LabelFont {
    int nCell, nHeight; // cell width 0: a font measured and drawn line by line
    int bFastFont, bCenter;
};

struct Label {
    LabelFont font;
    const char* text;
};

// Each label drawn by a font of its own on a back end opened once for all of them, in their
// order; none when the back end does not open here (reported).
std::vector<LabelImage> LabelsOn(TestBackEnd kind, const std::vector<Label>& labels)
{
    DisplayTest t;
    std::vector<LabelImage> images;
    if (!t.Start(kind))
        return images;
    SetUpFontColours();
    for (const Label& label : labels) {
        FONTDESC desc = FontDesc(label.font.nCell, label.font.nHeight);
        desc.nCellH = label.font.nCell ? label.font.nCell : label.font.nHeight;
        cFont font;
        REQUIRE(font.Create(desc, label.font.bFastFont, nullptr, nullptr));
        font.m_bCenter = label.font.bCenter;
        images.push_back(DrawLabel(font, label.text));
    }
    return images;
}

// The label as rows of '#' (lit) and '.' dots.
std::string LitPattern(const LabelImage& image)
{
    std::string dots;
    for (size_t i = 0; i < image.vDots.size(); ++i) {
        dots += image.vDots[i] ? '#' : '.';
        if ((i + 1) % image.nWidth == 0)
            dots += '\n';
    }
    return dots;
}

// Dots drawn neither in the background's black nor in the full text colour: GDI's smoothed edges.
int SmoothedDots(const LabelImage& image)
{
    int n = 0;
    for (uint32_t dot : image.vDots)
        n += dot != 0 && dot != 0xFFFFFF;
    return n;
}

} // namespace

TEST_CASE("Direct3D draws a label with the dots DirectDraw draws, in the same place")
{
    struct Case {
        const char* name;
        int bFastFont, bCenter;
    };
    const Case cases[] = {
        {"from the glyph caches", 1, 0},
        {"without caches", 0, 0},
        {"centred in their cells", 1, 1},
    };
    std::vector<Label> labels;
    for (const Case& c : cases)
        labels.push_back({{16, 16, c.bFastFont, c.bCenter}, "lbH残りＨＰ"});
    const std::vector<LabelImage> directDraw = LabelsOn(TestBackEnd::DD7, labels);
    const std::vector<LabelImage> direct3D = LabelsOn(TestBackEnd::D3D9, labels);
    if (directDraw.empty() || direct3D.empty())
        return; // reported by the display's start
    for (size_t i = 0; i < labels.size(); ++i) {
        INFO(std::string(cases[i].name));
        CHECK(LitDots(directDraw[i]) > 0);
        CHECK(LitPattern(direct3D[i]) == LitPattern(directDraw[i]));
    }
}

TEST_CASE("Direct3D draws every dot of a label in the colour DirectDraw draws it, smoothed edges included")
{
    struct Case {
        const char* name;
        Label label;
        bool bSmoothed; // a size at which GDI smooths the face's edges
    };
    const Case cases[] = {
        {"the title menu's 30-dot font", {{32, 30, 0, 0}, "はじめからＳＴＡＲＴ"}, true},
        {"the 30-dot font centred in its cells", {{32, 30, 0, 1}, "つづきから"}, true},
        {"the 16-dot font without caches", {{16, 16, 0, 0}, "lbH残りＨＰ"}, false},
        {"the 10-dot font from its caches", {{10, 9, 1, 0}, "残りＨＰ 120 漢"}, false},
        {"a font without a cell width, line by line", {{0, 30, 0, 0}, "Ab残り\nHP"}, true},
    };
    std::vector<Label> labels;
    for (const Case& c : cases)
        labels.push_back(c.label);
    const std::vector<LabelImage> directDraw = LabelsOn(TestBackEnd::DD7, labels);
    const std::vector<LabelImage> direct3D = LabelsOn(TestBackEnd::D3D9, labels);
    if (directDraw.empty() || direct3D.empty())
        return; // reported by the display's start
    for (size_t i = 0; i < labels.size(); ++i) {
        const Case& c = cases[i];
        INFO(std::string(c.name));
        REQUIRE(direct3D[i].vDots.size() == directDraw[i].vDots.size());
        if (c.bSmoothed && !CanRunHere(SmoothedDots(directDraw[i]) > 0, "GDI does not smooth this face at 30 dots here"))
            continue;
        int nDiffer = 0, nFirst = -1;
        for (size_t k = 0; k < directDraw[i].vDots.size(); ++k) {
            if (direct3D[i].vDots[k] == directDraw[i].vDots[k])
                continue;
            if (nFirst < 0)
                nFirst = static_cast<int>(k);
            ++nDiffer;
        }
        INFO("first differing dot: (" << nFirst % directDraw[i].nWidth << ", " << nFirst / directDraw[i].nWidth
                                      << ") of the label's box, " << directDraw[i].vDots.size() << " dots");
        CHECK(nDiffer == 0);
    }
}
#endif
