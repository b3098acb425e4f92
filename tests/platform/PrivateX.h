// A private X server for the tests of the window system: Xvfb on a free display number of its
// own, started when a test first needs it and ended with the test program (or when the program
// dies). DISPLAY then names it and SDL is told to use its X11 driver.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace platform_test {

// Starts the server unless it runs. Fails, saying why, when Xvfb is not installed or does not
// start: these tests need it and are not skipped without it.
::testing::AssertionResult StartPrivateX();

// ":N" of the running server.
std::string PrivateDisplay();

// Ends the test program with a failure after `seconds` unless called again (0: never): a
// window test that hangs in its message loop must not hold up the whole run.
void Watchdog(unsigned seconds);

}  // namespace platform_test
