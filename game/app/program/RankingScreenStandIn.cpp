// A stand-in for the ranking screen until the rankings' drawing is built: the world map and the
// stage select link and show an empty panel.
#include "game/records/Ranking.h"

void DrawRankingTable(cRanking&, DDSURFACEDATA*, int, int, int, int) {}
