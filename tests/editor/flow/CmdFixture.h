// Test support of the command dialog tests: a command of a kind with its parameters, the block a
// command list hands to the palette and the kind dialogs, the texts of the error boxes, and the
// checks every kind dialog goes through (its template, every row of its combos).
#pragma once

#include "base/ReportLog.h"
#include "editor/flow/CmdDialogs.h"
#include "tests/support/DialogHarness.h"
#include "tests/support/MessageBoxHook.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <memory>
#include <string>
#include <vector>

inline cEdCommand Command(int kind, std::vector<int32_t> params = {})
{
    cEdCommand c;
    c.m_cKind = uint8_t(kind);
    for (int32_t p : params)
        c.m_vParams.push_back(p);
    return c;
}

inline CommandEditBlock Block(cEdCommand& command, int isNew)
{
    CommandEditBlock block;
    block.m_pCommand = &command;
    block.m_bNew = isNew;
    return block;
}

// The texts of the error boxes among the answered dialogs.
inline std::vector<std::string> ErrorTexts(const std::vector<AnsweredBox>& boxes)
{
    std::vector<std::string> texts;
    for (const AnsweredBox& box : boxes)
        if (box.caption == "エラー")
            texts.push_back(box.text);
    return texts;
}

// Every id a kind dialog binds, named by its binding.
inline BoundIds CmdBoundIds(cCmdDlg& d)
{
    BoundIds ids;
    ids.Add(d.m_vCombos, "combo").Add(d.m_vShortCombos, "short combo").Add(d.m_vChecks, "check");
    ids.Add(d.m_vIntChecks, "slot check").Add(d.m_vEdits, "edit").Add(d.m_vButtons, "button");
    ids.Add(d.m_vCharCombos, "8-bit combo").Add(d.m_vShortValues, "value").Add(d.m_vIntValues, "int value");
    ids.Add(d.m_vDoubleValues, "decimal value").Add(d.m_vPlains, "static").Add(d.m_vCharValues, "8-bit value");
    ids.Add(d.m_vPictures, "picture").Add(d.m_vSliders, "trackbar");
    return ids;
}

// The dialog of `kind` over `command`, made by the kind table as a command list makes it.
inline std::unique_ptr<cCmdDlg> OpenKindDialog(int kind, cEdCommand& command, int isNew, cWndManager& manager)
{
    return std::unique_ptr<cCmdDlg>(MakeCommandKindDialog(kind, nullptr, nullptr, Block(command, isNew), &manager));
}

// Checks that a kind dialog has the kind's template and that every id it binds is in it; gives
// its caption, read while it runs (a screenshot named after the kind is taken, Cancel closes it).
inline std::string CheckKindTemplate(cCmdDlg& dialog, int kind)
{
    CHECK(dialog.m_wResId == CmdKindDialogId(kind));
    CHECK(CheckBoundIds(dialog.m_wResId, CmdBoundIds(dialog)) == 0);
    char caption[64] = {};
    RunModal(dialog, [&](DialogDriver& d) {
        GetWindowTextA(d.m_Dialog.m_hWnd, caption, sizeof caption);
        d.Screenshot("cmd_kind_" + std::to_string(kind));
        d.Click(1001);
    });
    return caption;
}

// Chooses every row of every combo (of each width) of the dialog of each kind, then OK, with the
// report log written to report.txt of the working folder; gives the log's text. The boxes a
// choice may raise (a sound of the project that does not play) are answered.
template <typename Kinds>
std::string ReportOfEveryComboRow(const Kinds& kinds)
{
    ReportLogInit("report.txt");
    {
        cWndManager manager;
        for (int kind : kinds) {
            CAPTURE(kind);
            cEdCommand command = Command(kind);
            std::unique_ptr<cCmdDlg> dialog = OpenKindDialog(kind, command, 1, manager);
            RunModal(*dialog, [&](DialogDriver& d) {
                MessageBoxAnswerer answerer;
                const auto chooseAll = [&d](const auto& combos) {
                    for (const auto& combo : combos)
                        for (int row = 0; row < int(d.Items(combo.m_Param.m_wId).size()); ++row)
                            d.Select(combo.m_Param.m_wId, row);
                };
                chooseAll(dialog->m_vCombos);
                chooseAll(dialog->m_vCharCombos);
                chooseAll(dialog->m_vShortCombos);
                d.Click(1000);
            });
        }
    }
    ReportLogInit(nullptr);
    return ReadFileText("report.txt");
}

// Names of a list of records, for the database and palette lists of a test.
template <typename T>
void SetRecordNames(cCheckedVector<T>& list, const std::vector<std::string>& names)
{
    list.clear();
    for (const std::string& name : names) {
        list.emplace_back();
        list.back().m_strName = name;
    }
}
