// The game window's requests: a file chosen, cancelled or failing always sets the done flag with
// the right result, a failure never closes the game; the open dialogs list the files of their
// extensions; a replay is saved under the proposed name and an opened one becomes the stage file;
// the story music carries on between the world map and its menu; a music request served while a
// MIDI device opens waits for that open; a request still waiting when the window closes is
// answered, so its thread ends by itself; a close during the start-up or a request is carried out
// once that is done; a game thread still busy when the window closes is waited for, never cut off;
// one that does not end within the wait makes the close an abnormal end, told to the editor and in
// the exit status, of the process here and of one of its own; an editor that takes no message or
// hangs in the notice holds neither end past the notice's wait; and the editor is told one end, from
// the game's window.
#include "game/app/GameWindow.h"

#include "base/ReportLog.h"
#include "common/Bgm.h"
#include "common/MidiSet.h"
#include "common/ProcessEnd.h"
#include "common/WndClass.h"
#include "game/records/GameGlobals.h"
#include "game/records/ReplayFile.h"
#include "game/stage/MainWindowRequests.h"
#include "game/stage/SceneValues.h"
#include "tests/game/app/GameProgramWindows.h"
#include "tests/support/FileDialogUser.h"
#include "tests/support/MessageBoxHook.h"
#include "tests/support/ProgramProcess.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <commctrl.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// A window of the game's procedure on this thread, as the main window.
struct GameWindowFixture {
    TempDir dir;
    HWND window = nullptr;
    HWND previous = g_hMainWnd;

    GameWindowFixture()
    {
        std::filesystem::create_directories("data\\stg4");
        std::filesystem::create_directories("user_data\\rpl4");
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = GameWindow::GameWndProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "GameWindowTest";
        RegisterClassA(&windowClass);
        window = CreateWindowExA(0, "GameWindowTest", "", WS_POPUP, 0, 0, 64, 48, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        REQUIRE(window);
        SetMainWindow(window);
    }
    ~GameWindowFixture()
    {
        if (IsWindow(window))
            DestroyWindow(window);
        SetMainWindow(previous);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        g_GameWindow.m_hWnd = nullptr;
        SetAbnormalEndNotice(nullptr);
    }
    bool ClosePosted()
    {
        MSG msg;
        return PeekMessageA(&msg, window, WM_CLOSE, WM_CLOSE, PM_REMOVE) != 0;
    }
    // A request as a game thread sends it: done cleared first.
    int32_t Request(unsigned message, WPARAM wParam = 0)
    {
        g_bRequestDone = 0;
        g_bRequestResult = -1;
        SendMessageA(window, message, wParam, 0);
        CHECK(g_bRequestDone == 1);
        return g_bRequestResult;
    }
};

} // namespace

TEST_CASE_FIXTURE(GameWindowFixture, "a stage or replay request cancelled or failing answers 0 and leaves the game open")
{
    WriteFileBytes("data\\stg4\\Broken.stg4_668", Bytes{1, 2});
    WriteFileBytes("user_data\\rpl4\\Broken.rpl4_668", Bytes{1, 2});
    {
        FileDialogUser user(IDOK);
        user.cancel = true;
        CHECK(Request(UM_OPENSTAGE) == 0);
        CHECK(Request(UM_OPENREPLAY) == 0);
        CHECK(user.OtherBoxes() == 0);
    }
    {
        FileDialogUser user(IDOK);
        user.name = "Broken.stg4_668";
        CHECK(Request(UM_OPENSTAGE) == 0);
        REQUIRE(user.OtherBoxes() == 1);
        CHECK(user.answerer.Boxes().back().text.find("Broken.stg4_668") != std::string::npos);
    }
    {
        FileDialogUser user(IDOK);
        user.name = "Broken.rpl4_668";
        CHECK(Request(UM_OPENREPLAY) == 0);
        REQUIRE(user.OtherBoxes() == 1);
        CHECK(user.answerer.Boxes().back().text.find("Broken.rpl4_668") != std::string::npos);
    }
    CHECK_FALSE(ClosePosted());
}

