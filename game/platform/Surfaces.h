// Creating, loading and releasing surface records, the image table load and the restore list
// of Direct3D surfaces. Runs on the thread of the frame loop or the loader, one at a time.
#pragma once

#include "game/platform/SurfaceTypes.h"

#include "base/CheckedVector.h"

#include <list>
#include <vector>

bool DDCreateSurface(DDSURFACEDATA* lpSD, int nWidth, int nHeight, int bColorKey, int nDDMemType,
                     int nMemType, int bDeferred, int bRestore);

// 0 success, CREATESURFACE_ERR, LOADIMAGE_ERR, or the failing device call's result.
int DDCreateSurfaceFromFile(DDSURFACEDATA* lpSD, const char* path, int bColorKey, int nBpp,
                            int nDDMemType, int nMemType, int bDeferred, int bPalIndex,
                            int nMirrorWidth, int nMirrorHeight, int bRestore);

bool DDLoadImages(DDSURFACEDATA* lpTable, const int* lpIndices, int nCount);

bool DDAddSurface(cCheckedVector<DDSURFACEDATA>& surfaces, cCheckedVector<ImageDesc>& images,
                  int nWidth, int nHeight, int bColorKey, int nDDMemType, int nMemType, int bDeferred);
bool DDAddSurfaceToList(cCheckedList<DDSURFACEDATA>& surfaces, cCheckedList<ImageDesc>& images,
                        int nWidth, int nHeight, int bColorKey, int nDDMemType, int nMemType,
                        int bDeferred);
bool DDRemoveSurfaceFromList(cCheckedList<DDSURFACEDATA>& surfaces, cCheckedList<ImageDesc>& images,
                             DDSURFACEDATA* lpSD);

bool DDCheckResult(int code);
bool DDCheckBitmapSize(int* lpbTooLarge, const char* path, int nMaxWidth, int nMaxHeight);
bool D3DBuildMirror(DDSURFACEDATA* lpDst, DDSURFACEDATA* lpSrc, int nCellWidth, int nCellHeight);

// Releases the record's back end; the record keeps its sizes and names. A second call finds
// no back end and does nothing.
void DDReleaseSurface(DDSURFACEDATA* lpSD);
void DDReleaseSurfaceVector(cCheckedVector<DDSURFACEDATA>& surfaces);
void DDReleaseSurfaceList(cCheckedList<DDSURFACEDATA>& surfaces);

// Gives the record the back-end part of the live back end, if it has none yet.
void DDAllocBackEnd(DDSURFACEDATA* lpSD);

// The restore list: every Direct3D surface created without the restore and deferred flags.
std::list<DDSURFACEDATA*>& DDRestoreList();
void DDClearRestoreList();
