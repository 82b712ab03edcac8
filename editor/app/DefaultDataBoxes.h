// The editor's message boxes for CreateDefaultData: the Yes/No question and the error box.
#pragma once

#include "records/DefaultData.h"

#include <windows.h>

class cDefaultDataBoxes : public cDefaultDataDialogs {
public:
    // owner may be null (at start-up the main window does not exist yet).
    explicit cDefaultDataBoxes(HWND owner) : m_hOwner(owner) {}

    // Yes and No buttons, no icon.
    bool AskYesNo(const char* text, const char* caption) override;
    // Caption "エラー", OK.
    void ShowError(const char* text) override;

private:
    HWND m_hOwner;
};