namespace {

// EnumChildWindows' step: the first list view found (a function of the system's calling
// convention, which a lambda does not convert to in the 32-bit build).
BOOL CALLBACK FindListView(HWND child, LPARAM found)
{
    char name[64] = "";
    GetClassNameA(child, name, sizeof name);
    if (std::string(name) != "SysListView32")
        return TRUE;
    *reinterpret_cast<HWND*>(found) = child;
    return FALSE;
}

// The names a file dialog lists in its file view (a list view inside the shell view).
std::set<std::string> ListedFiles(HWND dialog)
{
    std::set<std::string> names;
    HWND view = nullptr;
    EnumChildWindows(dialog, FindListView, reinterpret_cast<LPARAM>(&view));
    const int count = view ? int(SendMessageA(view, LVM_GETITEMCOUNT, 0, 0)) : 0;
    for (int i = 0; i < count; ++i) {
        char name[MAX_PATH] = "";
        LVITEMA item = {};
        item.pszText = name;
        item.cchTextMax = sizeof name;
        SendMessageA(view, LVM_GETITEMTEXTA, WPARAM(i), reinterpret_cast<LPARAM>(&item));
        names.insert(name);
    }
    return names;
}

// A user who looks at what a file dialog lists, once the dialog has run a while, and cancels it.
struct FileListReader {
    static inline HWND s_hDialog = nullptr;
    static inline std::set<std::string> s_listed;

    MessageBoxAnswerer answerer{IDCANCEL};

