// A program run by a test as a process of its own (game.exe, editor.exe, a test executable again
// inside a virtual desktop): its start, its top-level windows and what they show on the screen,
// bounded waits that serve the test thread's messages meanwhile, and its end. Windows builds only.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

constexpr DWORD kProgramTimeoutMs = 30000;

// A build path as the test targets receive it (/…) as Wine sees it (Z:\…).
inline std::string WindowsPath(const std::string& unixPath)
{
    std::string path = "Z:" + unixPath;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

// Dispatches this thread's pending messages.
inline void DispatchPending()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

// Serves this thread's messages (a program's notices arrive by SendMessage) while waiting; false
// when the time ran out first. pump serves the pending ones (a test with windows of its own passes
// the pump that translates their keys).
template <typename Done, typename Pump = void (*)()>
bool PumpUntil(Done done, DWORD timeoutMs = kProgramTimeoutMs, Pump pump = DispatchPending)
{
    for (DWORD waited = 0; waited < timeoutMs; waited += 10) {
        pump();
        if (done())
            return true;
        Sleep(10);
    }
    return false;
}

// The process of one program run. A process still running when this ends is terminated (exit
// code 99), so a failed test leaves none behind.
class ProgramProcess {
public:
    // program: its Windows path; show: the first showing asked of its window, as a starter that
    // sets one (none: the program's own).
    ProgramProcess(const std::string& program, const std::string& arguments, std::optional<WORD> show)
    {
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        if (show) {
            startup.dwFlags = STARTF_USESHOWWINDOW;
            startup.wShowWindow = *show;
        }
        std::string commandLine = "\"" + program + "\"";
        if (!arguments.empty())
            commandLine += " " + arguments;
        m_started = CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                   &startup, &m_info) != 0;
    }
    // A running process started some other way (a Unix command that starts it under Wine), taken
    // by its id; from then on the same as one started here. Started() is false when it cannot be
    // opened.
    explicit ProgramProcess(DWORD processId)
    {
        m_info.hProcess = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE | SYNCHRONIZE, FALSE,
                                      processId);
        m_info.dwProcessId = processId;
        m_started = m_info.hProcess != nullptr;
    }
    ~ProgramProcess()
    {
        if (!m_started)
            return;
        // Terminating is asynchronous: wait until it has ended, so that the next test never
        // meets it (a program run only once at a time turns its next start away meanwhile).
        if (WaitForSingleObject(m_info.hProcess, 0) == WAIT_TIMEOUT && TerminateProcess(m_info.hProcess, 99))
            WaitForSingleObject(m_info.hProcess, kProgramTimeoutMs);
        if (m_info.hThread)
            CloseHandle(m_info.hThread);
        CloseHandle(m_info.hProcess);
    }
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    bool Started() const { return m_started; }
    DWORD Id() const { return m_info.dwProcessId; }

    // The exit code, or -1 while it runs.
    long ExitCode() const
    {
        if (WaitForSingleObject(m_info.hProcess, 0) != WAIT_OBJECT_0)
            return -1;
        DWORD code = 0;
        GetExitCodeProcess(m_info.hProcess, &code);
        return long(code);
    }
    // The exit code, or -1 when it still runs after the time.
    long WaitExit(DWORD timeoutMs = kProgramTimeoutMs) const
    {
        PumpUntil([&] { return ExitCode() != -1; }, timeoutMs);
        return ExitCode();
    }
    // Asks the program to end by closing one of its windows, as the user would; then as WaitExit.
    long Close(HWND window) const
    {
        PostMessageA(window, WM_CLOSE, 0, 0);
        return WaitExit();
    }

private:
    PROCESS_INFORMATION m_info = {};
    bool m_started = false;
};

// The process that made a window.
inline DWORD ProcessOf(HWND window)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process;
}

