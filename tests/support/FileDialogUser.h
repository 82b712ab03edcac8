// A user at the common file dialogs, answered headlessly: a name typed into the file dialog and
// confirmed, or the dialog cancelled. Windows builds only.
#pragma once

#include "tests/support/MessageBoxHook.h"

#include <windows.h>

#include <dlgs.h>

#include <cstddef>
#include <string>

// The file name control of a file dialog (the combo box, else the plain edit); null for a box
// that is no file dialog.
inline HWND FileNameControl(HWND dialog)
{
    HWND control = GetDlgItem(dialog, cmb13);
    return control ? control : GetDlgItem(dialog, edt1);
}

// While alive, types `name` into each file dialog and presses OK (an empty name keeps what the
// dialog shows), or presses Cancel when `cancel` is set; other boxes (the overwrite question, a
// message) get `otherAnswer`. A file dialog that keeps coming back is cancelled the third time,
// so that a refused name can never hang the run.
struct FileDialogUser {
    MessageBoxAnswerer answerer;
    std::string name;
    bool cancel = false;
    int otherAnswer;
    int fileDialogs = 0;

    explicit FileDialogUser(int otherBoxAnswer = IDYES) : otherAnswer(otherBoxAnswer)
    {
        answerer.SetDialogHandler([this](HWND dialog) {
            HWND fileName = FileNameControl(dialog);
            if (!fileName)
                return otherAnswer;
            if (++fileDialogs > 2 || cancel)
                return IDCANCEL;
            if (!name.empty())
                SetWindowTextA(fileName, name.c_str());
            return IDOK;
        });
    }
    FileDialogUser(const FileDialogUser&) = delete;
    FileDialogUser& operator=(const FileDialogUser&) = delete;

    // The boxes answered that were no file dialog.
    std::size_t OtherBoxes() const { return answerer.Boxes().size() - std::size_t(fileDialogs); }
};
