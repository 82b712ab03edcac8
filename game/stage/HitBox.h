// HitBox: one hit box of a character, as an offset from its body box and as a stage rectangle.
#pragma once

// Inclusive rectangle in grid dots (right = left + width − 1), with its offset from the body
// box's top-left (m_dX, m_dY) and its size, scaled and at size scale 1.
struct HitBox {
    double dLeft = 0, dTop = 0, dRight = 0, dBottom = 0;
    int nOffX = 0, nOffY = 0, nWidth = 0, nHeight = 0;
    int nBaseOffX = 0, nBaseOffY = 0, nBaseWidth = 0, nBaseHeight = 0;
};

// Offsets and size = base × scale.
inline void ScaleHitBox(HitBox& box, int scale)
{
    box.nOffX = box.nBaseOffX * scale;
    box.nOffY = box.nBaseOffY * scale;
    box.nWidth = box.nBaseWidth * scale;
    box.nHeight = box.nBaseHeight * scale;
}

// The stage rectangle of the box on one axis from the body box's integer x (y).
inline void PlaceHitBoxX(HitBox& box, int x)
{
    box.dLeft = x + box.nOffX;
    box.dRight = box.dLeft + box.nWidth - 1;
}

inline void PlaceHitBoxY(HitBox& box, int y)
{
    box.dTop = y + box.nOffY;
    box.dBottom = box.dTop + box.nHeight - 1;
}
