// The sample's sprites and tiles.
#include "tools/projectgen/Sprites.h"

#include "tools/projectgen/PixelFont.h"
#include "tools/projectgen/SampleColours.h"

#include <string>

namespace {

// Paints the sample's characters, blocks, items, shots and marks onto a canvas in palette colours,
// with x and y as the top left corner of the cell. Characters, the heart and the star are text
// maps: Art wraps the rows, a legend gives each letter a colour, and the canvas draws them at a
// scale. The other graphics are built from rectangles, ellipses and outlines, where later calls
// paint over earlier ones, so their order matters. The public functions choose the drawing by enum
// value and frame number.
constexpr int kSpriteCell = 32;

// The hero: orange cap, teal tunic, brown boots; looking left. Standing and walking share the
// upper body and differ in the legs.
const char* const kHeroUpper[] = {
    "................",
    ".....kkkkkk.....",
    "....krrrrrrk....",
    "...krrrrrrrrk...",
    ".kkRRRRRRRRRk...",
    "..ksssssshhhk...",
    "..kswessshhk....",
    "..kssssssshk....",
    "...kkssssskk....",
    "...krrbbbbrrk...",
};
// Each set of legs has six rows, which with the ten of the upper body make a 16-row sprite like
// kHeroJump.
const char* const kHeroStandLegs[] = {
    "..ksrrbybbrrsk..",
    "..ksskbbbbbkssk.",
    "...kkbbbbbbbkk..",
    "....kbbbkbbbk...",
    "...koook.koook..",
    "...kkkkk.kkkkk..",
};
// The first three rows equal those of the standing legs; only the feet move apart.
const char* const kHeroStrideLegs[] = {
    "..ksrrbybbrrsk..",
    "..ksskbbbbbkssk.",
    "...kkbbbbbbbkk..",
    "...kbbbk.kbbbk..",
    "..koook...koook.",
    "..kkkkk...kkkkk.",
};
// All six rows differ here: arms and tunic are drawn in as well, as the legs pass each other.
const char* const kHeroPassLegs[] = {
    "...ksrbybbrsk...",
    "...kskbbbbbksk..",
    "....kbbbbbbbk...",
    ".....kbbbbbk....",
    "....koooooook...",
    "....kkkkkkkkk...",
};
// Must equal the number of rows in kHeroUpper, since DrawHero starts the legs this many art rows
// down. A wrong value would leave a gap or an overlap at the waist.
constexpr int kHeroUpperRows = 10;
// In the air, one arm up.
const char* const kHeroJump[] = {
    ".kk.kkkkkk......",
    ".ksrkrrrrrk.....",
    ".ksrrrrrrrrk....",
    "..krrrrrrrrrk...",
    ".kkRRRRRRRRRk...",
    "..ksssssshhhk...",
    "..kswessshhk....",
    "..kssssssshk....",
    "...kkssssskkkk..",
    "...krrbbbbrrssk.",
    "...krrbybbrrkk..",
    "...kkbbbbbbbk...",
    "...kbbbbbbbbk...",
    "..koookkkbbbk...",
    "..kkkkk.koook...",
    "........kkkkk...",
};

// The enemy: a green slime with big eyes; looking left.
const char* const kEnemyStand[] = {
    "................",
    "................",
    "................",
    "................",
    "................",
    "......kkkk......",
    "....kkggggkk....",
    "...kgGggggggk...",
    "..kgGggggggggk..",
    "..kgwwggwwgggk..",
    ".kggwkggwkggggk.",
    ".kggggggggggggk.",
    ".kgggkkkkgggggk.",
    ".kddggggggggddk.",
    "..kddddddddddk..",
    "...kkkkkkkkkk...",
};
// The top sits two rows lower than in kEnemyStand and the body is 16 pixels wide instead of 14,
// while the bottom row stays the same, so the slime flattens without leaving the ground.
const char* const kEnemySquash[] = {
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    ".....kkkkkk.....",
    "...kkgGgggggkk..",
    "..kgGggggggggk..",
    ".kggwwggwwggggk.",
    ".kggwkggwkggggk.",
    "kgggggkkkkgggggk",
    "kddgggggggggddk.",
    ".kddddddddddddk.",
    "..kkkkkkkkkkkk..",
};

// A heart, used for the heart item and the life mark.
const char* const kHeart[] = {
    "................",
    "..kkkk....kkkk..",
    ".kRRrrk..kRrrrk.",
    "kRrwwrrkkrrrrrrk",
    "kRrwrrrrrrrrrrrk",
    "kRrrrrrrrrrrrrrk",
    "kRrrrrrrrrrrrrrk",
    ".kRrrrrrrrrrrrk.",
    "..kRrrrrrrrrrk..",
    "...kRrrrrrrrk...",
    "....kRrrrrrk....",
    ".....kRrrrk.....",
    "......kRrk......",
    ".......kk.......",
    "................",
    "................",
};

// A five-pointed star, for the record mark, a shot and a mark.
const char* const kStar[] = {
    "................",
    ".......kk.......",
    "......kyyk......",
    "......kYyk......",
    ".....kYyyyk.....",
    "kkkkkkYyyyykkkkk",
    "kYYYYYyyyyyyyyyk",
    ".kyyyyyyyyyyyyk.",
    "..kyyyyyyyyyyk..",
    "...kyyyyyyyyk...",
    "...kyyyyyyyyk...",
    "..kyyyykkyyyyk..",
    "..kyyyk..kyyyk..",
    ".kyyyk....kyyyk.",
    ".kyykk....kkyyk.",
    ".kkk........kkk.",
};

// Taking the array by reference lets the compiler count the rows; a plain pointer would not match.
// The result only points at the rows, so they must outlive it, as the static maps here do.
template <size_t N>
PixelArt Art(const char* const (&rows)[N])
{
    return {rows, int(N)};
}

// The lighter look of the invincible frames: every colour a few shades up its ramp.
uint8_t Brighter(uint8_t colour, bool bright)
{
    // Indices below 16 and from 208 up lie outside the ramps handled here and stay as they are.
    if (!bright || colour < 16 || colour >= 208)
        return colour;
    // Ramps are 16 colours long and start at index 16, so this is the position within the ramp.
    const int shade = (colour - 16) % 16;
    // The step is capped at the end of the ramp, or the colour would run into the next one. Index
    // 40 is shade 8 and becomes 45; index 45 is shade 13 and rises by only 2 to 47.
    return uint8_t(colour + (shade + 5 > 15 ? 15 - shade : 5));
}

// Covers the letters of all the hero maps, so a new letter in a map needs an entry here. The
// capital 'R' is the darker red-orange, unlike 'G' of the slime, which is the lighter green.
std::vector<LegendEntry> HeroLegend(bool bright)
{
    return {{'k', Brighter(kOutline, bright)},          {'r', Brighter(Shade(kOrange, 8), bright)},
            {'R', Brighter(Shade(kOrange, 5), bright)},  {'s', Brighter(Shade(kSkin, 9), bright)},
            {'h', Brighter(Shade(kBrown, 5), bright)},   {'e', Brighter(Shade(kGrey, 1), bright)},
            {'w', Brighter(Shade(kGrey, 15), bright)},   {'b', Brighter(Shade(kTeal, 7), bright)},
            {'y', Brighter(Shade(kYellow, 10), bright)}, {'o', Brighter(Shade(kBrown, 6), bright)}};
}

// The five letters serve both enemy maps: 'G' is the highlight and 'd' the shadow along the
// bottom.
std::vector<LegendEntry> EnemyLegend(bool bright)
{
    return {{'k', Brighter(kOutline, bright)},         {'g', Brighter(Shade(kGreen, 8), bright)},
            {'G', Brighter(Shade(kGreen, 13), bright)}, {'d', Brighter(Shade(kGreen, 5), bright)},
            {'w', Brighter(Shade(kGrey, 15), bright)}};
}

std::vector<LegendEntry> HeartLegend()
{
    return {{'k', kOutline}, {'r', Shade(kRed, 9)}, {'R', Shade(kRed, 6)}, {'w', Shade(kRed, 14)}};
}

// Only the two walking frames have legs of their own. The jump does not get here, because DrawHero
// draws it from a complete map.
PixelArt HeroLegs(CharaFrame frame)
{
    switch (frame) {
    case kFrameWalk1:
        return Art(kHeroStrideLegs);
    case kFrameWalk2:
        return Art(kHeroPassLegs);
    default:
        return Art(kHeroStandLegs);
    }
}

// Specks that make dirt and stone look like more than a flat colour, at fixed places.
void Specks(cCanvas& canvas, int x, int y, int top, uint8_t colour)
{
    // Offsets within the cell. The largest is 28, so a speck of 2 pixels still ends inside the 32.
    // The highest speck is at y 12, so both callers, with top at 10 and 0, get all eight.
    static const int kSpots[][2] = {{5, 14}, {20, 12}, {12, 22}, {26, 24}, {7, 28}, {17, 18}, {28, 16}, {3, 20}};
    for (const auto& spot : kSpots)
        if (spot[1] >= top)
            canvas.FillRect(x + spot[0], y + spot[1], 2, 2, colour);
}

// Starts with the same brown and the same specks as DrawDirt, so a grass block joins the dirt
// below it. The green goes on afterwards and covers the top eight rows.
void DrawGrass(cCanvas& canvas, int x, int y)
{
    canvas.FillRect(x, y, kSpriteCell, kSpriteCell, Shade(kBrown, 7));
    Specks(canvas, x, y, 10, Shade(kBrown, 4));
    canvas.FillRect(x, y, kSpriteCell, 8, Shade(kGreen, 9));
    canvas.FillRect(x, y, kSpriteCell, 2, Shade(kGreen, 12));
    // Tufts hanging over the dirt.
    for (int i = 0; i < kSpriteCell; i += 8) {
        // Tufts repeat every 8 pixels, which divides the cell evenly, so the pattern runs on
        // across neighbouring blocks.
        canvas.FillRect(x + i + 2, y + 8, 3, 3, Shade(kGreen, 7));
        canvas.Put(x + i + 3, y + 11, Shade(kGreen, 7));
    }
}

void DrawDirt(cCanvas& canvas, int x, int y)
{
    canvas.FillRect(x, y, kSpriteCell, kSpriteCell, Shade(kBrown, 7));
    Specks(canvas, x, y, 0, Shade(kBrown, 4));
    // Two lighter specks fill the upper part, which the shared spots leave bare.
    canvas.FillRect(x + 9, y + 4, 2, 2, Shade(kBrown, 10));
    canvas.FillRect(x + 24, y + 6, 2, 2, Shade(kBrown, 10));
}

void DrawBrick(cCanvas& canvas, int x, int y)
{
    canvas.FillRect(x, y, kSpriteCell, kSpriteCell, Shade(kOrange, 4));  // mortar
    for (int row = 0; row < 4; ++row) {
        // Odd rows move by half a brick to give the running bond.
        const int shift = row % 2 ? 8 : 0;
        // Column -1 supplies the brick that enters from the left in shifted rows.
        for (int column = -1; column < 2; ++column) {
            const int bx = x + column * 16 + shift;
            // A brick cut by the left edge starts right at the edge, without a joint. In an odd
            // row the bricks cover 0 to 7, 9 to 23 and 25 to 31, so the 7 pixels at the right and
            // the 8 at the left of the next block make one full brick of 15.
            const int left = bx < x ? x : bx + 1;
            const int right = bx + 16 > x + kSpriteCell ? x + kSpriteCell : bx + 16;
            // In even rows column -1 ends exactly at the left edge, so nothing of it is left to
            // draw.
            if (right <= left)
                continue;
            canvas.FillRect(left, y + row * 8 + 1, right - left, 6, Shade(kOrange, 8));
            canvas.FillRect(left, y + row * 8 + 1, right - left, 1, Shade(kOrange, 11));
        }
    }
}

void DrawStone(cCanvas& canvas, int x, int y)
{
    canvas.FillRect(x, y, kSpriteCell, kSpriteCell, Shade(kGrey, 8));
    canvas.Bevel(x, y, kSpriteCell, kSpriteCell, Shade(kGrey, 13), Shade(kGrey, 3));
    canvas.Bevel(x + 1, y + 1, kSpriteCell - 2, kSpriteCell - 2, Shade(kGrey, 11), Shade(kGrey, 5));
    canvas.FillRect(x + 8, y + 8, 16, 16, Shade(kGrey, 7));
    // The two shades are passed the other way round than for the outer edge, so the middle looks
    // sunken.
    canvas.Bevel(x + 8, y + 8, 16, 16, Shade(kGrey, 5), Shade(kGrey, 11));
}

void DrawSpikes(cCanvas& canvas, int x, int y)
{
    canvas.FillRect(x, y + 24, kSpriteCell, 8, Shade(kGrey, 4));
    canvas.FillRect(x, y + 24, kSpriteCell, 1, Shade(kGrey, 9));
    for (int spike = 0; spike < 4; ++spike) {
        const int left = x + spike * 8;
        for (int row = 0; row < 16; ++row) {
            // The half width grows by one every four rows: a spike is 2 pixels wide at the tip and
            // 8 at the base, where it meets its neighbours.
            const int half = row / 4;
            canvas.FillRect(left + 3 - half, y + 8 + row, 2 + 2 * half, 1, Shade(kGrey, 11));
            canvas.Put(left + 3 - half, y + 8 + row, Shade(kGrey, 14));
        }
    }
}

void DrawCloud(cCanvas& canvas, int x, int y)
{
    canvas.FillEllipse(x, y + 10, 16, 16, Shade(kSky, 12));
    canvas.FillEllipse(x + 8, y + 4, 18, 18, Shade(kSky, 12));
    canvas.FillEllipse(x + 16, y + 10, 16, 16, Shade(kSky, 12));
    canvas.FillRect(x + 4, y + 18, 24, 8, Shade(kSky, 12));
    canvas.FillEllipse(x + 10, y + 6, 10, 8, Shade(kGrey, 15));
    // The outline comes last, so it follows the joined shape and not each puff.
    canvas.Outline(x, y, kSpriteCell, kSpriteCell, Shade(kSky, 6));
}

void DrawCoin(cCanvas& canvas, int x, int y, int frame, int size)
{
    // Sizes are counted in sixteenths of the cell, so size should be a multiple of 16; below 16
    // the unit becomes 0 and the shapes vanish.
    const int unit = size / 16;
    // The second frame is narrower, as if the coin turned. At size 32 the widths are 24 and 16,
    // centred by the offsets 4 and 8.
    const int width = frame ? 8 * unit : 12 * unit;
    const int left = x + (size - width) / 2;
    canvas.FillEllipse(left, y + 2 * unit, width, 12 * unit, kOutline);
    canvas.FillEllipse(left + unit, y + 3 * unit, width - 2 * unit, 10 * unit, Shade(kYellow, 9));
    canvas.FillRect(x + size / 2 - unit / 2, y + 5 * unit, unit, 6 * unit, Shade(kYellow, 5));
    canvas.FillRect(left + 2 * unit, y + 4 * unit, unit, 3 * unit, Shade(kYellow, 14));
}

void DrawGoal(cCanvas& canvas, int x, int y, int frame, int size)
{
    const int unit = size / 16;
    // The pole and its knob.
    canvas.FillRect(x + 3 * unit, y + 2 * unit, unit, 14 * unit, Shade(kGrey, 12));
    canvas.FillEllipse(x + 2 * unit, y + unit, 3 * unit, 3 * unit, Shade(kYellow, 10));
    // The flag, its tip up or down by frame.
    const int tip = frame ? 4 * unit : 6 * unit;
    for (int column = 0; column < 10 * unit; ++column) {
        // Both edges run in straight lines from the pole, where the flag is 7 units high, towards
        // a tip about one unit high. With tip at 6 units they approach 6 and 7, with tip at 4
        // units 4 and 5.
        const int top = y + 3 * unit + (tip - 3 * unit) * column / (10 * unit);
        const int bottom = y + 10 * unit - (9 * unit - tip) * column / (10 * unit);
        canvas.FillRect(x + 4 * unit + column, top, 1, bottom - top, Shade(kRed, 8));
    }
    canvas.Outline(x, y, size, size, kOutline);
}

} // namespace