    static void CALLBACK Read(HWND, UINT, UINT_PTR timer, DWORD)
    {
        KillTimer(nullptr, timer);
        s_listed = ListedFiles(s_hDialog);
        PostMessageA(s_hDialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }
    FileListReader()
    {
        s_listed.clear();
        answerer.SetDialogHandler([](HWND dialog) {
            s_hDialog = dialog;
            SetTimer(nullptr, 0, 500, Read);
            return 0;  // no button: the timer answers
        });
    }
};

} // namespace

TEST_CASE_FIXTURE(GameWindowFixture, "the open dialogs list the stage and replay files by their extensions")
{
    for (const char* file : {"data\\stg4\\w01-1.stg4_668", "data\\stg4\\w01-1_00.rpl4_668", "data\\stg4\\notes.txt",
                             "user_data\\rpl4\\w01-1_00.rpl4_668", "user_data\\rpl4\\w01-1.stg4_668"})
        WriteFileBytes(file, Bytes{1});
    struct Case {
        unsigned request;
        std::set<std::string> listed;
    };
    const Case cases[] = {{UM_OPENSTAGE, {"w01-1.stg4_668", "w01-1_00.rpl4_668"}},
                          {UM_OPENREPLAY, {"w01-1_00.rpl4_668"}}};
    for (const Case& c : cases) {
        CAPTURE(c.request);
        FileListReader user;
        CHECK(Request(c.request) == 0);
        CHECK(FileListReader::s_listed == c.listed);
    }
}

TEST_CASE_FIXTURE(GameWindowFixture, "a replay is saved under the proposed name; cancelled, nothing is written")
{
    g_StageLoadBuffer.m_strPath = "data\\stg4\\Course.stg4_668";
    {
        FileDialogUser user(IDOK);
        user.cancel = true;
        CHECK(Request(UM_SAVEREPLAY, 0) == 0);
        CHECK_FALSE(FileExists("user_data\\rpl4\\Course_00.rpl4_668"));
    }
    for (WPARAM which : {WPARAM(0), WPARAM(1)}) {
        CAPTURE(which);
        FileDialogUser user(IDOK);
        CHECK(Request(UM_SAVEREPLAY, which) == 1);
        CHECK(user.OtherBoxes() == 0);
    }
    CHECK(FileExists("user_data\\rpl4\\Course_00.rpl4_668"));
    CHECK(FileExists("user_data\\rpl4\\Course_01.rpl4_668"));
    {
        // Opened for playback, the replay's own file is the one every restart reads again.
        FileDialogUser user(IDOK);
        user.name = "Course_01.rpl4_668";
        CHECK(Request(UM_OPENREPLAY) == 1);
        const std::string& path = g_StageLoadBuffer.m_strPath;
        CHECK(path.size() > 18);
        CHECK(path.substr(path.size() - 18) == "Course_01.rpl4_668");
    }
    CHECK_FALSE(ClosePosted());
    g_StageLoadBuffer.m_strPath.clear();
}

TEST_CASE_FIXTURE(GameWindowFixture, "an opened replay becomes the stage file, which its restarts read again")
{
    cEdStage& stage = g_StageLoadBuffer;
    stage.m_nWidth = stage.m_nHeight = 1;
    CalcPitch(stage.m_nWidth, stage.m_nPitch, stage.m_nPitchShift);
    g_Stage.CopySettings(stage, 1);
    g_Replay.Clear();
    g_Replay.RecordReplayInput(2, 0);
    REQUIRE(SaveReplayFile(g_Replay, "user_data\\rpl4\\Opened_00.rpl4_668", stage, g_Stage, g_PlayState));
    g_Replay.Clear();
    stage.m_strPath = "data\\stg4\\Course.stg4_668";
    FileDialogUser user(IDOK);
    user.name = "Opened_00.rpl4_668";
    CHECK(Request(UM_OPENREPLAY) == 1);
    CHECK(user.OtherBoxes() == 0);
    CHECK(g_Replay.m_DirStates.size() == 1);
    CHECK(stage.m_strPath.find("Opened_00.rpl4_668") != std::string::npos);
    stage.m_strPath.clear();
    g_Replay.Clear();
}

namespace {

HWND g_hNameDialog = nullptr;
const char* g_szTyped = "";

// Types the name and presses OK, or closes the dialog for an empty name.
void CALLBACK TypeName(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(nullptr, timer);
    if (!*g_szTyped) {
        PostMessageA(g_hNameDialog, WM_CLOSE, 0, 0);
        return;
    }
    SetDlgItemTextA(g_hNameDialog, 1003, g_szTyped);
    PostMessageA(g_hNameDialog, WM_COMMAND, MAKEWPARAM(1000, BN_CLICKED), 0);
}

} // namespace

TEST_CASE_FIXTURE(GameWindowFixture, "the name request runs the name dialog on the ranking name and sets its flag")
{
    g_PlayState.m_strRankingName = "aaa";
    for (const char* typed : {"ABC", ""}) {
        CAPTURE(typed);
        MessageBoxAnswerer user;
        // Answered from a timer of the dialog's own loop, once the dialog has filled its controls.
        user.SetDialogHandler([typed](HWND dialog) {
            g_hNameDialog = dialog;
            g_szTyped = typed;
            SetTimer(nullptr, 0, 10, TypeName);
            return 0;
        });
        g_bNameEntryDone = 0;
        SendMessageA(window, UM_NAMEENTRY, 0, 0);
        CHECK(g_bNameEntryDone == 1);
        CHECK(user.Boxes().size() == 1);
        CHECK(g_PlayState.m_strRankingName == "ABC");  // closing leaves the name as it was
    }

    // From the option scene the dialog edits the options' default name, not the run's.
    g_nGameMode = kGameOptions;
    g_Option.m_strRankingName = "aaa";
    MessageBoxAnswerer user;
    user.SetDialogHandler([](HWND dialog) {
        g_hNameDialog = dialog;
        g_szTyped = "XYZ";
        SetTimer(nullptr, 0, 10, TypeName);
        return 0;
    });
    SendMessageA(window, UM_NAMEENTRY, 0, 0);
    CHECK(g_Option.m_strRankingName == "XYZ");
    CHECK(g_PlayState.m_strRankingName == "ABC");
    g_nGameMode = kGameNewStory;
    g_Option.SetDefaults();
}

TEST_CASE_FIXTURE(GameWindowFixture, "a sound slot beyond the table is reported and closes the game; Escape closes it")
{
    ReportLogInit("report.txt");
    g_Sounds.assign(2, DSSOUNDDATA());
    SendMessageA(window, UM_PLAYSOUND, 1, 0);
    CHECK_FALSE(ClosePosted());
    SendMessageA(window, UM_PLAYSOUND, 5, 0);
    CHECK(ReadTextFile("report.txt").find("err V[5] ( 2 , ") != std::string::npos);
    CHECK(ClosePosted());
    g_Sounds.clear();
    ReportLogInit(nullptr);

    SendMessageA(window, WM_KEYDOWN, 'Z', 0);
    CHECK_FALSE(ClosePosted());
    SendMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0);
    CHECK(ClosePosted());
}

