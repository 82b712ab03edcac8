// Sub-records of a stage: a background, a variable name and an automatic-removal rule.
#pragma once

#include "base/CheckedVector.h"
#include "records/SerialRecord.h"

#include <cstdint>
#include <string>

// One background of a stage: a picture or a plain colour, scrolled at its own speed.
class cEdStageBack : public cSerialRecord {
public:
    cEdStageBack();
    void RegisterFields(uint32_t version) override;
    // Cleared, shown from the start, colour 16, scroll speeds 0.1.
    void SetDefaults();

    int32_t m_bShowFromStart = 0;
    int32_t m_bUseColor = 0;       // a plain colour instead of a picture
    int32_t m_nColor = 0;          // palette colour number
    int32_t m_bFront = 0;          // drawn in front of characters
    double m_dSpeedX = 0;          // 1.00 moves with the player
    double m_dSpeedY = 0;
    int32_t m_bAutoScrollX = 0;
    int32_t m_bAutoScrollY = 0;
    std::string m_strFile;         // picture under bmp\back\, relative to the project folder
    double m_dPosX = 0;            // offset of an auto-scrolling background in dots (game)
    double m_dPosY = 0;
};

// The name of one variable (stage variables, and the project's common variables).
class cEdValInfo : public cSerialRecord {
public:
    cEdValInfo();
    void RegisterFields(uint32_t version) override;

    std::string m_strName;
};

// Grows a variable-name list (entry n names variable n, entry 0 unused) with unnamed entries
// up to count, so that every variable number has its entry; a longer list stays whole.
void PadVarNames(cCheckedVector<cEdValInfo>& names, int count);

// Automatic removal of objects beyond the screen edges plus a margin in cells.
class cEdVanishRule : public cSerialRecord {
public:
    cEdVanishRule();
    void RegisterFields(uint32_t version) override;

    int32_t m_bLeft = 0;
    int32_t m_bRight = 0;
    int32_t m_bTop = 0;
    int32_t m_bBottom = 0;
    int32_t m_nLeft = 0;    // cells
    int32_t m_nRight = 0;
    int32_t m_nTop = 0;
    int32_t m_nBottom = 0;
};

int Equals(cEdStageBack& a, cEdStageBack& b);
int Equals(cEdValInfo& a, cEdValInfo& b);
int Equals(cEdVanishRule& a, cEdVanishRule& b);
