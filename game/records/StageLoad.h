// Reading a stage file for play: on thLoader into g_StageLoadBuffer while the calling thread keeps
// its window alive, the damage test before the read and the hero test after it.
#pragma once

#include <cstdio>

class cEdStage;

// Reads path (numbered non-zero: the newest "<path without extension>.stg4_NNN") into
// g_StageLoadBuffer on thLoader. The calling thread keeps dispatching its messages and sleeps
// between them; WM_QUIT abandons the read (the loader finishes it, it is not cut off), is posted
// again for the caller's own loop and gives 0. A call made while a read runs gives 0 at once.
// g_StageLoadBuffer keeps m_bNumbered and m_strPath (made relative to the current folder) of the
// call, and whatever the read left, even on failure. Boxes: a path too long for the path buffers
// or an unreadable file "ステージファイル %s の読み込みに失敗しました！"; a damaged file (see
// ReportDamagedStage); a stage without a hero "主人公が配置されていないのでプレイできません！", which
// also closes the main window. No numbered file found: 0 without a box. With out, out takes the
// settings of the read stage with its layers and palettes emptied. 1 when read with a hero.
int LoadStageThreaded(const char* path, int numbered, cEdStage* out);

// 0 when path is a stage file of version 174 or later without the end marker: the box
// "ステージファイル %s が破損しています！" is shown and the main window closed. 1 otherwise (a file
// that cannot be opened too: its read reports it). The game never repairs a stage file.
int ReportDamagedStage(const char* path);
