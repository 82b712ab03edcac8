// What the tests of the system settings sheet share: the editor on the fixture project with the
// sheet opened by its command (error boxes answered with OK), its six pages and their dialogs.
#pragma once

#include "editor/app/SysSettingsPages.h"
#include "editor/app/SystemSettingsSheet.h"

#include "tests/editor/app/SheetFixture.h"
#include "tests/support/DialogHarness.h"

#include <doctest/doctest.h>

// The dialog of each page, in page order.
inline const WORD kSystemDialogs[cSystemSettingsSheet::kPageCount] = {
    kSysGameDialogId, kSysModeDialogId, kSysSoundDialogId, kSysStatusDialogId, kSysTermsDialogId, kSysIniDialogId};

// The editor with the sheet opened by its command; error boxes are answered with OK.
struct SystemSheetFixture : SettingsSheetFixture {
    SystemSheetFixture() { OpenBy(40122); }
    cPropSheet*& Slot() override { return editor.window->m_lpSystemSheet; }
    cSettingsPage& Page(int page)
    {
        Show(page);
        return *static_cast<cSystemSettingsSheet*>(Slot())->m_lpPages[page];
    }
    DialogDriver Driver(int page) { return DialogDriver(Page(page)); }
};
