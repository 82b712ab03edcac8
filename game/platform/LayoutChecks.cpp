// Compile-time checks that the structures handed to the system have the sizes the 32-bit
// program gives them (the 64-bit build has wider pointers and is not checked).
#include "game/platform/BatchQueue.h"
#include "game/platform/D3D9BackEnd.h"
#include "game/platform/DD7BackEnd.h"
#include "game/platform/Font.h"

#if defined(__i386__)
static_assert(sizeof(DDSURFACEDESC2) == 124, "surface description");
static_assert(sizeof(DDPIXELFORMAT) == 32, "pixel format");
static_assert(sizeof(DDBLTFX) == 100, "blit effects record");
static_assert(sizeof(OSVERSIONINFOA) == 148, "version record");
static_assert(sizeof(MEMORYSTATUS) == 32, "memory status");
static_assert(sizeof(BATCHBLIT) == 64, "queued blit record");
#endif
static_assert(sizeof(D3DQUADVERTEX) == 28, "quad vertex");
static_assert(sizeof(FONTDESC) == 296, "font table entry");
