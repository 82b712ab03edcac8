// Answers message boxes and modal dialogs of the current thread during tests.
#include "tests/support/MessageBoxHook.h"

namespace {
thread_local MessageBoxAnswerer* t_answerer = nullptr;

// A message box shows its text in a static control with this id.
constexpr int kMessageTextId = 0xFFFF;
}

std::string WindowText(HWND window)
{
    char text[4096] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

MessageBoxAnswerer::MessageBoxAnswerer(int answer) : m_answer(answer)
{
    t_answerer = this;
    m_hook = SetWindowsHookExA(WH_CBT, CbtProc, nullptr, GetCurrentThreadId());
}

MessageBoxAnswerer::~MessageBoxAnswerer()
{
    if (m_hook)
        UnhookWindowsHookEx(m_hook);
    t_answerer = nullptr;
}

LRESULT CALLBACK MessageBoxAnswerer::CbtProc(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE && t_answerer) {
        HWND window = reinterpret_cast<HWND>(wParam);
        char className[32] = "";
        GetClassNameA(window, className, sizeof className);
        // Wine reports activations of other programs' windows on the display here too.
        bool ours = GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId();
        if (ours && lstrcmpA(className, "#32770") == 0)
            t_answerer->Answer(window);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void MessageBoxAnswerer::Answer(HWND dialog)
{
    HWND textControl = GetDlgItem(dialog, kMessageTextId);
    m_boxes.push_back({WindowText(dialog), textControl ? WindowText(textControl) : std::string()});
    int answer = m_handler ? m_handler(dialog) : m_answer;
    // A command 0 would reach a sheet's page as a command of no control: such a dialog is left be.
    if (answer != 0)
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0);
}
