// The world map of the sample: a meadow with a path to world 1, drawn as a text map of chips.
#pragma once

#include "records/WorldMap.h"

void BuildWorldMap(cEdWorldMap& map);
