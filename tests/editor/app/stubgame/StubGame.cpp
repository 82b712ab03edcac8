// A stand-in for the game program in the test-play tests: writes the arguments it was given to
// StubGameArgs.txt in its working folder, one a line after their count, then (unless
// StubGameSilent.txt exists) sends the editor the start and end notices, and exits.
#include <windows.h>

#include <shellapi.h>

#include <cstdio>

namespace {

void SendNotice(HWND editor, ULONG_PTR kind, int value)
{
    COPYDATASTRUCT data = {kind, sizeof value, &value};
    SendMessageA(editor, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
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

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    WriteArguments();
    if (GetFileAttributesA("StubGameSilent.txt") != INVALID_FILE_ATTRIBUTES)
        return 0;
    HWND editor = FindWindowA("Tarvell4_Editor", nullptr);
    if (!editor)
        return 1;
    SendNotice(editor, 1, 1);
    SendNotice(editor, 0, 1);
    return 0;
}
