// The pictures only the editor reads (the toolbar strips of e_bmp\) and the programs' icons.
#pragma once

#include "tools/projectgen/Canvas.h"

#include <cstdint>
#include <string>
#include <vector>

// Button images of 16 × 15 dots side by side on the buttons' face colour, as the stage edit
// window's toolbar loads them: the three layer palettes (blocks, characters, items), and test
// play of the stage and of the whole game.
cCanvas PaletteToolbar();
cCanvas TestPlayToolbar();
// The world map window's strip: the map chip palette and the event palette.
cCanvas WorldPaletteToolbar();
// The palette windows' strips: the five pen tools (pen, line, rectangle, fill, parameter edit)
// and the two right-click modes (edit the entry, open the menu).
cCanvas PenToolbar();
cCanvas PaletteEditToolbar();

// The editor's program icon (resource 103): a 32 × 32 and a 16 × 16 image of 32 bits, each with
// its mask; the sample's transparent colour is see-through.
std::vector<uint8_t> EditorIconFile();
// The game's program icon (resource 101), made the same way.
std::vector<uint8_t> GameIconFile();
