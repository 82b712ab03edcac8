// The tables the game derives from its databases once at start-up: the step lists of every
// animation and effect, the reverse copies of the two effect lists, and the check of the values
// that drawing divides by.
#pragma once

#include "common/AnimeSeq.h"
#include "records/Database.h"

#include <string>

// Value of the step that closes every step list but that of entry 0: the animation (effect) has
// ended. The stepper gives it no meaning and stays on it; its users stop there.
constexpr int32_t kAnimeEnd = -4;

// 1/10 s as frames (× 6), held at the int range so that no damaged value overflows.
int32_t TenthsToFrames(int32_t tenths);

// The game's report of a database file that cannot be read: "%s のロードに失敗！" with the path.
std::string DatabaseLoadFailedMessage(const char* path);

// Brings the database values that drawing and the effect steps divide by to the nearest valid
// value, each change with a report-log line: the giant factor of a giant Bmp_CharaExc entry to
// 1..16, the strip count of the 分割 character and screen effects to at least 1, and the run time
// p0 of every character and screen effect of a kind other than 0 to at least 1. Run after the
// load and before the tables are built. Gives the number of values changed.
int ClampDatabaseDivisors(cEdDatabase& db);

// Makes m_CharaEffectRev and m_ScrEffectRev exact copies of the CharaEffect and ScrEffect lists.
// Run exactly once: the reverse effect prototypes then swap the copies' start and end in place.
void FillReverseEffectLists(cEdDatabase& db);

// One element per database entry, each a pattern set of one pattern for cAnimeSeq, with the
// display times in frames (1/10 s × 6, held at the int range). An animation's steps lock from its
// first step marked "コマンドを実行する" on and end with {−4, 0, 0}; an effect's steps never lock.
// Entry 0 of both lists (the none entry) shows every step for 0 frames, locked, and loops on
// {−2, 0, 1}.
void BuildAnimePatterns(cCheckedVector<AnimePatternSet>& table, const cCheckedVector<cEdAnime>& animes);
void BuildEffectPatterns(cCheckedVector<AnimePatternSet>& table, const cCheckedVector<cEdEffect>& effects);
