// Answers message boxes and modal dialogs of the current thread so that no test ever blocks,
// and records what each box said.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// The title of a window (a dialog's caption), or a control's text.
std::string WindowText(HWND window);

struct AnsweredBox {
    std::string caption;
    std::string text;  // the message text of a message box; empty for other dialogs
};

// While alive, every dialog window (class "#32770": message boxes and modal dialogs) that the
// creating thread activates is recorded and closed with the answer (a command id: IDOK, IDYES…).
// One answerer per thread at a time.
class MessageBoxAnswerer {
public:
    explicit MessageBoxAnswerer(int answer = IDOK);
    ~MessageBoxAnswerer();
    MessageBoxAnswerer(const MessageBoxAnswerer&) = delete;
    MessageBoxAnswerer& operator=(const MessageBoxAnswerer&) = delete;

    void SetAnswer(int answer) { m_answer = answer; }
    // For dialogs that need more than a button (a file name typed in, say): the handler gets
    // each dialog after it was recorded and gives the command id to answer with, or 0 to leave the
    // dialog unanswered (the window under test itself).
    using DialogHandler = std::function<int(HWND dialog)>;
    void SetDialogHandler(DialogHandler handler) { m_handler = std::move(handler); }
    const std::vector<AnsweredBox>& Boxes() const { return m_boxes; }
    void Clear() { m_boxes.clear(); }

private:
    static LRESULT CALLBACK CbtProc(int code, WPARAM wParam, LPARAM lParam);
    void Answer(HWND dialog);

    HHOOK m_hook = nullptr;
    int m_answer;
    DialogHandler m_handler;
    std::vector<AnsweredBox> m_boxes;
};
