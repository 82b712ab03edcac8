// cSpawnInfo: the description of one object that a shot or summon command spawns.
#pragma once

#include <cstdint>

// Filled by the spawn routine of the command and completed by its spawn pattern; read by the
// shot set-up and the summon builders. Speeds and velocities are per frame, the distance in hbl,
// the lifetime in 1/10 s, positions in stage dots (the top-left of the new object).
struct cSpawnInfo {
    int16_t m_sClone = 0;            // 0 for the first firing, counting up per clone
    double m_dSpeed = 0;
    int m_nAngle = 0;                // angle offset, degrees
    int m_nDistance = 0;
    int m_nLifetime = 0;
    double m_dVX = 0, m_dVY = 0;
    int m_nX = 0, m_nY = 0;
    int m_nBaseX = 0, m_nBaseY = 0;
    int m_nStepX = 0, m_nStepY = 0;
    int m_nRowStepX = 0, m_nRowStepY = 0;
    int m_nWidth = 0, m_nHeight = 0;
    int m_nOffsetX = 0, m_nOffsetY = 0;
    int m_nDirection = 0;
};
