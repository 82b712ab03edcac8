// The kit-retry line of the tests, named after the test case and the subcases the runner is in.
#include "tests/support/RetryNote.h"

#include <doctest/doctest.h>

#include <cstdio>
#include <vector>

namespace {

// The test case's name, then the name of each subcase entered, as the runner goes.
std::vector<std::string> g_retryPlace;

// Follows the runner into test cases and subcases; it reports nothing itself.
class RetryPlaceListener : public doctest::IReporter {
public:
    explicit RetryPlaceListener(const doctest::ContextOptions&) {}

    void report_query(const doctest::QueryData&) override {}
    void test_run_start() override {}
    void test_run_end(const doctest::TestRunStats&) override {}
    void test_case_start(const doctest::TestCaseData& data) override { g_retryPlace.assign(1, data.m_name); }
    // Each pass through a test case's subcases starts from the case itself.
    void test_case_reenter(const doctest::TestCaseData& data) override { g_retryPlace.assign(1, data.m_name); }
    void test_case_end(const doctest::CurrentTestCaseStats&) override { g_retryPlace.clear(); }
    void test_case_exception(const doctest::TestCaseException&) override {}
    void subcase_start(const doctest::SubcaseSignature& subcase) override
    {
        g_retryPlace.emplace_back(subcase.m_name.c_str());
    }
    void subcase_end() override
    {
        if (g_retryPlace.size() > 1)
            g_retryPlace.pop_back();
    }
    void log_assert(const doctest::AssertData&) override {}
    void log_message(const doctest::MessageData&) override {}
    void test_case_skipped(const doctest::TestCaseData&) override {}
};

REGISTER_LISTENER("retry-place", 1, RetryPlaceListener);

} // namespace

std::string RetryPlace()
{
    std::string place;
    for (const std::string& part : g_retryPlace)
        place += (place.empty() ? "" : " / ") + part;
    return place;
}

void NoteRetry(const std::string& again, const std::string& why)
{
    const std::string line = "kit-retry: " + RetryPlace() + ": " + again + ": " + why + "\n";
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
}
