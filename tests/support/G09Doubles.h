// Doubles of the end of a run, until the unit that builds it replaces this file.
#pragma once

// How often StageScene::FinishRun was called; tests clear it.
extern int g_nDoubleFinishRuns;
