// cDisplayObj: a display object of a running stage (message windows, item marks, numbers and
// the extra-life mark), kept in the stage's display list. The members of each kind's drawing
// beyond these come with the display objects themselves.
#pragma once

#include <string>

class cDisplayObj {
public:
    int m_nKind = 0;
    std::string m_strText;
    int m_nCellKind = 0, m_nCellNumber = 0, m_nCellFrame = 0;  // the graphic cell of kind 2
    int m_nPosKind = 0;     // 0..8, 4 above the owner
    int m_nWidth = 0, m_nHeight = 0;
    int m_nTimeKind = 0;    // 0 until the advance key, 1 until the stage ends, 2 for m_nFrames
    int m_bFollowScreen = 0;
    double m_dX = 0, m_dY = 0;
    int m_nOwnerId = 0;     // object followed, 0 none
    int m_nColour = 0;
    int m_nFrameColour = 0;
    int m_nFrames = 0;      // frames left; the object is removed when they run out
    int m_bPauseRun = 0;    // counts while play is held
};