TEST_CASE("the story music carries on between the world map and its menu only")
{
    struct Case {
        int slot, request, previous;
        bool restarts;
    };
    const Case cases[] = {
        {1, kSceneWorldMenu, kSceneWorldMap, false}, {1, kSceneWorldMap, kSceneWorldMenu, false},
        {1, kSceneWorldMap, kSceneTitle, true},      {1, kSceneWorldMap, kSceneStage, true},
        {1, kSceneWorldMenu, kSceneWorldMenu, true}, {0, kSceneWorldMenu, kSceneWorldMap, true},
        {2, kSceneStageSelect, kSceneTitle, true},   {4, kSceneWorldMap, kSceneWorldMenu, true},
    };
    for (const Case& c : cases) {
        CAPTURE(c.slot);
        CAPTURE(c.request);
        CAPTURE(c.previous);
        CHECK(MusicRestarts(c.slot, c.request, c.previous) == c.restarts);
    }
}

namespace {

// A MIDI player whose device open serves a message sent to the window meanwhile, as a game
// thread's next music request can be served while the last one's device opens. It counts the
// players alive and names the one that plays.
struct ReenteringMidi : cMidiData {
    static inline int s_nAlive = 0;
    static inline std::string s_strPlaying;
    static inline std::function<void()> s_fnDuringOpen;

    explicit ReenteringMidi(const char* path)
    {
        ++s_nAlive;
        m_strPath = path;
        m_lpImage = new uint8_t[1]();
        if (s_fnDuringOpen)
            std::exchange(s_fnDuringOpen, nullptr)();
    }
    ~ReenteringMidi() override { --s_nAlive; }
    void Play(int) override { s_strPlaying = m_strPath; }
};

// The music front end of the game over the players above, with two music entries: title and map.
struct MusicFixture : GameWindowFixture {
    cBgm::OggPath ogg[5] = {};
    cBgm::MidiPath midi[5] = {};

    MusicFixture()
    {
        REQUIRE(CopyFileA(WindowsPath(KIT_VOX_DLL).c_str(), "Vox.dll", FALSE));
        cMidiSet::SetPlayerFactory([](const char* path) -> cMidiData* { return new ReenteringMidi(path); });
        g_System.m_vBgmIndex.assign(5, 0);
        g_System.m_vBgmIndex.At(1) = 1;
        g_System.m_bbBgmLoop.assign(5, 1);
        g_Database.m_vBgms.resize(2);
        g_Database.m_vBgms.At(0).m_strPath = "bgm\\Title.mid";
        g_Database.m_vBgms.At(1).m_strPath = "bgm\\Map.mid";
        REQUIRE(g_Bgm.Init(1, ogg, midi, 5));
    }
    ~MusicFixture()
    {
        g_Bgm.Release();
        cMidiSet::SetPlayerFactory(nullptr);
        g_Database.m_vBgms.clear();
        g_System.m_vBgmIndex.clear();
        g_System.m_bbBgmLoop.clear();
        ReenteringMidi::s_fnDuringOpen = nullptr;
    }
};

} // namespace

TEST_CASE_FIXTURE(MusicFixture, "a music request served while a MIDI device opens plays after that open, and no player is lost")
{
    ReenteringMidi::s_nAlive = 0;
    ReenteringMidi::s_strPlaying.clear();
    // The title music's open serves the map's request; entered again there, the front end made
    // the map's player, then stored the title's over it: two players alive, the title playing.
    ReenteringMidi::s_fnDuringOpen = [this] { SendMessageA(window, UM_PLAYBGM, 1, 0); };
    SendMessageA(window, UM_PLAYBGM, 0, 0);
    CHECK(ReenteringMidi::s_nAlive == 1);
    CHECK(ReenteringMidi::s_strPlaying == "bgm\\Map.mid");
    CHECK(g_Bgm.CurrentSlot() == 1);

    // Requests that do not overlap play in turn, each replacing the last player.
    SendMessageA(window, UM_PLAYBGM, 0, 0);
    CHECK(ReenteringMidi::s_nAlive == 1);
    CHECK(ReenteringMidi::s_strPlaying == "bgm\\Title.mid");
}