void DrawHero(cCanvas& canvas, int x, int y, CharaFrame frame, bool bright, int scale)
{
    // The raised arm changes the upper body too, so the jump has a map of all 16 rows and skips
    // the split into body and legs.
    if (frame == kFrameJump)
        return canvas.DrawArt(x, y, Art(kHeroJump), HeroLegend(bright), scale);
    canvas.DrawArt(x, y, Art(kHeroUpper), HeroLegend(bright), scale);
    canvas.DrawArt(x, y + kHeroUpperRows * scale, HeroLegs(frame), HeroLegend(bright), scale);
}

void DrawEnemy(cCanvas& canvas, int x, int y, CharaFrame frame, bool bright, int scale)
{
    // The squashed shape serves as the second step and as the jump; other frames show the standing
    // slime.
    const PixelArt art = frame == kFrameWalk2 || frame == kFrameJump ? Art(kEnemySquash) : Art(kEnemyStand);
    canvas.DrawArt(x, y, art, EnemyLegend(bright), scale);
}

// Blocks have a fixed size of 32 pixels. A value without a drawing leaves the canvas untouched.
void DrawBlock(cCanvas& canvas, int x, int y, BlockGraphic block)
{
    switch (block) {
    case kBlockGrass:
        return DrawGrass(canvas, x, y);
    case kBlockDirt:
        return DrawDirt(canvas, x, y);
    case kBlockBrick:
        return DrawBrick(canvas, x, y);
    case kBlockStone:
        return DrawStone(canvas, x, y);
    case kBlockSpikes:
        return DrawSpikes(canvas, x, y);
    case kBlockCloud:
        return DrawCloud(canvas, x, y);
    default:
        return;
    }
}

