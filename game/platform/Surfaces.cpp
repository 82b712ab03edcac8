// Creating, loading and releasing surface records and the image table load.
#include "game/platform/Surfaces.h"

#include "base/ReportLog.h"
#include "game/platform/DisplayBoxes.h"
#include "game/platform/DrawBatch.h"
#include "game/platform/SurfaceBackEnd.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

// Manages surface records by handing creation, file loading and size checks to the live back end,
// while release goes to every back end. DDLoadImages fills a table of records from the image
// table, releasing each record before creating it anew and asking between pictures whether to
// stop. The add and remove functions keep a container of records and a container of image entries
// in step by position. Result codes from file loading pass through DDCheckResult, which decides
// what counts as failure and what is logged.
bool DDCreateSurface(DDSURFACEDATA* lpSD, int nWidth, int nHeight, int bColorKey, int nDDMemType,
                     int nMemType, int bDeferred, int bRestore)
{
    if (!lpSD)
        return false;
    return SurfaceBackEnd().CreateBlank(lpSD, nWidth, nHeight, bColorKey, nDDMemType, nMemType, bDeferred, bRestore);
}

int DDCreateSurfaceFromFile(DDSURFACEDATA* lpSD, const char* path, int bColorKey, int nBpp,
                            int nDDMemType, int nMemType, int bDeferred, int bPalIndex,
                            int nMirrorWidth, int nMirrorHeight, int bRestore)
{
    // A null record is reported as a creation error, so DDCheckResult treats it as a failure.
    if (!lpSD)
        return CREATESURFACE_ERR;
    return SurfaceBackEnd().CreateFromFile(lpSD, path, bColorKey, nBpp, nDDMemType, nMemType, bDeferred, bPalIndex,
                                           nMirrorWidth, nMirrorHeight, bRestore);
}

namespace {

// Asked through PictureLoadStopped; while it is null, loading is never stopped.
PictureLoadStop s_pfnLoadStop = nullptr;

} // namespace

void SetPictureLoadStop(PictureLoadStop stop)
{
    s_pfnLoadStop = stop;
}

bool PictureLoadStopped()
{
    return s_pfnLoadStop && s_pfnLoadStop();
}

bool DDCheckResult(int code)
{
    // A stopped load is not a success, but it writes no log line.
    if (code == LOADSTOPPED_ERR)
        return false;
    // Only these codes are failures; any other value passes as success.
    if (code == CREATESURFACE_ERR || code == LOADIMAGE_ERR || code == SETCOLORKEY_ERR) {
        ECLogWrite(DDInitErrorName(code));
        return false;
    }
    return true;
}

// Each index selects both the image entry and the record in lpTable, so the two tables must share
// their numbering. A false result ends the load at that picture and leaves the remaining indices
// untouched.
bool DDLoadImages(DDSURFACEDATA* lpTable, const int* lpIndices, int nCount)
{
    for (int k = 0; k < nCount; ++k) {
        int i = lpIndices[k];
        const ImageDesc& image = g_DD.lpImageTable[i];
        DDSURFACEDATA* lpSD = &lpTable[i];
        // Asked before the release, so a stop here leaves this record's old picture in place.
        if (PictureLoadStopped())
            return false;
        DDReleaseSurface(lpSD);
        if (std::strcmp(image.szPath, "E") == 0) {
            // A blank surface that fails is passed over when optional; otherwise the load ends and
            // DDPostClose is called, which the file branch below does not do.
            if (DDCreateSurface(lpSD, image.nBlankWidth, image.nBlankHeight, image.bColorKey, image.nDDMemType,
                                image.nMemType, image.bDeferred, 0) || image.bOptional)
                continue;
            DDErrorBox("メモリが不足しています！");
            DDPostClose();
            return false;
        }
        int code = DDCreateSurfaceFromFile(lpSD, image.szPath, image.bColorKey, g_DD.nBpp, image.nDDMemType,
                                           image.nMemType, image.bDeferred, image.bPalIndex, image.nMirrorWidth,
                                           image.nMirrorHeight, 0);
        // Must come before the bOptional test: an optional picture would otherwise swallow the
        // stop and the loop would go on.
        if (code == LOADSTOPPED_ERR) {
            DDReleaseSurface(lpSD);
            return false;
        }
        // A failed optional picture leaves its record released and loading continues. Only a
        // required picture that failed gets past this block to the error box.
        if (DDCheckResult(code) || image.bOptional) {
            if (!DDCheckResult(code))
                DDReleaseSurface(lpSD);
            continue;
        }
        char text[1024];
        std::snprintf(text, sizeof text, "%s の読み込みに失敗！", image.szPath);
        DDErrorBox(text);
        return false;
    }
    return true;
}

