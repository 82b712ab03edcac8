// cItemObject: an item standing in a running stage or carried by a character: its set-up from
// the palette record, its place on a cell, its giant size and its drawing.
#pragma once

#include "game/stage/GameObject.h"
#include "records/EdItem.h"

struct DDSURFACEDATA;

// Owned by g_Items, or embedded in the character that carries it. Its body box (m_dX, m_dY,
// m_nWidth × m_nHeight) is the hit box that the hero's item box touches: the stage's item box
// ("アイテム" "対キャラ") centred in the 32 × 32 cell, both scaled by "巨大化". The item keeps its
// own copy of the record. Stage thread only.
class cItemObject : public cGameObject {
public:
    // The default record (item sheet, graphic 0, shown over the taker, 巨大化 1, Z 6), not carried.
    cItemObject();

    // Builds the item from its palette record; a 巨大化 of 0 is set to 1 in rec itself. A carried
    // item has appeared at once and keeps 32 × 32; a standing one is scaled by its 巨大化 and
    // appears when the stage finds its conditions hold.
    void Setup(int objectId, cEdItem* rec, int carried);
    // Stands the item on a cell counted from the stage's first column and row: its square of
    // 32·g dots on the cell's bottom edge, centred on the cell, then held inside the stage.
    void PlaceAtCell(int column, int row);
    // Keeps the bottom edge where it was when the size factor changes.
    void KeepFootOnScale(int newScale, int oldScale) override;
    // Draws the item and its mark at the screen rectangle (which the stage brings up to date
    // before drawing); unless frozen the two-frame animation steps first. 透明 draws nothing.
    void Draw(DDSURFACEDATA* dst, int frozen);

    cEdItem m_Rec;
    int m_bCarried = 0;
};

// Draws the items of the stage that have appeared and are not carried, in list order, as one
// draw batch. layer −1 draws them all (the stage's depth layers off), else only the items of that
// depth layer (DepthLayerOf their "Z座標").
void DrawItems(DDSURFACEDATA* dst, int frozen, int layer);
