/* The Ogg Vorbis decoder of Vox.dll, compiled on its own so that its warnings stay out of ours. */
#include <stb/stb_vorbis.h>
