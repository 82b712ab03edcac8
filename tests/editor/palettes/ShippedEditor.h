// The in-process editor with its real tool windows on a copy of project/, reopening a sample
// stage (the first unless named); the editor's first start makes data\ from default\.
#pragma once

#include "editor/app/EditorFrame.h"
#include "tests/editor/app/EditorFixture.h"
#include "tests/editor/palettes/ToolWindowsFixture.h"
#include "tests/support/MessageBoxHook.h"
#include "tests/support/ShippedProject.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

struct ShippedEditor {
    explicit ShippedEditor(const char* stagePath = "data\\stg4\\w01-1.stg4_668")
    {
        CopyShippedProject(false);
        fixture::CopyVox();
        fixture::WriteEditConfig(stagePath);
        REQUIRE(RegisterEditorFrameClass(GetModuleHandleA(nullptr)));
        DLG_CLASS::SetBuiltInScrollIds(kStageHScrollId, kStageVScrollId);
        // The first start offers to make data\ from default\.
        MessageBoxAnswerer answerer(IDYES);
        REQUIRE(EditorStartup());
        fixture::Pump();
    }
    ~ShippedEditor()
    {
        cStageEditWindow::SetEntryEditorOpener(nullptr);
        TearDownEditor();
    }
    ShippedEditor(const ShippedEditor&) = delete;
    ShippedEditor& operator=(const ShippedEditor&) = delete;

    ToolWindowsInstalled tools;
    TempDir dir;
};
