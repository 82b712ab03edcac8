// cEdKeyCond: body, key vector and equality.
#include "records/EdKeyCond.h"

#include "records/FlowNames.h"

// Keeps one step of a key sequence as five registered members followed by a list of key states.
// SetDefaults gives the list one zero state per key slot, and Load and Save handle it after the
// registered members.
cEdKeyCond::cEdKeyCond()
{
    SetDefaults();
}

void cEdKeyCond::SetDefaults()
{
    Clear();
    m_vKeys.Resize(KEY_SLOT_COUNT, 0);
}

void cEdKeyCond::RegisterFields(uint32_t)
{
    ClearFields();
    RegisterInt8(&m_bMirror);
    RegisterInt16(&m_sHoldMin);
    RegisterInt16(&m_sHoldMax);
    RegisterInt8(&m_bHoldUnbounded);
    RegisterInt8(&m_cCombine);
}

int cEdKeyCond::Load(FILE* file)
{
    return cSerialRecord::Load(file) && LoadAfterFields(file);
}

int cEdKeyCond::LoadAfterFields(FILE* file)
{
    // A failed read of the key states makes the whole Load return 0.
    if (!ReadValueVector(m_vKeys, file))
        return 0;
    Validate();
    return 1;
}

int cEdKeyCond::Save(FILE* file)
{
    Validate();
    return cSerialRecord::Save(file) && WriteValueVector(m_vKeys, file);
}

bool Equals(cEdKeyCond& a, cEdKeyCond& b)
{
    return Equals(static_cast<cSerialRecord&>(a), static_cast<cSerialRecord&>(b)) && a.m_vKeys == b.m_vKeys;
}
