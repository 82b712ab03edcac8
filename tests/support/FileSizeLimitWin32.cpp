// Windows has no limit on the size of the files a process writes.
#include "tests/support/FileSizeLimit.h"

cFileSizeLimit::cFileSizeLimit(uint64_t) {}

cFileSizeLimit::~cFileSizeLimit() {}
