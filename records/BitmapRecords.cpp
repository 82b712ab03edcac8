// Records of bitmaps used by a project: a character's own bitmap and pictures.
#include "records/BitmapRecords.h"

#include "records/NameFromFile.h"

namespace {

constexpr uint32_t kCharaNameFromFileFromVersion = 152;
constexpr uint32_t kGiantFromVersion = 172;
constexpr uint32_t kPictureNameFromFileFromVersion = 151;

} // namespace

cEdBmpCharaExc::cEdBmpCharaExc()
{
    SetDefaults();
}

void cEdBmpCharaExc::RegisterFields(uint32_t version)
{
    ClearFields();
    if (version >= kCharaNameFromFileFromVersion)
        RegisterInt32(&m_bNameFromFile);
    // The flag and its scale came in together, so an older file supplies neither.
    if (version >= kGiantFromVersion) {
        RegisterInt32(&m_bGiant);
        RegisterInt32(&m_nGiantScale);
    }
    RegisterString(&m_strName);
    RegisterString(&m_strPath);
}

int cEdBmpCharaExc::Load(FILE* file)
{
    return cSerialRecord::Load(file) && LoadAfterFields(file);
}

// Nothing more is read from the file, hence the unnamed parameter; only the name flag is brought
// up to date.
int cEdBmpCharaExc::LoadAfterFields(FILE*)
{
    UpgradeNameFromFile(m_bNameFromFile);
    return 1;
}

// The scale is set even though the giant flag is off, so that it already lies in its range of
// 2..10 when the flag is turned on.
void cEdBmpCharaExc::SetDefaults()
{
    Clear();
    m_nGiantScale = 2;
}

cEdPicture::cEdPicture()
{
    SetDefaults();
}

void cEdPicture::RegisterFields(uint32_t version)
{
    ClearFields();
    // Pictures gained this flag one version before character bitmaps: a version 151 file stores it
    // here but not there.
    if (version >= kPictureNameFromFileFromVersion)
        RegisterInt32(&m_bNameFromFile);
    RegisterString(&m_strName);
    RegisterString(&m_strPath);
}

int cEdPicture::Load(FILE* file)
{
    return cSerialRecord::Load(file) && LoadAfterFields(file);
}

int cEdPicture::LoadAfterFields(FILE*)
{
    UpgradeNameFromFile(m_bNameFromFile);
    return 1;
}
