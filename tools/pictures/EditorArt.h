// The pictures only the editor reads, drawn by code: the toolbar strips of e_bmp\ and the
// program icon. The same bytes on every run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using ArtBytes = std::vector<uint8_t>;

// A picture file and where it goes in a project folder (or, for the icon, in the sources).
struct ArtFile {
    std::string m_strPath;   // relative, with '/' separators
    ArtBytes m_vBytes;
};

// 24-bit BMP strips of 16 × 15-dot button images: the three layer palettes, and test play of
// the stage and of the whole game.
ArtBytes PaletteToolbarBmp();
ArtBytes TestPlayToolbarBmp();
// The program icon: 32 × 32 and 16 × 16 images of 32 bits with their masks.
ArtBytes EditorIcon();

// The files a project's e_bmp\ holds for the editor.
std::vector<ArtFile> EditorProjectArt();
