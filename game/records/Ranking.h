// cRanking: the ranking tables of the game.
#pragma once

// Its five tables and files are added by the unit that keeps rankings; here it is the type of
// g_Ranking.
class cRanking {
};
