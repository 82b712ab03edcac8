// What the tests of the stage settings sheet share: the editor on the fixture stage (40 × 20, a
// block at (2, 3), undo count 3) with the sheet open, its pages' drivers and its background list.
#pragma once

#include "editor/app/StageAdvPages.h"
#include "editor/app/StageBasicPage.h"
#include "editor/app/StageSettingsSheet.h"

#include "tests/editor/app/SheetFixture.h"
#include "tests/support/DialogHarness.h"

#include <doctest/doctest.h>

#include <string>

// The editor on the fixture stage with the stage settings sheet opened by its command, and the
// boxes and dialogs that come up answered: the background dialog by `backAnswer` (1000 OK, 1001
// Cancel), error and warning boxes with OK; the sheet and the busy popup are left alone.
struct StageSheetFixture : SettingsSheetFixture {
    StageSheetFixture()
    {
        g_ExpandDirH = g_ExpandDirV = 0;
        answerer.SetDialogHandler([this](HWND dialog) {
            char caption[64] = "";
            GetWindowTextA(dialog, caption, sizeof caption);
            const std::string text = caption;
            if (text == "背景") {
                ++backDialogs;
                return backAnswer;
            }
            return text == "エラー" || text == "警告" ? IDOK : 0;
        });
        Open();
    }
    ~StageSheetFixture() { cStageBasicPage::SetResizer(nullptr); }
    void Open()
    {
        OpenBy(40013);
        REQUIRE(cStageBasicPage::s_lpInstance);
    }
    cPropSheet*& Slot() override { return editor.window->m_lpStageSettingsSheet; }
    DialogDriver Basic() { return DialogDriver(*cStageBasicPage::s_lpInstance); }
    DialogDriver Adv()
    {
        Show(1);
        return DialogDriver(*cStageAdvPage::s_lpInstance);
    }
    DialogDriver Adv2()
    {
        Show(2);
        return DialogDriver(*cStageAdv2Page::s_lpInstance);
    }
    CTRL_LIST_CLASS<cEdStageBack>& List() { return cStageBasicPage::s_lpInstance->m_List.m_Ctrl; }

    int backAnswer = 1000;
    int backDialogs = 0;
};
