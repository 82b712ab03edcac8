// Answers message boxes and modal dialogs of the current thread so that no test ever blocks,
// and records what each box said.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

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
    const std::vector<AnsweredBox>& Boxes() const { return m_boxes; }
    void Clear() { m_boxes.clear(); }

private:
    static LRESULT CALLBACK CbtProc(int code, WPARAM wParam, LPARAM lParam);
    void Answer(HWND dialog);

    HHOOK m_hook = nullptr;
    int m_answer;
    std::vector<AnsweredBox> m_boxes;
    // A box can be activated again while it closes (another program's window took the focus
    // meanwhile); each box is recorded and answered once.
    std::vector<HWND> m_answered;
};