namespace {

std::atomic<int> g_nAnswered{0};
std::atomic<int> g_bThreadEnded{0};

// A game thread that asks for a stage file and then runs until told to quit.
unsigned __stdcall AskingThread(void* window)
{
    g_bRequestDone = 0;
    SendMessageA(static_cast<HWND>(window), UM_OPENSTAGE, 0, 0);
    g_nAnswered = g_bRequestDone.load();
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    }
    g_bThreadEnded = 1;
    return 0;
}

} // namespace

TEST_CASE_FIXTURE(GameWindowFixture, "a request still waiting when the window closes is answered and its thread ends")
{
    g_nAnswered = 0;
    g_bThreadEnded = 0;
    MessageBoxAnswerer boxes(IDCANCEL);
    REQUIRE(thGame.Start(AskingThread, window));
    SendMessageA(window, WM_CLOSE, 0, 0);
    CHECK_FALSE(IsWindow(window));
    CHECK_FALSE(thGame.HasThread());
    CHECK(g_nAnswered == 1);
    CHECK(g_bThreadEnded == 1);
    CHECK(boxes.Boxes().empty());  // no file dialog while closing
}

TEST_CASE_FIXTURE(GameWindowFixture, "a close during the start-up or a request is kept and carried out once it is done")
{
    {
        const GameWindow::CloseHold startUp(g_GameWindow);
        SendMessageA(window, WM_CLOSE, 0, 0);
        CHECK(IsWindow(window));
        CHECK_FALSE(ClosePosted());
    }
    CHECK(ClosePosted());
    CHECK_FALSE(ClosePosted());

    // The close comes while the open dialog of a stage request is up.
    bool openMeanwhile = false;
    {
        MessageBoxAnswerer user;
        user.SetDialogHandler([&](HWND) {
            SendMessageA(window, WM_CLOSE, 0, 0);
            openMeanwhile = IsWindow(window) != FALSE;
            return IDCANCEL;
        });
        CHECK(Request(UM_OPENSTAGE) == 0);
    }
    CHECK(openMeanwhile);
    CHECK(ClosePosted());
}

