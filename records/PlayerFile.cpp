// The per-thread depth of the player-file reads.
#include "records/PlayerFile.h"

namespace {
thread_local int s_nPlayerFileReads = 0;
}

cPlayerFileRead::cPlayerFileRead() { ++s_nPlayerFileReads; }

cPlayerFileRead::~cPlayerFileRead() { --s_nPlayerFileReads; }

bool IsReadingPlayerFile() { return s_nPlayerFileReads > 0; }