void DrawItem(cCanvas& canvas, int x, int y, ItemGraphic item, int frame, int size)
{
    switch (item) {
    case kItemCoin:
        return DrawCoin(canvas, x, y, frame, size);
    // The last two rows of the heart map are blank, so the lowered frame still fits in the cell.
    case kItemHeart:
        // The heart beats: the second frame one pixel lower.
        return canvas.DrawArt(x, y + (frame ? size / 16 : 0), Art(kHeart), HeartLegend(), size / 16);
    case kItemGoal:
        return DrawGoal(canvas, x, y, frame, size);
    default:
        return;
    }
}

void DrawShot(cCanvas& canvas, int x, int y, ShotGraphic shot, int frame)
{
    if (shot == kShotFireball) {
        canvas.FillEllipse(x + 3, y + 3, 10, 10, Shade(kOrange, 8));
        // The frame number shifts the bright core to the right; up to frame 2 it stays within the
        // width of the body.
        canvas.FillEllipse(x + 5 + frame, y + 5, 6, 6, Shade(kYellow, 12));
        canvas.Outline(x, y, 16, 16, Shade(kRed, 5));
        return;
    }
    if (shot == kShotStar)
        DrawStar(canvas, x, y, 1, frame != 0);
}

void DrawMark(cCanvas& canvas, int x, int y, int mark)
{
    if (mark < 0 || mark >= kMarkCount)
        return;
    if (mark == kMarkStar)
        return DrawStar(canvas, x, y, 2, false);
    // Star and arrows are handled before the badge, which takes whatever is left.
    if (mark >= kMarkUp && mark <= kMarkRight) {
        // One arrow drawn pointing right, turned by copying pixels.
        cCanvas arrow(32, 32);
        DrawArrow(arrow, 6, 6, 20, Shade(kSky, 9));
        arrow.Outline(0, 0, 32, 32, kOutline);
        for (int j = 0; j < 32; ++j)
            for (int i = 0; i < 32; ++i) {
                // Each case looks up the source pixel for target (i, j). The arrow's tip at (24,
                // 15) lands at (7, 15) for left, (15, 7) for up and (15, 24) for down.
                const uint8_t colour = mark == kMarkRight ? arrow.At(i, j)
                                       : mark == kMarkLeft ? arrow.At(31 - i, j)
                                       : mark == kMarkUp  ? arrow.At(31 - j, i)
                                                          : arrow.At(j, i);
                // Skipping transparent pixels keeps what the canvas already shows around the
                // arrow.
                if (colour != kTransparent)
                    canvas.Put(x + i, y + j, colour);
            }
        return;
    }
    // A round badge with the sign in it.
    canvas.FillEllipse(x + 4, y + 4, 24, 24, kOutline);
    canvas.FillEllipse(x + 5, y + 5, 22, 22, mark < 10 ? Shade(kBlue, 8) : Shade(kRed, 8));
    // Marks 0 to 9 are their own digit, so mark 7 shows "7"; a higher mark that is not the
    // exclamation mark gets "?".
    const std::string sign = mark < 10 ? std::string(1, char('0' + mark)) : mark == kMarkExclaim ? "!" : "?";
    DrawPixelText(canvas, x + 11, y + 9, sign.c_str(), 2, Shade(kGrey, 15));
}