namespace {

// Far longer than a frame on a quiet machine, as the title's first frame or a stage's read takes on a
// loaded one.
constexpr DWORD kBusyMs = 1500;
constexpr DWORD kFrameLoopCode = 7, kReadCode = 9;

// A frame loop whose frame is still running when WM_QUIT comes: it ends after that frame.
unsigned __stdcall BusyFrameLoop(void*)
{
    MSG msg;
    while (!PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
        Sleep(1);
    Sleep(kBusyMs);
    return kFrameLoopCode;
}

// A loader in the middle of its read: it has no message queue and ends with the read.
unsigned __stdcall BusyRead(void*)
{
    Sleep(kBusyMs);
    return kReadCode;
}

// A handle of the test's own that reads the thread's exit code after the game released its own.
HANDLE QueryHandle(const cThread& thread)
{
    return OpenThread(SYNCHRONIZE | THREAD_QUERY_LIMITED_INFORMATION, FALSE, thread.GetThreadID());
}

DWORD ThreadExitCode(HANDLE thread)
{
    DWORD code = STILL_ACTIVE;
    GetExitCodeThread(thread, &code);
    return code;
}

} // namespace

TEST_CASE_FIXTURE(GameWindowFixture, "game threads still busy when the window closes are waited for, never cut off")
{
    REQUIRE(thLoader.Start(BusyRead, nullptr));
    REQUIRE(thGame.Start(BusyFrameLoop, nullptr));
    const HANDLE read = QueryHandle(thLoader);
    const HANDLE frames = QueryHandle(thGame);
    REQUIRE(read);
    REQUIRE(frames);
    SendMessageA(window, WM_CLOSE, 0, 0);
    CHECK_FALSE(IsWindow(window));
    CHECK_FALSE(thLoader.HasThread());
    CHECK_FALSE(thGame.HasThread());
    CHECK(ThreadExitCode(read) == kReadCode);
    CHECK(ThreadExitCode(frames) == kFrameLoopCode);
    CloseHandle(read);
    CloseHandle(frames);
}

namespace {

// A frame loop that takes no notice of WM_QUIT until the test lets it go.
std::atomic<bool> g_bLetGo{false};
unsigned __stdcall DeafFrameLoop(void*)
{
    while (!g_bLetGo)
        Sleep(1);
    return kFrameLoopCode;
}

// A stop clock on which each reading is a second later: the close gives up after a few polls.
std::uint64_t SecondPerReading()
{
    static std::atomic<std::uint64_t> now{0};
    return now += 1000;
}

std::vector<unsigned> g_vProcessEnds;

// A game started by the editor whose frame loop will not end; the process end is recorded instead
// of carried out. The thread is let go and everything put back after.
struct StuckThread {
    StuckThread()
    {
        ReportLogInit("report.txt");
        SetThreadStopClock(SecondPerReading);
        g_vProcessEnds.clear();
        SetProcessEnd([](unsigned code) { g_vProcessEnds.push_back(code); });
        g_bStartedByEditor = 1;
        g_bLetGo = false;
        REQUIRE(thGame.Start(DeafFrameLoop, nullptr));
    }
    ~StuckThread()
    {
        g_bLetGo = true;
        thGame.Wait();
        g_bStartedByEditor = 0;
        SetProcessEnd(nullptr);
        SetThreadStopClock(nullptr);
        ReportLogInit(nullptr);
    }
};

struct StuckCloseFixture : GameWindowFixture {
    game_program::EditorDouble editor;
    StuckThread stuck;
};

} // namespace

TEST_CASE_FIXTURE(StuckCloseFixture, "a game thread that does not end within the wait makes the close an abnormal end")
{
    SendMessageA(window, WM_CLOSE, 0, 0);
    CHECK(g_vProcessEnds == std::vector<unsigned>{kExitThreadNotEnded});
    CHECK(game_program::EditorDouble::Notices() == std::vector<std::pair<int, int>>{{EDITOR_NOTICE_ENDED, GAME_END_ABNORMAL}});
    CHECK(ReadTextFile("report.txt").find("thGame did not end within 10000 ms") != std::string::npos);
    // Nothing is released under the thread, and the thread is not cut off.
    CHECK(IsWindow(window));
    CHECK(thGame.IsRunning());
}

namespace {

// How the editor's frame window meets the game's notice.
enum class EditorAnswer {
    kNoMessages,  // its thread takes no message at all
    kStuckInNotice,  // it takes the notice and does not return from it
    kLate,  // its thread is busy a while, then takes the notice
};

// Far longer than the game waits for a notice: the editor lets itself go after this, so that a game
// waiting on fails its case instead of hanging the test.
constexpr DWORD kEditorHeldMs = 20000;
constexpr DWORD kEditorBusyMs = 500;
// The game waits for a held editor this long, the time after which the system itself counts a
// window as hung; the measured wait may lie below it by the clock's step and above it by a loaded
// machine's delays (still well short of twice the wait).
constexpr ULONGLONG kNoticeWaitMs = 5000;
constexpr ULONGLONG kWaitEarlyMs = 250;
constexpr ULONGLONG kWaitLateMs = 3000;

// The editor's frame window on a thread of its own, which meets the notice as told and is let go by
// the test once the game has gone on.
class EditorOnThread {
public:
    explicit EditorOnThread(EditorAnswer answer) : m_Answer(answer)
    {
        // The class is this window's for the test: a window class of the process is found by name.
        UnregisterClassA(kEditorNoticeClass, GetModuleHandleA(nullptr));
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = Proc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = kEditorNoticeClass;
        REQUIRE(RegisterClassA(&windowClass));
        m_hThread = CreateThread(nullptr, 0, Run, this, 0, &m_nThreadId);
        REQUIRE(m_hThread);
        REQUIRE(WaitForSingleObject(m_hReady, INFINITE) == WAIT_OBJECT_0);
        REQUIRE(FindWindowA(kEditorNoticeClass, kEditorNoticeTitle));
    }
    ~EditorOnThread()
    {
        LetGo();
        CloseHandle(m_hThread);
        CloseHandle(m_hReady);
        CloseHandle(m_hLetGo);
        UnregisterClassA(kEditorNoticeClass, GetModuleHandleA(nullptr));
    }
    EditorOnThread(const EditorOnThread&) = delete;
    EditorOnThread& operator=(const EditorOnThread&) = delete;

