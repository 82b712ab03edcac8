// A stand-in for the game program in the test-play tests: writes the arguments it was given to
// StubGameArgs.txt in its working folder, one a line after their count, then (unless
// StubGameSilent.txt exists) sends the editor the start and end notices from a window of its own,
// as the game does, and exits.
// StubGameEnd.txt, "<sender> <result> <exit status>", changes the end: the end notice carries the
// result and comes from its own window ("own"), from the editor's frame, a window not the game's
// ("editor"), or not at all ("none"); once it has returned, the stand-in writes its process id to
// StubGameNoticed.txt and waits for StubGameGo.txt before it exits with the status.
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <cstring>

namespace {

// Long enough for any test to let it go: a stand-in left behind by a failed test ends by itself.
constexpr int kGoPolls = 6000;
constexpr DWORD kGoPollMs = 10;

struct Ending {
    char sender[16] = "own";
    int result = 1;
    int exitCode = 0;
    bool held = false;  // told by StubGameEnd.txt: the test lets it go
};

void SendNotice(HWND editor, HWND sender, ULONG_PTR kind, int value)
{
    COPYDATASTRUCT data = {kind, sizeof value, &value};
    SendMessageA(editor, WM_COPYDATA, reinterpret_cast<WPARAM>(sender), reinterpret_cast<LPARAM>(&data));
}

void WriteArguments()
{
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    FILE* out = std::fopen("StubGameArgs.tmp", "wb");
    if (!out)
        return;
    std::fprintf(out, "%d\n", count - 1);
    for (int i = 1; i < count; ++i) {
        char text[1024] = "";
        WideCharToMultiByte(CP_ACP, 0, arguments[i], -1, text, sizeof text, nullptr, nullptr);
        std::fprintf(out, "%s\n", text);
    }
    std::fclose(out);
    LocalFree(arguments);
    // Whole or not at all for the test that waits for it.
    MoveFileExA("StubGameArgs.tmp", "StubGameArgs.txt", MOVEFILE_REPLACE_EXISTING);
}

Ending ReadEnding()
{
    Ending ending;
    FILE* in = std::fopen("StubGameEnd.txt", "rb");
    if (!in)
        return ending;
    ending.held = std::fscanf(in, "%15s %d %d", ending.sender, &ending.result, &ending.exitCode) == 3;
    std::fclose(in);
    return ending;
}

void TellNoticedAndWait()
{
    FILE* out = std::fopen("StubGameNoticed.tmp", "wb");
    if (out) {
        std::fprintf(out, "%lu\n", GetCurrentProcessId());
        std::fclose(out);
        MoveFileExA("StubGameNoticed.tmp", "StubGameNoticed.txt", MOVEFILE_REPLACE_EXISTING);
    }
    for (int i = 0; i < kGoPolls && GetFileAttributesA("StubGameGo.txt") == INVALID_FILE_ATTRIBUTES; ++i)
        Sleep(kGoPollMs);
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    WriteArguments();
    if (GetFileAttributesA("StubGameSilent.txt") != INVALID_FILE_ATTRIBUTES)
        return 0;
    HWND editor = FindWindowA("Tarvell4_Editor", nullptr);
    if (!editor)
        return 1;
    HWND own = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    SendNotice(editor, own, 1, 1);
    const Ending ending = ReadEnding();
    if (std::strcmp(ending.sender, "none") != 0)
        SendNotice(editor, std::strcmp(ending.sender, "own") == 0 ? own : editor, 0, ending.result);
    if (ending.held)
        TellNoticedAndWait();
    DestroyWindow(own);
    return ending.exitCode;
}
