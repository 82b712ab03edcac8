// The start-up step of the game that loads the ten databases and builds the run-time tables.
#pragma once

// Loads the ten databases into g_Database from the project's data\database\ files; the first
// file that cannot be read (missing or damaged) is shown as "%s のロードに失敗！" with its path,
// and then "データベースの読み込みに失敗…" is written to the report log and shown: 0, and the
// start-up fails. Otherwise clamps the values that drawing divides by, fills the reverse effect
// lists and builds g_AnimePatterns, g_EffectPatterns and the four effect prototype tables: 1.
// Main thread, exactly once, before the System data is read and after g_bStripCR is set.
int LoadGameDatabases();
