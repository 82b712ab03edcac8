// Validation during a save: each record is validated once before its bytes are written.
#pragma once

// A record's Save opens a cValidatedByHolder, validates the record and everything its Validate
// covers unless the scope is nested (a holder validated it), then writes what it holds inside
// the scope: the flows, commands and layer records written there skip their own Validate, which
// would change nothing. Records whose Validate the holder's does not cover (shots) validate
// themselves as before. The stage opens one around the layer cells that it validated beforehand.
// Per thread; scopes nest. Opening one looks up the thread's depth once, which matters where
// thread-local storage is a call per access.
class cValidatedByHolder {
public:
    cValidatedByHolder();
    ~cValidatedByHolder();
    cValidatedByHolder(const cValidatedByHolder&) = delete;
    cValidatedByHolder& operator=(const cValidatedByHolder&) = delete;

    // Opened inside another scope of this thread: the record was validated by its holder.
    bool Nested() const { return m_bNested; }

private:
    int* m_pDepth;  // this thread's
    bool m_bNested;
};

// True inside a cValidatedByHolder on this thread.
bool IsValidatedByHolder();