void DrawExplosion(cCanvas& canvas, int x, int y, int frame)
{
    const int radius = 6 + frame * 4;
    canvas.FillEllipse(x + 16 - radius, y + 16 - radius, 2 * radius, 2 * radius, Shade(kOrange, 8));
    // The orange rim is 3 + frame pixels thick: frame 0 has radius 6 and core 3, frame 2 has
    // radius 14 and core 9. From frame 3 on the core is filled with kTransparent, which leaves a
    // ring.
    const int inner = radius - 3 - frame;
    if (inner > 0)
        canvas.FillEllipse(x + 16 - inner, y + 16 - inner, 2 * inner, 2 * inner,
                           frame < 3 ? Shade(kYellow, 13) : kTransparent);
}

void DrawArrow(cCanvas& canvas, int x, int y, int size, uint8_t colour)
{
    // A right-pointing triangle filling the square.
    for (int column = 0; column < size; ++column) {
        // Integer division narrows the triangle in pairs of columns. For size 20 the first column
        // is 20 pixels high, column 18 is 2, and column 19 has height 0.
        const int half = (size - column) / 2;
        canvas.FillRect(x + column, y + size / 2 - half, 1, 2 * half, colour);
    }
}

void DrawHeart(cCanvas& canvas, int x, int y, int scale) { canvas.DrawArt(x, y, Art(kHeart), HeartLegend(), scale); }

void DrawStar(cCanvas& canvas, int x, int y, int scale, bool bright)
{
    // Only the body changes with bright; the outline and the highlight 'Y' stay the same.
    const uint8_t body = bright ? Shade(kYellow, 12) : Shade(kYellow, 9);
    canvas.DrawArt(x, y, Art(kStar), {{'k', kOutline}, {'y', body}, {'Y', Shade(kYellow, 14)}}, scale);
}
