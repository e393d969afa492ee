#pragma once

// Running a modal window (a message box, a dialog) from a test: while its
// loop runs, a timer asks the test's look at the screen, and once that is
// satisfied (or after a generous while) the modal window is ended.

#include <functional>

namespace zavo::test {

// Runs open(), which shows a modal window and returns when it ends. While it
// is up, look() is asked every few tens of milliseconds; when it answers true,
// the top modal dialog is ended with Cancel (end(), when given, ends it
// instead). True when look() answered true before the window ended.
bool WhileModal(const std::function<void()>& open, const std::function<bool()>& look,
                const std::function<void()>& end = {});

// Ends the modal dialog on top (Cancel); false when none is up.
bool EndTopModal();

}  // namespace zavo::test
