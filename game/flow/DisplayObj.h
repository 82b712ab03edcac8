// cDisplayObj: a display object of a running stage (message windows, item marks, numbers and
// the extra-life mark), kept in the stage's display list. The members of each kind's drawing
// beyond these come with the display objects themselves.
#pragma once

#include <string>

class cDisplayObj {
public:
    int m_nKind = 0;
    std::string m_strText;
    double m_dX = 0, m_dY = 0;
    int m_nOwnerId = 0;     // object followed, 0 none
    int m_nColour = 0;
    int m_nFrameColour = 0;
    int m_nFrames = 0;      // frames left; the object is removed when they run out
    int m_bPauseRun = 0;    // counts while play is held
};
