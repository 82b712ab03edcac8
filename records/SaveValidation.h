// Validation during a save: each record is validated once before its bytes are written.
#pragma once

// A record's Save validates the record and everything its Validate covers, then writes what it
// holds inside a cValidatedByHolder: the flows, commands and layer records written there skip
// their own Validate, which would change nothing. Records whose Validate the holder's does not
// cover (shots) validate themselves as before. The stage opens one around the layer cells that it
// validated beforehand. Per thread; scopes nest.
class cValidatedByHolder {
public:
    cValidatedByHolder();
    ~cValidatedByHolder();
    cValidatedByHolder(const cValidatedByHolder&) = delete;
    cValidatedByHolder& operator=(const cValidatedByHolder&) = delete;
};

// True inside a cValidatedByHolder on this thread.
bool IsValidatedByHolder();
