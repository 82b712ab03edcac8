// Loading the database bitmaps into their surface tables, one group of surfaces per entry.
#include "game/stage/DatabaseBitmaps.h"

#include "base/ReportLog.h"
#include "game/platform/Surfaces.h"
#include "game/records/GameGlobals.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kCellDots = 32;

// One place of a group: which of the entry's files it reads (0 the path or the bitmap facing
// left, 1 the bitmap facing right), whether it is a system-memory copy, whether it exists only
// as sizes under Direct3D, whether it is mirrored cell by cell, whether its file may be missing,
// and the place its base-surface link points at (−1 none).
struct GroupPlace {
    int nFile;
    int nSystemMemory;
    int bDDOnly;
    int bMirrored;
    int bOptional;
    int nBase;
};

const std::vector<GroupPlace> kCharaExcPlaces = {
    {0, 0, 0, 0, 0, -1}, {0, 0, 1, 1, 0, 0}, {0, 1, 1, 0, 0, 0}, {0, 1, 1, 1, 0, 0}};
const std::vector<GroupPlace> kSwordPlaces = {
    {0, 0, 0, 0, 0, -1}, {1, 0, 0, 0, 0, -1}, {0, 1, 1, 0, 0, 0}, {1, 1, 1, 0, 0, 1}};
const std::vector<GroupPlace> kEffectPlaces = {{0, 0, 0, 0, 1, -1}, {0, 1, 1, 0, 1, 0}};

// What one entry contributes: its files and the width of its mirrored cells.
struct EntryFiles {
    const std::string* pFiles[2];
    int nMirrorWidth;
};

class cGroupLoader {
public:
    cGroupLoader(cCheckedVector<DDSURFACEDATA>& surfaces, cCheckedVector<ImageDesc>& images,
                 const std::vector<GroupPlace>& places, const char* kind, int groups)
        : m_Surfaces(surfaces), m_Images(images), m_Places(places), m_pKind(kind)
    {
        DDReleaseSurfaceVector(m_Surfaces);
        m_Surfaces.clear();
        m_Images.clear();
        const size_t count = places.size() * static_cast<size_t>(groups > 0 ? groups : 0);
        m_Surfaces.reserve(count);
        m_Images.reserve(count);
    }

    // Once a load has stopped (the game closes) the places of this and later entries stay empty.
    void Load(const EntryFiles& entry)
    {
        const size_t first = m_Surfaces.size();
        for (const GroupPlace& place : m_Places) {
            m_Surfaces.push_back(DDSURFACEDATA());
            m_Images.push_back(Describe(place, *entry.pFiles[place.nFile], entry.nMirrorWidth));
        }
        // The last place first, as the copies of a group are made before their base.
        for (size_t k = m_Places.size(); k-- > 0;)
            Create(first + k, *entry.pFiles[m_Places[k].nFile]);
        for (size_t k = 0; k < m_Places.size(); ++k)
            if (m_Places[k].nBase >= 0)
                m_Surfaces.At(first + k).lpMirror = &m_Surfaces.At(first + m_Places[k].nBase);
    }

private:
    static ImageDesc Describe(const GroupPlace& place, const std::string& file, int mirrorWidth)
    {
        ImageDesc desc = {};
        if (file.size() < sizeof desc.szPath)
            std::memcpy(desc.szPath, file.c_str(), file.size() + 1);
        desc.bColorKey = 1;
        desc.nDDMemType = place.nSystemMemory;
        desc.bDeferred = place.bDDOnly && DDIsD3D() ? 1 : 0;
        desc.bOptional = place.bOptional;
        desc.nMirrorWidth = place.bMirrored ? mirrorWidth : 0;
        return desc;
    }

    // A path that does not fit the descriptor is refused like a missing file, never cut to
    // another file's name.
    void Create(size_t i, const std::string& file)
    {
        if (m_bStopped)
            return;
        const ImageDesc& desc = m_Images.At(i);
        const bool fits = file.size() < sizeof desc.szPath;
        const int code = fits ? DDCreateSurfaceFromFile(&m_Surfaces.At(i), desc.szPath, 1, g_DD.nBpp,
                                                        desc.nDDMemType, desc.nMemType, desc.bDeferred,
                                                        desc.bPalIndex, desc.nMirrorWidth, desc.nMirrorHeight, 0)
                              : LOADIMAGE_ERR;
        if (code == LOADSTOPPED_ERR) {
            DDReleaseSurface(&m_Surfaces.At(i));
            m_bStopped = true;
            return;
        }
        if (!DDCheckResult(code))
            ECLogPrintf("%s %s 読み込み失敗！", m_pKind, file.c_str());
    }

    cCheckedVector<DDSURFACEDATA>& m_Surfaces;
    cCheckedVector<ImageDesc>& m_Images;
    const std::vector<GroupPlace>& m_Places;
    const char* m_pKind;
    bool m_bStopped = false;  // a load gave LOADSTOPPED_ERR: nothing more is loaded
};

} // namespace

void LoadCharaExcBitmaps()
{
    cCheckedVector<cEdBmpCharaExc>& entries = g_Database.m_vBmpCharaExcs;
    const int count = static_cast<int>(entries.size());
    cGroupLoader loader(g_CharaExcSurfaces, g_CharaExcImages, kCharaExcPlaces, "専用bmp", count - 1);
    for (int n = 1; n < count; ++n) {
        const cEdBmpCharaExc& entry = entries.At(n);
        const int width = entry.m_bGiant ? kCellDots * entry.m_nGiantScale : kCellDots;
        loader.Load({{&entry.m_strPath, &entry.m_strPath}, width});
    }
}

void LoadSwordBitmaps()
{
    cCheckedVector<cEdSwordType>& entries = g_Database.m_vSwordTypes;
    const int count = static_cast<int>(entries.size());
    cGroupLoader loader(g_SwordSurfaces, g_SwordImages, kSwordPlaces, "ソード", count);
    for (int n = 0; n < count; ++n)
        loader.Load({{&entries.At(n).m_strBmpLeft, &entries.At(n).m_strBmpRight}, 0});
}

void LoadEffectBitmaps()
{
    cCheckedVector<cEdEffect>& entries = g_Database.m_vEffects;
    const int count = static_cast<int>(entries.size());
    cGroupLoader loader(g_EffectSurfaces, g_EffectImages, kEffectPlaces, "エフェクト", count - 1);
    for (int n = 1; n < count; ++n)
        loader.Load({{&entries.At(n).m_strPath, &entries.At(n).m_strPath}, 0});
}