namespace {
// Appends a blank surface and its image entry to a vector or list pair and creates the surface.
template <typename SurfaceContainer, typename ImageContainer>
bool AppendBlankSurface(SurfaceContainer& surfaces, ImageContainer& images, int nWidth, int nHeight,
                        int bColorKey, int nDDMemType, int nMemType, int bDeferred)
{
    // szPath stays empty and the blank sizes stay 0: the entry does not record the surface's width
    // and height.
    ImageDesc image = {};
    image.bColorKey = bColorKey;
    image.nDDMemType = nDDMemType;
    image.nMemType = nMemType;
    image.bDeferred = bDeferred;
    surfaces.push_back(DDSURFACEDATA());
    images.push_back(image);
    // The surface is created in the container's own record, so the push must come first. On
    // failure both new entries remain, which keeps the two containers the same length.
    if (!DDCreateSurface(&surfaces.back(), nWidth, nHeight, bColorKey, nDDMemType, nMemType, bDeferred, 0)) {
        ECLogWrite("CREATESURFACE_ERR");
        return false;
    }
    return true;
}
} // namespace

bool DDAddSurface(cCheckedVector<DDSURFACEDATA>& surfaces, cCheckedVector<ImageDesc>& images,
                  int nWidth, int nHeight, int bColorKey, int nDDMemType, int nMemType, int bDeferred)
{
    return AppendBlankSurface(surfaces, images, nWidth, nHeight, bColorKey, nDDMemType, nMemType, bDeferred);
}

bool DDAddSurfaceToList(cCheckedList<DDSURFACEDATA>& surfaces, cCheckedList<ImageDesc>& images,
                        int nWidth, int nHeight, int bColorKey, int nDDMemType, int nMemType,
                        int bDeferred)
{
    return AppendBlankSurface(surfaces, images, nWidth, nHeight, bColorKey, nDDMemType, nMemType, bDeferred);
}

// The record is found by its address, and its image entry by having the same position in the other
// list. A pointer that is not in the list gives false and changes neither list.
bool DDRemoveSurfaceFromList(cCheckedList<DDSURFACEDATA>& surfaces, cCheckedList<ImageDesc>& images,
                             DDSURFACEDATA* lpSD)
{
    auto it = surfaces.begin();
    auto imageIt = images.begin();
    for (; it != surfaces.end(); ++it) {
        if (&*it == lpSD)
            break;
        // The image list may be shorter; its iterator then stays at the end and no image entry is
        // erased.
        if (imageIt != images.end())
            ++imageIt;
    }
    if (it == surfaces.end())
        return false;
    // Must precede the erase: the record has no destructor of its own to release its back-end
    // part.
    DDReleaseSurface(&*it);
    surfaces.erase(it);
    if (imageIt != images.end())
        images.erase(imageIt);
    return true;
}

bool DDCheckBitmapSize(int* lpbTooLarge, const char* path, int nMaxWidth, int nMaxHeight)
{
    return SurfaceBackEnd().CheckBitmapSize(lpbTooLarge, path, nMaxWidth, nMaxHeight);
}

void DDReleaseSurface(DDSURFACEDATA* lpSD)
{
    if (!lpSD)
        return;
    // A blit queued in an open batch may still draw from it or into it.
    DDDrawQueuedTouching(lpSD, true);
    // The record may have been created under a back end that is no longer live, so asking only the
    // live one could leave its part held.
    for (cSurfaceBackEnd* lpBackEnd : AllSurfaceBackEnds())
        lpBackEnd->ReleasePart(lpSD);
}

// The records stay in the container with their parts released; its size does not change.
void DDReleaseSurfaceVector(cCheckedVector<DDSURFACEDATA>& surfaces)
{
    for (int i = 0; i < static_cast<int>(surfaces.size()); ++i)
        DDReleaseSurface(&surfaces.At(i));
}

void DDReleaseSurfaceList(cCheckedList<DDSURFACEDATA>& surfaces)
{
    for (int i = 0; i < static_cast<int>(surfaces.size()); ++i)
        DDReleaseSurface(&surfaces.At(i));
}

// Asks the live back end only; DDHasPart below also finds a part that belongs to another one.
bool DDHasSurface(const DDSURFACEDATA* lpSD)
{
    return lpSD && SurfaceBackEnd().HasSurface(*lpSD);
}

bool DDIsOpaque(DDSURFACEDATA* lpSD)
{
    // IsOpaque is asked only once the record is known to hold a surface.
    return lpSD && SurfaceBackEnd().HasSurface(*lpSD) && SurfaceBackEnd().IsOpaque(*lpSD);
}

bool DDHasPart(const DDSURFACEDATA* lpSD)
{
    return lpSD && (lpSD->lpDT || lpSD->lpDD || lpSD->lpMem);
}

// An empty name counts as blank, just like the image table's "E". lpSD must not be null.
bool DDIsBlankSurface(const DDSURFACEDATA* lpSD)
{
    return lpSD->szFileName[0] == '\0' || std::strcmp(lpSD->szFileName, "E") == 0;
}

// lpField must have room for 260 bytes, as the name fields of DDSURFACEDATA do. A null text stores
// an empty name.
void DDNameSurface(char* lpField, const char* text)
{
    // A reload names the surface again from its own name (the file it reads), so the text may be
    // the field itself: a moving copy, never a formatted one, whose source must not overlap.
    constexpr std::size_t kFieldSize = 260;
    if (!text)
        text = "";
    // Longer text is cut: 300 bytes keep the first 259, leaving one for the terminator. The length
    // is taken before anything is written, since text may be the field itself.
    const std::size_t length = std::min(std::strlen(text), kFieldSize - 1);
    std::memmove(lpField, text, length);
    lpField[length] = '\0';
}
