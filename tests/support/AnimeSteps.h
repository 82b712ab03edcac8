// Anime database entries built in memory for the tests of step lists and character animation.
#pragma once

#include "records/AnimeRecords.h"

#include <initializer_list>

// One "アニメパターン" step: the cell, its display time in 1/10 s and the "コマンドを実行する" mark.
struct AnimeStepSpec {
    int frame, time, mark;
};

inline cEdAnime MakeAnime(std::initializer_list<AnimeStepSpec> steps)
{
    cEdAnime anime;
    anime.m_vPatterns.clear();
    for (const AnimeStepSpec& s : steps) {
        cEdAnimePattern step;
        step.m_nFrame = s.frame;
        step.m_nTime = s.time;
        step.m_bRunCommand = s.mark;
        anime.m_vPatterns.push_back(step);
    }
    return anime;
}