inline std::string WindowClassOf(HWND window)
{
    char name[128] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

inline std::string WindowTitleOf(HWND window)
{
    char title[256] = "";
    GetWindowTextA(window, title, sizeof title);
    return title;
}

// FindTopWindow's step over the windows: a function of the system's calling convention, which a
// lambda does not convert to in the 32-bit build. data: the wanted test and the window found.
template <typename Wanted>
BOOL CALLBACK FindTopWindowStep(HWND window, LPARAM data)
{
    auto* search = reinterpret_cast<std::pair<Wanted*, HWND>*>(data);
    if (!(*search->first)(window))
        return TRUE;
    search->second = window;
    return FALSE;
}

// The first top-level window of the screen's order, from the top, for which wanted(window) holds;
// null when none does.
template <typename Wanted>
HWND FindTopWindow(Wanted wanted)
{
    std::pair<Wanted*, HWND> search(&wanted, nullptr);
    EnumWindows(FindTopWindowStep<Wanted>, reinterpret_cast<LPARAM>(&search));
    return search.second;
}

enum class TitleMatch { Whole, Start };

// The process's top-level window of that class and title (any title when null; match says whether
// the whole title or its start), shown or not; null while it has none.
inline HWND ProcessWindow(const ProgramProcess& process, const char* className, const char* title = nullptr,
                          TitleMatch match = TitleMatch::Whole)
{
    return FindTopWindow([&](HWND window) {
        if (ProcessOf(window) != process.Id() || WindowClassOf(window) != className)
            return false;
        const std::string shown = WindowTitleOf(window);
        return !title || (match == TitleMatch::Start ? shown.rfind(title, 0) == 0 : shown == title);
    });
}

// ProcessWindow once it is there; null after the time.
inline HWND WaitWindow(const ProgramProcess& process, const char* className, const char* title,
                       TitleMatch match = TitleMatch::Whole)
{
    HWND found = nullptr;
    PumpUntil([&] { return (found = ProcessWindow(process, className, title, match)) != nullptr; });
    return found;
}

// The mouse moved to a point of a window's client area, through the system's input queue as the
// user's hand moves it (the pointer placed, then a move the window sees with the buttons held).
inline void MouseTo(HWND window, int x, int y)
{
    POINT point = {x, y};
    ClientToScreen(window, &point);
    SetCursorPos(point.x, point.y);
    INPUT move = {};
    move.type = INPUT_MOUSE;
    move.mi.dwFlags = MOUSEEVENTF_MOVE;
    SendInput(1, &move, sizeof move);
}

// The colour of a point of a window's client area as the screen shows it.
inline COLORREF ScreenPixel(HWND window, int x, int y)
{
    POINT point = {x, y};
    ClientToScreen(window, &point);
    HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, point.x, point.y);
    ReleaseDC(nullptr, screen);
    return colour;
}

// A picture as COLORREFs, row by row from the top.
struct ScreenPicture {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;

    COLORREF At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

inline ScreenPicture ReadBitmap(HDC dc, HBITMAP bitmap, int width, int height)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<uint8_t> bgra(size_t(width) * size_t(height) * 4);
    ScreenPicture picture{width, height, {}};
    if (!GetDIBits(dc, bitmap, 0, UINT(height), bgra.data(), &info, DIB_RGB_COLORS))
        return ScreenPicture{};
    picture.pixels.reserve(size_t(width) * size_t(height));
    for (size_t i = 0; i < bgra.size(); i += 4)
        picture.pixels.push_back(RGB(bgra[i + 2], bgra[i + 1], bgra[i]));
    return picture;
}

// A rectangle of a window's client area, from client point (x, y), as the screen shows it.
inline ScreenPicture CaptureScreen(HWND window, int x, int y, int width, int height)
{
    POINT origin = {x, y};
    ClientToScreen(window, &origin);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(dc, bitmap);
    BitBlt(dc, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
    SelectObject(dc, old);
    ScreenPicture picture = ReadBitmap(dc, bitmap, width, height);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return picture;
}

// The window class of the top-level window on the screen at client point (x, y) of a window.
inline std::string TopWindowClassAt(HWND window, int x, int y)
{
    POINT point = {x, y};
    ClientToScreen(window, &point);
    HWND top = GetAncestor(WindowFromPoint(point), GA_ROOT);
    char name[128] = "";
    if (top)
        GetClassNameA(top, name, sizeof name);
    return name;
}
