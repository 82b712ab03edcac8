// Creating, loading and releasing surface records and the image table load. Runs on the thread
// of the frame loop or the loader, one at a time.
#pragma once

#include "game/platform/SurfaceTypes.h"

#include "base/CheckedVector.h"

bool DDCreateSurface(DDSURFACEDATA* lpSD, int nWidth, int nHeight, int bColorKey, int nDDMemType,
                     int nMemType, int bDeferred, int bRestore);

// 0 success, CREATESURFACE_ERR, LOADIMAGE_ERR, LOADSTOPPED_ERR, or the failing device call's result.
int DDCreateSurfaceFromFile(DDSURFACEDATA* lpSD, const char* path, int bColorKey, int nBpp,
                            int nDDMemType, int nMemType, int bDeferred, int bPalIndex,
                            int nMirrorWidth, int nMirrorHeight, int bRestore);

// Asked by picture loads before each picture and between the bands of rows of a huge one; true
// stops the load (the game is closing): it gives LOADSTOPPED_ERR, with no box and no error line.
// Called on the loading thread while another thread may raise what it reads, so it reads an
// atomic. None installed: loads run to their end.
using PictureLoadStop = bool (*)();
void SetPictureLoadStop(PictureLoadStop stop);
bool PictureLoadStopped();

// Loads the listed entries of the table in order; false, with an error box, at the first required
// one that fails, and false without a box once a stop is requested.
bool DDLoadImages(DDSURFACEDATA* lpTable, const int* lpIndices, int nCount);

bool DDAddSurface(cCheckedVector<DDSURFACEDATA>& surfaces, cCheckedVector<ImageDesc>& images,
                  int nWidth, int nHeight, int bColorKey, int nDDMemType, int nMemType, int bDeferred);
bool DDAddSurfaceToList(cCheckedList<DDSURFACEDATA>& surfaces, cCheckedList<ImageDesc>& images,
                        int nWidth, int nHeight, int bColorKey, int nDDMemType, int nMemType,
                        int bDeferred);
bool DDRemoveSurfaceFromList(cCheckedList<DDSURFACEDATA>& surfaces, cCheckedList<ImageDesc>& images,
                             DDSURFACEDATA* lpSD);

bool DDCheckResult(int code);
// DirectDraw forms: *lpbTooLarge = 1 when the bitmap exceeds either maximum. Direct3D: true at once.
bool DDCheckBitmapSize(int* lpbTooLarge, const char* path, int nMaxWidth, int nMaxHeight);

// Releases the record's back-end part; the record keeps its sizes and names. A second call finds
// no part and does nothing.
void DDReleaseSurface(DDSURFACEDATA* lpSD);
void DDReleaseSurfaceVector(cCheckedVector<DDSURFACEDATA>& surfaces);
void DDReleaseSurfaceList(cCheckedList<DDSURFACEDATA>& surfaces);

// Whether the record holds a surface of the live back end to draw from or into.
bool DDHasSurface(const DDSURFACEDATA* lpSD);
// Whether a keyed blit from the record's surface draws every pixel (it holds no transparent pixel);
// false when the live back end cannot tell.
bool DDIsOpaque(DDSURFACEDATA* lpSD);
// Whether any back end's part of the record is set (created and not yet released).
bool DDHasPart(const DDSURFACEDATA* lpSD);
// Whether a record names no file: blank ("E") or never loaded.
bool DDIsBlankSurface(const DDSURFACEDATA* lpSD);
// Copies a name into one of the record's 260-byte text fields, cut to fit.
void DDNameSurface(char* lpField, const char* text);
