// Filling a project's missing working data (data\) from its shipped defaults (default\), with
// the user's consent.
#pragma once

// What CreateDefaultData asks and shows. The editor passes message boxes (its main window does
// not exist yet at that point, so they have no owner); tests pass a double.
class cDefaultDataDialogs {
public:
    virtual ~cDefaultDataDialogs() = default;
    // A Yes/No question with this text and caption; true on Yes. Blocks until answered.
    virtual bool AskYesNo(const char* text, const char* caption) = 0;
    // An error box with this text.
    virtual void ShowError(const char* text) = 0;
};

// 1 when the project has working data afterwards, 0 when it has not: no default\, the user
// declined, or the copy failed (then whatever the copy made of data\ is deleted and the failure
// is shown and written to the report log). A file named data is never deleted. Main thread only.
int CreateDefaultData(cDefaultDataDialogs& dialogs);
