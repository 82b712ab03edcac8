// The movement direction of a flow started by a direction key.
#pragma once

// The MoveDirection code (2 left, 3 right, 6 up, 7 down, 8 up-left, 9 down-left, 10 up-right,
// 11 down-right) of key slot `keySlot` of the key history, the first pressed direction when the
// flow started: slot 0 (no direction key) gives right (3) when facingRight is non-zero, else
// left (2); slots 1..8 their direction; slot 9 ("方向", any direction), the buttons 10..18 and
// any slot outside 0..18 give 0.
int DirectionParamToCode(int keySlot, int facingRight);
