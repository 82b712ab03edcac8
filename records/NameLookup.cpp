// Placeholder name of the safe table lookup.
#include "records/NameLookup.h"

const char* const kUnknownName = "？";
