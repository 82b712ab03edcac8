// Shift-JIS text rules of the edit box: character counting, whole-character trimming, and the
// limits check that wraps over-long lines and undoes edits breaking the line limit. No window calls.
#pragma once

#include <string>

// The first byte is a Shift-JIS lead byte and the second a valid trail byte.
bool IsDbcsPair(const char* text);
// A lead+trail pair counts 1, a line feed 0, any other byte (a carriage return too) 1.
int CountChars(const char* text);
int CountChars(const std::string& text);
// 0 for an empty text, else 1 + the number of line feeds.
int CountLines(const std::string& text);
// Drops a lead byte left without its trail byte at the end of a cut text.
void TrimOrphanLead(std::string& text);
// Length in bytes of the longest prefix of whole characters whose length (characters with
// countChars, else bytes) is at most limit.
std::size_t FitPrefix(const std::string& text, int limit, bool countChars);

// Edit controls may report positions in characters (a lead+trail pair is one, CR and LF one
// each) rather than bytes; these convert between the two, clamped to the text.
int CharPosToByte(const std::string& text, int chars);
int BytePosToChar(const std::string& text, int bytes);

// The edit box's limits; lengths in characters with countChars, else bytes.
struct EditLimits {
    int perLine = 1024;
    int lines = 32;
    bool countChars = false;
};

// The control's text and selection (byte offsets) after an edit, and what came before.
struct EditChange {
    std::string text;      // as read from the control
    int selStart = 0, selEnd = 0;
    std::string previous;  // the text as last accepted
    bool attaching = false;     // the first check, run when the binding is made
    bool backspaceDown = false; // Backspace is held (a join of two lines)
};

// Brings the text within the limits: a Backspace that would join onto a full line is undone,
// over-long lines are wrapped onto the next (whole characters move), and a text with too many
// lines falls back to the previous one. The selection follows the text.
void ApplyEditLimits(EditChange& change, const EditLimits& limits);
