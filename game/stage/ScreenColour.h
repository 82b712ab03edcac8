// The screen colour change of a running stage: its state and the strength of the colour in a frame.
#pragma once

#include <cstdint>

// Started by the command "画面の色を変更" (StageScene::StartScreenColour), applied once per
// drawn frame (StageScene::UpdateScreenColour). Strengths run 0 (all colour at the intensity)
// to 255 (the normal picture). Stage thread only.
struct cScreenColour {
    int m_bMade = 0;                // a change without return was made since the set-up
    uint8_t m_cR = 0, m_cG = 0, m_cB = 0;
    int m_nIntensity = 0;           // percent
    int m_bReturn = 0;              // blends from the previous strength back to the normal picture
    int m_nDuration = 0;            // frames
    int m_bBlink = 0;
    int m_nRepeat = 0;              // blinks before a blinking change ends
    int m_bActive = 0;
    int m_nFrame = 0;
    int m_nRepeatCount = 0;
    int m_nStrength = 255;
    uint8_t m_cPrevR = 0, m_cPrevG = 0, m_cPrevB = 0;
    int m_nPrevIntensity = 0;
    int m_nPrevStrength = 255;
};

// The eight values of the command: colour, intensity in percent, return switch, time in 1/10 s,
// blink switch and repeat count.
struct ScreenColourRequest {
    int nR, nG, nB;
    int nIntensity;
    int bReturn;
    int nTenths;
    int bBlink;
    int nRepeat;
};

// The strength of the current frame: a plain or blinking change falls from 255 by the
// intensity over the duration, a return change rises from the previous strength to 255; with a
// duration of 0 the end value at once. Kept within 0..255.
int ScreenColourStrength(const cScreenColour& colour);
