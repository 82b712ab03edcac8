// Records of sounds used by a project: sound effects and music.
#include "records/SoundRecords.h"

#include "records/NameFromFile.h"

namespace {

constexpr uint32_t kNameFromFileFromVersion = 151;

} // namespace

cEdSound::cEdSound()
{
    SetDefaults();
}

void cEdSound::RegisterFields(uint32_t version)
{
    ClearFields();
    // Fields are registered in file order, so the flag comes first. Version 150 has just the two
    // strings, and registering the flag there would shift everything read after it.
    if (version >= kNameFromFileFromVersion)
        RegisterInt32(&m_bNameFromFile);
    RegisterString(&m_strName);
    RegisterString(&m_strPath);
}

int cEdSound::Load(FILE* file)
{
    // Returns 0 at once when the base read fails, so the flag is upgraded only after the fields
    // are in.
    return cSerialRecord::Load(file) && LoadAfterFields(file);
}

int cEdSound::LoadAfterFields(FILE*)
{
    UpgradeNameFromFile(m_bNameFromFile);
    return 1;
}

cEdBgm::cEdBgm()
{
    SetDefaults();
}

void cEdBgm::RegisterFields(uint32_t version)
{
    ClearFields();
    // Stored ahead of both strings, although the class declares it between them.
    if (version >= kNameFromFileFromVersion)
        RegisterInt32(&m_bNameFromFile);
    RegisterString(&m_strName);
    RegisterString(&m_strPath);
}

int cEdBgm::Load(FILE* file)
{
    return cSerialRecord::Load(file) && LoadAfterFields(file);
}

int cEdBgm::LoadAfterFields(FILE*)
{
    UpgradeNameFromFile(m_bNameFromFile);
    return 1;
}
