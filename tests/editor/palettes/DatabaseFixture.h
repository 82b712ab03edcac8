// The database window under Wine for the tests of its pages: a fixture project whose databases
// are in memory and on disk, the window opened on them as menu 40063 does, the editor's loop to
// pump it, and the scripted answers of the file choice and the cut question.
#pragma once

#include "editor/palettes/DatabasePage.h"
#include "editor/palettes/DatabaseWindow.h"

#include "editor/app/EditorGlobals.h"
#include "editor/app/EditorMain.h"
#include "records/ProjectPaths.h"
#include "tests/support/DialogHarness.h"
#include "tests/support/ManagerLoop.h"
#include "tests/support/MessageBoxHook.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

inline constexpr int kApplyButton = 0x3021;

inline std::vector<Bytes> DatabaseFiles()
{
    std::vector<Bytes> files;
    for (const char* path : DatabasePathsFrom(ProjectPaths.Data()))
        files.push_back(ReadFileBytes(path));
    return files;
}

// What a chosen file is, for the "参照" buttons.
inline std::string g_chosenFile;
inline bool ChooseScripted(HWND, const FileRequest&, std::string& path)
{
    path = g_chosenFile;
    return !path.empty();
}

inline int g_cutQuestions = 0;
inline bool g_cutAnswer = false;
inline bool ConfirmScripted(HWND)
{
    ++g_cutQuestions;
    return g_cutAnswer;
}

// A project folder whose databases are in memory (g_Database) and on disk, with a database
// window opened on them the way menu 40063 does, and the editor's loop to pump it.
struct WindowFixture {
    TempDir m_Dir;
    std::unique_ptr<MessageBoxAnswerer> m_Boxes;
    std::function<int(HWND)> m_fnDialog;

    WindowFixture()
    {
        for (const char* folder : {"data", "data\\database", "bmp", "bmp\\picture", "bmp\\chara_sp"})
            CreateDirectoryA(folder, nullptr);
        g_Database.SetDefaults();
        g_Database.m_vAnimes.At(1).m_strName = "走る";
        g_Database.m_vPictures.At(1).m_strName = "空";
        g_Database.m_vPictures.At(1).m_strPath = "bmp\\picture\\Sky.bmp";
        REQUIRE(g_Database.SaveDatabases(DatabasePathsFrom(ProjectPaths.Data())));
        g_CharaExcPictures.clear();
        g_chosenFile.clear();
        g_cutQuestions = 0;
        SetFileAsker(ChooseScripted);
        SetConfirmCut(ConfirmScripted);
    }
    ~WindowFixture()
    {
        delete g_lpDatabaseWindow;
        g_lpDatabaseWindow = nullptr;
        m_Boxes.reset();
        SetFileAsker(nullptr);
        SetConfirmCut(nullptr);
        cHook::Unhook();
    }

    // Opens the window; from then on message boxes and modal dialogs are answered (IDOK, or by
    // m_fnDialog), the sheet itself never.
    cDatabaseWindow& Open()
    {
        g_lpDatabaseWindow = new cDatabaseWindow(1, nullptr, &g_WndManager, &g_lpDatabaseWindow);
        REQUIRE(Window().CreatePages());
        HWND sheet = Window().m_hWnd;
        m_Boxes = std::make_unique<MessageBoxAnswerer>(IDOK);
        m_Boxes->SetDialogHandler([this, sheet](HWND dialog) {
            if (dialog == sheet)
                return 0;
            return m_fnDialog ? m_fnDialog(dialog) : IDOK;
        });
        Pump();
        return Window();
    }
    // The texts of the message boxes answered so far.
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const AnsweredBox& box : m_Boxes->Boxes())
            if (!box.text.empty())
                texts.push_back(box.text);
        return texts;
    }
    cDatabaseWindow& Window() { return *static_cast<cDatabaseWindow*>(g_lpDatabaseWindow); }
    // Brings a page to the front (its dialog is made the first time).
    cDatabasePage& Show(int page)
    {
        Window().SetCurPage(page);
        Pump();
        REQUIRE(Window().Page(page)->m_hWnd);
        return *Window().Page(page);
    }
    // The editor's loop for a while; the window manager sees each message first and deletes a
    // sheet that has ended.
    void Pump(int rounds = 5)
    {
        for (int i = 0; i < rounds; ++i) {
            RunManagerLoop(g_WndManager, 1);
            // Without a message left the manager still looks for an ended sheet.
            MSG idle = {};
            g_WndManager.PreTranslate(&idle);
        }
    }
    void Press(int button)
    {
        PostMessageA(Window().m_hWnd, PSM_PRESSBUTTON, WPARAM(button), 0);
        Pump(10);
    }
    bool ApplyEnabled() { return IsWindowEnabled(GetDlgItem(Window().m_hWnd, kApplyButton)); }
};

// Makes the rows the only selection, as a user's clicks do, and tells the page.
inline void SelectRows(cDatabasePage& page, WORD listId, const std::vector<int>& rows)
{
    HWND list = GetDlgItem(page.m_hWnd, listId);
    SendMessageA(list, LB_SETSEL, FALSE, -1);
    for (int row : rows)
        SendMessageA(list, LB_SETSEL, TRUE, row);
    SendMessageA(list, LB_SETCARETINDEX, WPARAM(rows.front()), FALSE);
    SendMessageA(page.m_hWnd, WM_COMMAND, MAKEWPARAM(listId, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

// A list command (key or popup) while the list has the focus.
inline void ListCommand(cDatabasePage& page, WORD listId, WORD command)
{
    SetFocus(GetDlgItem(page.m_hWnd, listId));
    REQUIRE(GetFocus() == GetDlgItem(page.m_hWnd, listId));
    SendMessageA(page.m_hWnd, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}
