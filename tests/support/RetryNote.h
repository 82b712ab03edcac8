// The line a test prints each time it does again something that the program under test should
// have taken the first time (a key typed again, a click made again, a window asked in front
// again): the run's summary lists these lines, so that a program that sometimes drops a key or a
// click shows even when the test passes on the next try.
#pragma once

#include <string>

// Prints "kit-retry: <test case>[ / <subcase>...]: <what was done again>: <why>" on a line of
// its own on the standard output, at once.
void NoteRetry(const std::string& again, const std::string& why);

// The test case and the subcases the runner is in, joined by " / "; empty outside a test case.
std::string RetryPlace();
