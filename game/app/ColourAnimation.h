// The colour routines of the scenes: the player's palette number on an 8-bit DirectDraw screen,
// and the per-frame animation of the invincibility tints or of the palette's animated colours.
#pragma once

// On an 8-bit DirectDraw screen: loads the blend table "bmp\hbt\hbt%02d.dat" of the palette
// number (held to 0..26), reads the palette of "bmp\plt\Palette.bmp", recolours its bitmap colours
// (RecolourBitmapColours) and sets entries 0-254 of the display palette. True at once under any
// other display. False after an error box for a missing blend table, or an error-capture line
// for an unreadable palette. Main thread (start-up) or the option scene.
bool LoadHbtPalette(int number);

// Once per drawn frame of every scene: under Direct3D the invincibility tints 1-9 pulse at the
// System data's effect speed; on an 8-bit DirectDraw screen with the System's colour animation on,
// the animated colours 208-239 turn every sixth frame. The state runs on across scenes.
void AnimateColours();
