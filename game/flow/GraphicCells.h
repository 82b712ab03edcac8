// Graphic cells: which surface and which 32 × 32 cell of it a graphic number shows.
#pragma once

struct DDSURFACEDATA;

struct GraphicCell {
    DDSURFACEDATA* m_pSurface;  // a surface of the game's tables, never owned
    int m_nSrcX, m_nSrcY;         // top-left of the cell in it
};

// The cell of graphic `number` of a sheet kind (0 block, 1 character, 2 item, 3 shot, 4 own
// bitmap) at frame `frame`.
GraphicCell SelectGraphicFrame(int kind, int number, int frame);
