// Texts of the stage name tables.
#include "records/StageNames.h"

// Holds the display texts of stage settings, looked up by position, so inserting or reordering
// entries changes what stored numbers mean.
const char* const ScrollTypeNames[3] = {"主人公の位置に合わせてスクロール", "オートスクロール", ""};
// Level numbers repeat from position 10: stored value 11 shows level 1 with limit 600, not level
// 11.
const char* const HitLevelNames[20] = {
    "レベル1 (速度制限=60)",  "レベル2 (速度制限=120)", "レベル3 (速度制限=180)", "レベル4 (速度制限=240)",
    "レベル5 (速度制限=300)", "レベル6 (速度制限=360)", "レベル7 (速度制限=420)", "レベル8 (速度制限=480)",
    "レベル9 (速度制限=540)", "レベル10 (速度制限=600)", "レベル1 (速度制限=600)", "レベル2 (速度制限=600)",
    "レベル3 (速度制限=600)", "レベル4 (速度制限=600)", "レベル5 (速度制限=600)", "レベル6 (速度制限=600)",
    "レベル7 (速度制限=600)", "レベル8 (速度制限=600)", "レベル9 (速度制限=600)", "",
};
// Position 0 follows the hit level; positions 1 to 5 show speed 60 * position.
const char* const ShotHitPrecisionNames[7] = {
    "最大 (当たり判定レベルと同じ)", "1 (対応速度=60)", "2 (対応速度=最大120)", "3 (対応速度=最大180)",
    "4 (対応速度=最大240)", "5 (対応速度=最大300)", "",
};
const char* const HitPositionNames[3] = {"中央", "下", ""};
const char* const HitDisplayNames[4] = {"表示しない", "表示する", "枠のみ表示", ""};
const char* const HitColorNames[9] = {"赤", "緑", "青", "黄", "赤紫", "青紫", "黒", "虹", ""};
const char* const WheelDirectionNames[3] = {"水平方向", "垂直方向", ""};
// One value serves growing and shrinking: 0 works at the right edge, 1 at the left.
const char* const GrowDirectionXNames[3] = {"右方向へ拡張（または右を削除）", "左方向へ拡張（または左を削除）", ""};
const char* const GrowDirectionYNames[3] = {"下方向へ拡張（または下を削除）", "上方向へ拡張（または上を削除）", ""};
