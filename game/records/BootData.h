// cBootData: the drawing back end the player chose at start-up (user_data\Boot.dat).
#pragma once

#include "records/SerialRecord.h"

#include <cstdint>

// File form after the version word: 2, the two ints, 0 (20 bytes in all), for every version.
class cBootData : public cSerialRecord {
public:
    // Registered for the current version, then Direct3D with the dialog shown.
    cBootData();
    void RegisterFields(uint32_t version) override;
    void SetDefaults();

    int32_t m_nDrawMode = 1;    // 1 Direct3D, any other value DirectDraw
    int32_t m_bHideDialog = 0;  // 1: the choice is not asked again
};

// Reads user_data\Boot.dat. A missing file leaves boot as it is; a damaged one too, with a
// report-log line. 1 when the file was taken.
int LoadBootFile(cBootData& boot);
// Saves through a temporary file; 0 (the old file kept, the failure in the report log) on failure.
int SaveBootFile(cBootData& boot);
