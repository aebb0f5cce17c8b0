#pragma once
// The one QApplication of a test program. Widgets need it; call TestApp() before making any
// (a fixture's SetUp is the usual place). Without QT_QPA_PLATFORM set it uses "offscreen".
#include <QApplication>

namespace testsupport {

QApplication& TestApp();

// A first base class for fixtures that hold widgets as members: the application exists before
// they are made.  class MyTest : public testsupport::WithTestApp, public ::testing::Test
struct WithTestApp {
  WithTestApp() { TestApp(); }
};

}  // namespace testsupport