    // The notices taken, read once the editor has been let go.
    std::vector<std::pair<int, int>> Notices()
    {
        LetGo();
        return m_Notices;
    }

private:
    // Lets the editor go, also one still waiting for a notice, and waits for its thread's end.
    void LetGo()
    {
        SetEvent(m_hLetGo);
        PostThreadMessageA(m_nThreadId, WM_QUIT, 0, 0);
        WaitForSingleObject(m_hThread, INFINITE);
    }
    void WaitLetGo() { WaitForSingleObject(m_hLetGo, kEditorHeldMs); }
    static DWORD WINAPI Run(void* self)
    {
        auto* editor = static_cast<EditorOnThread*>(self);
        HWND window = CreateWindowExA(0, kEditorNoticeClass, kEditorNoticeTitle, 0, 0, 0, 10, 10, nullptr, nullptr,
                                      GetModuleHandleA(nullptr), nullptr);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(editor));
        SetEvent(editor->m_hReady);
        if (editor->m_Answer == EditorAnswer::kNoMessages) {
            editor->WaitLetGo();  // waits without taking the notice
        } else {
            if (editor->m_Answer == EditorAnswer::kLate)
                Sleep(kEditorBusyMs);
            MSG msg;
            while (GetMessageA(&msg, nullptr, 0, 0) > 0)
                DispatchMessageA(&msg);
        }
        DestroyWindow(window);
        return 0;
    }
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        if (msg != WM_COPYDATA)
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        auto* editor = reinterpret_cast<EditorOnThread*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        int value = -1;
        if (data->cbData == sizeof value)
            value = *static_cast<const int*>(data->lpData);
        editor->m_Notices.push_back({int(data->dwData), value});
        if (editor->m_Answer == EditorAnswer::kStuckInNotice)
            editor->WaitLetGo();
        PostQuitMessage(0);
        return 1;
    }

    EditorAnswer m_Answer;
    HANDLE m_hThread = nullptr;
    DWORD m_nThreadId = 0;
    HANDLE m_hReady = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE m_hLetGo = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::vector<std::pair<int, int>> m_Notices;  // the editor thread's until it has been let go
};

} // namespace

