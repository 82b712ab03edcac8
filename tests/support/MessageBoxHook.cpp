// Answers message boxes and modal dialogs of the current thread during tests.
#include "tests/support/MessageBoxHook.h"


namespace {
thread_local MessageBoxAnswerer* t_answerer = nullptr;

// A message box shows its text in a static control with this id.
constexpr int kMessageTextId = 0xFFFF;

UINT AnswerMessage()
{
    static const UINT message = RegisterWindowMessageA("ActionKitAnswerDialog");
    return message;
}

std::string WindowText(HWND window)
{
    char text[4096] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}
}

MessageBoxAnswerer::MessageBoxAnswerer(int answer) : m_answer(answer)
{
    t_answerer = this;
    m_initHook = SetWindowsHookExA(WH_CALLWNDPROCRET, CallWndRetProc, nullptr, GetCurrentThreadId());
    m_messageHook = SetWindowsHookExA(WH_GETMESSAGE, GetMessageProc, nullptr, GetCurrentThreadId());
}

MessageBoxAnswerer::~MessageBoxAnswerer()
{
    if (m_initHook)
        UnhookWindowsHookEx(m_initHook);
    if (m_messageHook)
        UnhookWindowsHookEx(m_messageHook);
    t_answerer = nullptr;
}

// When a dialog has initialised, a thread message asks for its answer; the dialog's own message
// loop then hands it to GetMessageProc, so the dialog is complete and running when it is answered.
LRESULT CALLBACK MessageBoxAnswerer::CallWndRetProc(int code, WPARAM wParam, LPARAM lParam)
{
    auto* call = reinterpret_cast<CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && t_answerer && call->message == WM_INITDIALOG) {
        char className[32] = "";
        GetClassNameA(call->hwnd, className, sizeof className);
        if (lstrcmpA(className, "#32770") == 0)
            PostThreadMessageA(GetCurrentThreadId(), AnswerMessage(), 0, reinterpret_cast<LPARAM>(call->hwnd));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK MessageBoxAnswerer::GetMessageProc(int code, WPARAM wParam, LPARAM lParam)
{
    auto* message = reinterpret_cast<MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && message->hwnd == nullptr && message->message == AnswerMessage()) {
        HWND dialog = reinterpret_cast<HWND>(message->lParam);
        message->message = WM_NULL;
        if (t_answerer && IsWindow(dialog))
            t_answerer->Answer(dialog);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void MessageBoxAnswerer::Answer(HWND dialog)
{
    HWND textControl = GetDlgItem(dialog, kMessageTextId);
    m_boxes.push_back({WindowText(dialog), textControl ? WindowText(textControl) : std::string()});
    int answer = m_handler ? m_handler(dialog) : m_answer;
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0);
}
