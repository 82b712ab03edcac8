// Name tables of the palette entries: inherit sources and groups, and the block, character and
// item choices as the editor's lists show them. Each ends with an empty string; the stored value
// is the position unless said otherwise.
#pragma once

#include "records/NameLookup.h"

#include <cstdint>

// InheritSource, in the variant that fits the entry being edited.
extern const char* const InheritSourceNames[4];
extern const char* const InheritSourceCommonNames[3];
extern const char* const InheritSourceStageNames[3];
extern const char* const InheritSourceNoneNames[2];

// Labels of the inherit groups, by flag position.
extern const char* const BlockInheritGroupNames[12];
extern const char* const CharaInheritGroupNames[38];
extern const char* const ItemInheritGroupNames[14];

extern const char* const OnOffNames[3];
// GraphicKind: the picture sheet of an entry's graphic number.
enum GraphicKind { GRAPHIC_BLOCK = 0, GRAPHIC_CHARA = 1, GRAPHIC_ITEM = 2, GRAPHIC_SHOT = 3, GRAPHIC_CHARAEXC = 4 };
extern const char* const GraphicKindNames[6];
extern const char* const MarkDisplayNames[4];
extern const char* const BlockTypeNames[4];
// Stored value = position − 1: "なし" is 255 in the u8 member.
extern const char* const InvalidForceNames[10];
extern const char* const BlockActionNames[7];
extern const char* const ItemSourceNames[4];
extern const char* const ItemSourceCommonNames[3];

// What the editor offers for the X of a block action; both bounds 0 = no X.
struct BlockActionRange {
    int32_t min;
    int32_t max;
    int32_t def;
};
extern const BlockActionRange BlockActionRanges[6];

extern const char* const CharaOperationNames[3];
extern const char* const PlayerNumberNames[2];
extern const char* const CharaFlyNames[5];
extern const char* const CharaInvincibleNames[4];
// Stored value = position + 1.
extern const char* const GiantSizeNames[11];
// Stored value = position + 2.
extern const char* const GiantSizeOnlyNames[10];
extern const char* const CharaViewNames[6];
extern const char* const TackleRangeNames[5];
extern const char* const ActRangeNames[5];
extern const char* const ActModeNames[4];

extern const char* const TakeTypeNames[4];
