// Reading a file the player's game wrote (save slots, rankings, options, replays): damage found in
// it refuses the file instead of closing the game, as damage in the project's own data does.
#pragma once

// Open around the read of a player file. While one is open on a thread, a record body that claims
// more values or strings than its type has makes its Load give 0, with nothing reported and no
// close request: the reader refuses the file and writes its own report-log line. Scopes nest.
class cPlayerFileRead {
public:
    cPlayerFileRead();
    ~cPlayerFileRead();
    cPlayerFileRead(const cPlayerFileRead&) = delete;
    cPlayerFileRead& operator=(const cPlayerFileRead&) = delete;
};

// True inside a cPlayerFileRead on this thread.
bool IsReadingPlayerFile();
