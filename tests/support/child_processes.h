#pragma once
// Copies of this test program run as children that write the log at the same moment: each
// finds its number and the start event's name in an environment variable, waits for the event,
// does its part and ends; the parent releases them all at once and waits for every one.
#include <string>

namespace supporttest {

// Starts `count` children with markVariable set to "<number>|<event name>", releases them
// together and waits for each to end (a failed start or a child that never ends is a test
// failure).
void RunChildrenTogether(const wchar_t* markVariable, const std::wstring& eventPrefix, int count);

}  // namespace supporttest
