// cCharaObject: an ordinary character of a running stage, placed or summoned.
#pragma once

#include "game/flow/CharaBase.h"
#include "game/flow/ItemObject.h"

#include <cstdint>

// Owned by g_Charas and filed in its faction's list of the stage scene. Stage thread only.
// Copies copy every member, the carried item with its record copy.
class cCharaObject : public cCharaBase {
public:
    using cGameObject::Setup;

    cItemObject* GetItem() override { return m_Item.m_bPresent ? &m_Item : nullptr; }

    // Builds one copy of a placement (or a summon) from its record at the spawn point; a giant
    // size of 0 in rec is set to 1 there. carried may be null.
    void Setup(int objectId, cEdChara* rec, const cItemObject* carried, double spawnX, double spawnY,
               int16_t copyIndex);
    // Block characters keep 32 × 32 boxes at offset 0 (scaled with the object); the others scale
    // their boxes from the base values.
    void ScaleHitBoxes(int factor) override;
    void UpdateHitBoxX() override;
    void UpdateHitBoxY() override;
    int OnMoveX() override;
    int OnMoveY() override;
    // Codes: 0 in view, 1 out of view, 2 out of the scroll range, 4 at the stage's side.
    int StepX() override;
    // Codes as ClampY, except that a walker below the scroll range or at the bottom gives 7 and a
    // flyer at the stage's top or bottom gives 8.
    int StepY() override;
    // One update pass of the flows in their fixed order; deathMode 1 runs only the death flows.
    // 1 when the character is finished (HP 0 or removed).
    int UpdateFlows(int deathMode) override;
    // Starts a jump from the ground at the command's speed.
    void StartJump(cCommandInst& jump) override;

    // In its activity range this frame (the rectangle overlaps the view on the tested axes); marks
    // its group active when in range.
    int UpdateActiveRange();
    // The character acts this frame; a walker that has acted keeps acting while in the air.
    int CanAct();
    // The rectangle (x, y, right, bottom) meets the given one; touching edges count.
    int RectIntersects(double left, double top, double right, double bottom) const;
    // Once per drawn frame: a visible character in view that carries an item whose "取得時、キャラ
    // の頭上にアイテムを表示" is on shows the item's small cell above its head in frames 64..96 of
    // every 96 (33 of them); a frozen frame shows it as the last one did, without counting.
    void DrawPeriodicIcon(DDSURFACEDATA* surface, int frozen);

    int m_bInActiveRange = 0;
    int m_bActing = 0;
    cItemObject m_Item;           // the carried item; not present when nothing is carried
    int m_nIconCounter = 0;
    int m_bIgnoreRangeX = 0, m_bIgnoreRangeY = 0;
    int m_bHasActed = 0;
};
