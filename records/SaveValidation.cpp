// The per-thread depth of the validated scopes of a save.
#include "records/SaveValidation.h"

namespace {

thread_local int s_nValidatedDepth = 0;

} // namespace

cValidatedByHolder::cValidatedByHolder() { ++s_nValidatedDepth; }

cValidatedByHolder::~cValidatedByHolder() { --s_nValidatedDepth; }

bool IsValidatedByHolder() { return s_nValidatedDepth > 0; }
