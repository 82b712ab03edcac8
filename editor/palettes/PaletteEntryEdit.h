// The rules of a palette window's entry editing that need no window: which items of popup menu
// 179 are offered, and how far a palette list may grow.
#pragma once

// The most entries a palette list may hold: entries are numbered with 16-bit indices.
constexpr int kMaxPaletteEntries = 32767;
// What the user is told when an insertion would pass it.
constexpr const char* kPaletteFullMessage = "パレットのデータは 32767 個までしか作れません！";

// Commands of popup menu 179 and of menu 168.
enum PaletteEntryCommand {
    kPaletteEditEntry = 40141,
    kPaletteCut = 40142,
    kPaletteCopy = 40143,
    kPalettePaste = 40144,
    kPaletteDelete = 40145,
    kPaletteInsertNew = 40146,
    kPaletteInsertCopied = 40147,
    kPaletteAppendCopied = 40151,
    kPaletteAppendNew = 40152,
    kPaletteChangeCount = 40088,
    kPaletteDataMove = 40089,
};

// Whether the popup offers a command over entry n (an existing entry of the list) with the
// palette clipboard as it is: entry 0 is never edited, cut, copied, overwritten, deleted or
// preceded by an insertion; the clipboard's commands need an entry in it, and a cut entry is
// inserted, never pasted over another.
constexpr bool PalettePopupOffers(int command, int n, bool clipValid, bool clipCut)
{
    switch (command) {
    case kPalettePaste: return clipValid && !clipCut && n != 0;
    case kPaletteInsertCopied: return clipValid && n != 0;
    case kPaletteAppendCopied: return clipValid;
    case kPaletteAppendNew: return true;
    case kPaletteEditEntry:
    case kPaletteCut:
    case kPaletteCopy:
    case kPaletteInsertNew:
    case kPaletteDelete: return n != 0;
    default: return false;
    }
}

// Whether a list of count entries may take `added` more.
constexpr bool PaletteCanGrow(int count, int added) { return count + added <= kMaxPaletteEntries; }
