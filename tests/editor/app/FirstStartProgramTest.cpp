// editor.exe's first start on a project without data\: its question answered with a real key,
// then the editor running on, or ended. Also on an X display other than its Wine desktop's, where
// the editor lands when it is started with a display of its own while another program holds the
// prefix's desktop: there the editor once ended itself after the question with an X error.
#include "tests/editor/app/EditorProgram.h"
#include "tests/support/OwnDisplay.h"

#include <doctest/doctest.h>

#include <filesystem>
#include <memory>
#include <optional>

using namespace editor_program;

namespace {

const char* const kDataQuestionCaption = "デフォルトデータ作成の確認";

// The question's box once it is the window in front; null after the time.
HWND QuestionInFront(const ProgramProcess& editor)
{
    HWND box = nullptr;
    PumpUntil([&] {
        box = ProcessWindow(editor, "#32770", kDataQuestionCaption);
        return box && IsWindowVisible(box) && GetForegroundWindow() == box;
    });
    return box && GetForegroundWindow() == box ? box : nullptr;
}

// The title of a top-level window of the editor's other than the question's box, shown now; empty
// while there is none.
std::string OtherShownWindow(const ProgramProcess& editor)
{
    HWND other = FindTopWindow([&](HWND window) {
        return ProcessOf(window) == editor.Id() && IsWindowVisible(window) && WindowTitleOf(window) != kDataQuestionCaption;
    });
    return other ? WindowClassOf(other) + " " + WindowTitleOf(other) : "";
}

} // namespace

TEST_CASE("the first start's question answered with a key: yes runs the editor on new data, no ends it")
{
    struct Case {
        const char* name;
        bool ownDisplay;
        WORD key;
        bool yes;
    };
    const Case cases[] = {
        {"yes, on the desktop's display", false, VK_RETURN, true},
        {"yes, on a display of its own", true, VK_RETURN, true},
        {"no, on the desktop's display", false, 'N', false},
    };
    for (const Case& c : cases) {
        INFO(std::string(c.name));
        TempDir dir;
        CopyShippedProject(false);
        fixture::CopyVox();
        REQUIRE_FALSE(std::filesystem::exists("data"));
        std::unique_ptr<OwnDisplay> display;
        std::optional<ProgramProcess> started;
        if (c.ownDisplay) {
            display = std::make_unique<OwnDisplay>(dir.Path());
            REQUIRE_MESSAGE(!display->Name().empty(), display->Failure());
            started.emplace(StartOnDisplay(*display, KIT_EDITOR_EXE));
        } else {
            started.emplace(WindowsPath(KIT_EDITOR_EXE), "", std::nullopt);
        }
        const ProgramProcess& editor = *started;
        REQUIRE(editor.Started());
        HWND box = QuestionInFront(editor);
        REQUIRE(box);
        TypeKeys({c.key});
        if (!c.yes) {
            // Any other window (an error's box, the frame) would keep the editor from ending.
            std::string other;
            PumpUntil([&] {
                other = OtherShownWindow(editor);
                return !other.empty() || editor.ExitCode() != -1;
            });
            CHECK_MESSAGE(other.empty(), "a window came up: " << other);
            CHECK(editor.WaitExit() == 0);
            CHECK_FALSE(std::filesystem::exists("data"));
            continue;
        }
        HWND stageWindow = WaitWindow(editor, "#32770", "Tarvell4", TitleMatch::Start);
        CHECK_MESSAGE(stageWindow, "the editor " << (editor.ExitCode() == -1 ? "runs" : "has ended"));
        CHECK(std::filesystem::exists("data\\System.dat"));
        if (!stageWindow)
            continue;
        CHECK(EditorAnswered(stageWindow));
        // The X error came a moment after the stage edit window was up: the editor must still run
        // and answer well after that.
        constexpr DWORD kMomentMs = 3000;
        CHECK_FALSE_MESSAGE(PumpUntil([&] { return editor.ExitCode() != -1; }, kMomentMs), "the editor has ended");
        CHECK(EditorAnswered(stageWindow));
    }
}
