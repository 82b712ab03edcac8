// System.ini: the display and debug settings of one installation, read once by the game over the
// defaults that the System data gives, with key names that the project chooses.
#pragma once

#include "records/SystemItems.h"
#include "base/CheckedVector.h"

#include <cstdint>
#include <string>

// Each field is set by the entry of the System data's setting list at its own position
// (IniRole): entries 0..7 the numbers, entry 8 the stage to play at once.
class cSystemIni {
public:
    // The key and value of one entry are kept in buffers of this many characters; a longer key or
    // value makes the entry ignored.
    static constexpr size_t kMaxTokenChars = 2047;
    // FreeStage takes values of 2 to 259 characters (a path buffer of 260).
    static constexpr size_t kMaxStageChars = 259;
    // Entries read before the file counts as ended.
    static constexpr int kMaxEntries = 10000;

    // The number field of setting `role` (0..7), null for any other role.
    int32_t* NumberField(int role);

    int32_t m_nDirect3D = 0;        // 0 DirectDraw, 1 Direct3D, 2 and more: asked or stored
    int32_t m_nWindowMode = 0;      // 0 full screen, else a window
    int32_t m_nBpp = 0;             // 8, 16, 32; 0 automatic
    int32_t m_nVSync = 0;           // 0 off, 1 on, 2 and more automatic
    int32_t m_nD3DFontCache = 0;
    int32_t m_nDDFontCache = 0;
    int32_t m_nDDVideoStretch = 0;
    int32_t m_nShowFps = 0;         // 0 none, 2 plain text, else in a window
    std::string m_strFreeStage;     // stage file to play at once; empty for none
};

// Every field from the setting list: 0..7 the number defaults of entries 0..7, FreeStage the
// text default of entry 8. The entries are reached through the checked access, so a list
// shorter than nine entries is reported (and closes the program).
void SetSystemIniDefaults(cSystemIni& ini, cCheckedVector<cEdSysIniItem>& items);

// Reads the file over the fields already set, one "key=value" entry per line: blanks, TABs and
// CRs inside a key are dropped; a value ends at a blank, TAB, '/', line feed or NUL (a CR stays in
// it); keys compare case-sensitively with the setting list in list order, the first match
// deciding; numbers read as a decimal with an optional sign (anything else 0); unknown keys and
// lines without '=' are ignored. True when the file ends properly: a line "Exit", a NUL byte where
// a key is read, or kMaxEntries entries; false when it cannot be opened or ends before that.
bool LoadSystemIni(const char* path, cSystemIni& ini, cCheckedVector<cEdSysIniItem>& items);

// Start-up's reading: the defaults, then the file; when the file fails, a report log line and
// the defaults once more (so nothing of a half-read file stays). Gives LoadSystemIni's result;
// the caller shows "System.ini の読み込みに失敗しました！" on false.
bool ReadSystemIniOverDefaults(const char* path, cSystemIni& ini, cCheckedVector<cEdSysIniItem>& items);
