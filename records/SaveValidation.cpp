// The per-thread depth of the validated scopes of a save.
#include "records/SaveValidation.h"

namespace {

thread_local int s_nValidatedDepth = 0;

} // namespace

cValidatedByHolder::cValidatedByHolder() : m_pDepth(&s_nValidatedDepth), m_bNested((*m_pDepth)++ > 0) {}

cValidatedByHolder::~cValidatedByHolder() { --*m_pDepth; }

bool IsValidatedByHolder() { return s_nValidatedDepth > 0; }