TEST_CASE("an editor that does not answer holds neither the normal nor the abnormal end of the game")
{
    using Notices = std::vector<std::pair<int, int>>;
    struct Case {
        std::string name;
        bool abnormal;  // the close of a game whose frame loop does not end, else the window's end
        EditorAnswer answer;
        Notices taken;
    };
    const Case cases[] = {
        {"abnormal end, an editor taking no message", true, EditorAnswer::kNoMessages, {}},
        {"abnormal end, an editor stuck in the notice", true, EditorAnswer::kStuckInNotice,
         {{EDITOR_NOTICE_ENDED, GAME_END_ABNORMAL}}},
        {"abnormal end, an editor answering late", true, EditorAnswer::kLate, {{EDITOR_NOTICE_ENDED, GAME_END_ABNORMAL}}},
        {"normal end, an editor taking no message", false, EditorAnswer::kNoMessages, {}},
        {"normal end, an editor answering late", false, EditorAnswer::kLate, {{EDITOR_NOTICE_ENDED, GAME_END_NORMAL}}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        GameWindowFixture game;
        EditorOnThread editor(c.answer);
        const ULONGLONG start = GetTickCount64();
        if (c.abnormal) {
            StuckThread stuck;
            SendMessageA(game.window, WM_CLOSE, 0, 0);
            CHECK(g_vProcessEnds == std::vector<unsigned>{kExitThreadNotEnded});
        } else {
            g_bStartedByEditor = 1;
            DestroyWindow(game.window);
            g_bStartedByEditor = 0;
        }
        // The game went on before the editor was let go: a held editor after the whole wait of
        // the notice and no longer, one answering late as soon as it answered.
        const ULONGLONG waited = GetTickCount64() - start;
        CAPTURE(waited);
        if (c.answer == EditorAnswer::kLate) {
            CHECK(waited < kNoticeWaitMs);
        } else {
            CHECK(waited >= kNoticeWaitMs - kWaitEarlyMs);
            CHECK(waited <= kNoticeWaitMs + kWaitLateMs);
        }
        CHECK(editor.Notices() == c.taken);
    }
}

TEST_CASE_FIXTURE(GameWindowFixture, "an end without the release from any part of the game tells the editor")
{
    // As a music thread that did not stop ends the game, once its window exists.
    game_program::EditorDouble editor;
    g_vProcessEnds.clear();
    SetProcessEnd([](unsigned code) { g_vProcessEnds.push_back(code); });
    for (int32_t startedByEditor : {0, 1}) {
        CAPTURE(startedByEditor);
        game_program::EditorDouble::Notices().clear();
        game_program::EditorDouble::Senders().clear();
        g_bStartedByEditor = startedByEditor;
        EndProcessWithoutRelease();
        const std::vector<std::pair<int, int>> told = {{EDITOR_NOTICE_ENDED, GAME_END_ABNORMAL}};
        CHECK(game_program::EditorDouble::Notices() == (startedByEditor ? told : std::vector<std::pair<int, int>>{}));
        CHECK(game_program::EditorDouble::Senders() ==
              (startedByEditor ? std::vector<HWND>{window} : std::vector<HWND>{}));
    }
    CHECK(g_vProcessEnds == std::vector<unsigned>{kExitThreadNotEnded, kExitThreadNotEnded});
    g_bStartedByEditor = 0;
    SetProcessEnd(nullptr);
}

TEST_CASE_FIXTURE(GameWindowFixture, "the game tells the editor one end, from its window, whatever ends after it")
{
    // The window's end, then a music thread that does not stop in the release that follows.
    game_program::EditorDouble editor;
    g_vProcessEnds.clear();
    SetProcessEnd([](unsigned code) { g_vProcessEnds.push_back(code); });
    g_bStartedByEditor = 1;
    DestroyWindow(window);
    EndProcessWithoutRelease();
    CHECK(game_program::EditorDouble::Notices() ==
          std::vector<std::pair<int, int>>{{EDITOR_NOTICE_ENDED, GAME_END_NORMAL}});
    CHECK(game_program::EditorDouble::Senders() == std::vector<HWND>{window});
    CHECK(g_vProcessEnds == std::vector<unsigned>{kExitThreadNotEnded});
    g_bStartedByEditor = 0;
    SetProcessEnd(nullptr);
}

namespace {

constexpr const char* kOwnProcessVariable = "KIT_GAME_THREAD_STUCK";

bool InOwnProcess()
{
    return std::getenv(kOwnProcessVariable) != nullptr;
}

} // namespace

// Run only by the case below, in a process of its own: the close ends that process.
TEST_CASE_FIXTURE(GameWindowFixture, "own process: the close of a game whose frame loop does not end" *
                                         doctest::skip(!InOwnProcess()))
{
    g_bStartedByEditor = 1;
    g_bLetGo = false;
    REQUIRE(thGame.Start(DeafFrameLoop, nullptr));
    SendMessageA(window, WM_CLOSE, 0, 0);
    FAIL("the close came back: the process should have ended");
}

TEST_CASE("a game whose thread does not end exits with an abnormal status and tells the editor so")
{
    TempDir dir;
    game_program::EditorDouble editor;
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    SetEnvironmentVariableA(kOwnProcessVariable, "1");
    const ProgramProcess game(exe, "--source-file=*/GameWindowTest.cpp --test-case=\"own process:*\" --no-version "
                                   "--out=own_process.txt",
                              std::nullopt);
    SetEnvironmentVariableA(kOwnProcessVariable, nullptr);
    REQUIRE(game.Started());
    // The whole wait of the close, and a start and an end on a loaded machine.
    const long code = game.WaitExit(DWORD(kThreadStopWaitMs) + kProgramTimeoutMs);
    const std::string output = FileExists("own_process.txt") ? ReadTextFile("own_process.txt") : "no output";
    INFO(output);
    CHECK(code == long(kExitThreadNotEnded));
    CHECK(game_program::EditorDouble::Notices() ==
          std::vector<std::pair<int, int>>{{EDITOR_NOTICE_ENDED, GAME_END_ABNORMAL}});
}
