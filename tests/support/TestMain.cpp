// Entry point of every test executable.
#define DOCTEST_CONFIG_IMPLEMENT
#include <doctest/doctest.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Set by CTest for the test program it starts (kit_doctest in cmake/Kit.cmake): that program, and
// only that one, prints the end line CTest requires for a pass.
constexpr const char* kEndLineVariable = "KIT_END_LINE";

// Reads and removes the variable, so that a program this one starts (itself in a process of its
// own, a run inside a virtual desktop) prints no end line into this program's output.
bool TakeEndLineRequest()
{
    const bool requested = std::getenv(kEndLineVariable) != nullptr;
#ifdef _WIN32
    SetEnvironmentVariableA(kEndLineVariable, nullptr);
    _putenv((std::string(kEndLineVariable) + "=").c_str());
#else
    unsetenv(kEndLineVariable);
#endif
    return requested;
}

// Counts the test cases doctest's run starts. A run whose filters match no case (a file renamed,
// a mistyped --test-case) would otherwise report success having checked nothing. A query
// (--list-test-cases, --count, --help) starts no run and is not judged.
class CaseCounter : public doctest::IReporter {
public:
    static bool RanNoCase() { return s_bRunStarted && s_nCasesStarted == 0; }

    explicit CaseCounter(const doctest::ContextOptions&) {}

    void test_run_start() override { s_bRunStarted = true; }
    void test_case_start(const doctest::TestCaseData&) override { ++s_nCasesStarted; }
    void report_query(const doctest::QueryData&) override {}
    void test_run_end(const doctest::TestRunStats&) override {}
    void test_case_reenter(const doctest::TestCaseData&) override {}
    void test_case_end(const doctest::CurrentTestCaseStats&) override {}
    void test_case_exception(const doctest::TestCaseException&) override {}
    void subcase_start(const doctest::SubcaseSignature&) override {}
    void subcase_end() override {}
    void log_assert(const doctest::AssertData&) override {}
    void log_message(const doctest::MessageData&) override {}
    void test_case_skipped(const doctest::TestCaseData&) override {}

private:
    static inline bool s_bRunStarted = false;
    static inline int s_nCasesStarted = 0;
};

REGISTER_LISTENER("kit-case-counter", 0, CaseCounter);

// The program's result: doctest's, or a failure when its run started no case at all.
int RunCases(doctest::Context& context)
{
    const int result = context.run();
    if (result != 0 || !CaseCounter::RanNoCase())
        return result;
    std::printf("\nno test case ran: the filters match none of this program's cases\n");
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    // Unbuffered, so a program that ends early (a crash, a kill, an exit inside the code under
    // test) still shows everything it printed up to there.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const bool endLine = TakeEndLineRequest();
    doctest::Context context(argc, argv);
    const int result = RunCases(context);
    std::cout.flush();
    // The last line of the output, printed only once doctest's run is over: a program that ends
    // before it (an exit or a process end inside the code under test, with whatever status) fails.
    if (endLine)
        std::printf("\nkit-test-end: %s\n", result == 0 ? "passed" : "failed");
    std::fflush(nullptr);
#ifdef _WIN32
    // Returning from main would run the host side's exit handlers under Wine (the OpenGL driver
    // joins its threads there) after the Wine server already counts the process as ended; the
    // server kills a process that is still there half a second later, as a loaded machine makes
    // it, and the run then ends by SIGKILL (status 137) after a passing summary. Ending the
    // process itself leaves the host side at once, with the tests' result as its exit code.
    TerminateProcess(GetCurrentProcess(), UINT(result));
#endif
    return result;
}
