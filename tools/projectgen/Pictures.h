// The pictures of the sample project: every sheet and screen picture the programs load by a
// fixed name (the editor's toolbar strips in e_bmp\ among them), the bitmaps the sample's
// databases name, and the colour blend table of an 8-bit screen.
#pragma once

#include <string>

// Project paths of the pictures the databases name.
extern const char* const kExplosionPicture;

// Draws every picture and writes it and the blend table into the output folder; false at the
// first file that could not be written (its path is reported on stderr).
bool WritePictures(const std::string& folder);
