// The sample's sprites and tiles: the hero, the enemy, blocks, items, shots and marks, each
// drawn into a cell of a canvas. Characters face left, as the character sheets store them.
#pragma once

#include "tools/projectgen/Canvas.h"

// Frames of a character cell, in the column order of the sheets: standing, two walking steps
// and the jump; the same four again brighter are the frames shown while invincible.
enum CharaFrame { kFrameStand, kFrameWalk1, kFrameWalk2, kFrameJump, kCharaFrameCount };
constexpr int kInvincibleShift = kCharaFrameCount;

// The characters' graphic numbers on Character1: the hero's row and the enemy's.
enum CharaGraphic { kCharaGraphicHero = 1, kCharaGraphicEnemy = 2 };

// A character cell of 16 × scale pixels (32 × 32 on the sheets); bright draws the invincible look.
void DrawHero(cCanvas& canvas, int x, int y, CharaFrame frame, bool bright, int scale = 2);
void DrawEnemy(cCanvas& canvas, int x, int y, CharaFrame frame, bool bright, int scale = 2);

// Blocks of the block sheet, by graphic number.
enum BlockGraphic { kBlockGrass = 1, kBlockDirt, kBlockBrick, kBlockStone, kBlockSpikes, kBlockCloud, kBlockCount };
void DrawBlock(cCanvas& canvas, int x, int y, BlockGraphic block);

// Items of the item sheet, by graphic number; each has two frames. The size is 32 (the item
// sheet) or 16 (the small-item sheet).
enum ItemGraphic { kItemCoin = 1, kItemHeart, kItemGoal, kItemCount };
void DrawItem(cCanvas& canvas, int x, int y, ItemGraphic item, int frame, int size);

// Shots of the shot sheet, 16 × 16, by graphic number; two frames each.
enum ShotGraphic { kShotFireball = 1, kShotStar, kShotCount };
void DrawShot(cCanvas& canvas, int x, int y, ShotGraphic shot, int frame);

// Marks shown over objects, 32 × 32: 0..9 the digits on a badge, then signs.
enum MarkGraphic { kMarkExclaim = 10, kMarkQuestion, kMarkUp, kMarkDown, kMarkLeft, kMarkRight, kMarkStar, kMarkCount };
void DrawMark(cCanvas& canvas, int x, int y, int mark);

// A 32 × 32 frame of the explosion effect, 0..3 growing.
void DrawExplosion(cCanvas& canvas, int x, int y, int frame);

// Small pictures of the screens: arrows, the life mark, the record mark.
void DrawArrow(cCanvas& canvas, int x, int y, int size, uint8_t colour);
void DrawHeart(cCanvas& canvas, int x, int y, int scale);
// 16 × scale pixels each way.
void DrawStar(cCanvas& canvas, int x, int y, int scale, bool bright);
