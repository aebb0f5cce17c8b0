// Starting a form through DsPlugIn: what each way of ending gives back and that the form is
// always freed.
#include <QPointer>
#include <QTimer>
#include <functional>

#include "SessionFixture.h"
#include "host/Errors.h"
#include "host/PlugIn.h"

namespace runtimetest {
namespace {

// A form whose BeforeStart runs a lambda supplied by the test. The base class goes first, and if
// it refuses, the lambda is not run.
class ScriptedForm : public host::TfrmRadical {
 public:
  ScriptedForm(const host::HostContext& context, std::function<bool(ScriptedForm&)> start)
      : host::TfrmRadical(context), start_(std::move(start)) {}
  bool BeforeStart() override {
    if (!host::TfrmRadical::BeforeStart()) return false;
    return start_(*this);
  }

 private:
  std::function<bool(ScriptedForm&)> start_;
};

// What the next form does in BeforeStart, and the last form made.
std::function<bool(ScriptedForm&)> nextStart;
// A QPointer turns null by itself when the form is deleted, so a test can check that the form was
// freed without touching a dangling pointer.
QPointer<ScriptedForm> lastForm;
host::HostContext seenContext;

// DsPlugIn is given the address of this plain function, which cannot capture anything. The script
// therefore comes in through nextStart, and the form and its context go back out through lastForm
// and seenContext.
host::TfrmRadical* MakeScriptedForm(const host::HostContext& context) {
  seenContext = context;
  auto* form = new ScriptedForm(context, nextStart);
  lastForm = form;
  return form;
}

class PlugInHostTest : public SessionTest {
 protected:
  // Stores the script before the call, because the factory reads nextStart while DsPlugIn runs.
  // Returns DsPlugIn's result code.
  std::int32_t Start(std::function<bool(ScriptedForm&)> start) {
    nextStart = std::move(start);
    unsigned char text[256] = {0};
    return host::DsPlugIn(&MakeScriptedForm, session->handle(), text);
  }
};

// The script returns true although it has closed the form, so the run must count as closed and not
// as a form left open.
TEST_F(PlugInHostTest, FormClosedInBeforeStartEndsTheRun) {
  EXPECT_EQ(Start([](ScriptedForm& form) {
              form.Close();
              return true;
            }),
            host::kPlugInClosed);
  EXPECT_TRUE(lastForm.isNull()) << "the host frees the form";
  EXPECT_EQ(seenContext.decoder, session.get());
  EXPECT_EQ(seenContext.connection, &session->Connection());
  EXPECT_FALSE(session->errorReached());
}

TEST_F(PlugInHostTest, RefusedStart) {
  EXPECT_EQ(Start([](ScriptedForm&) { return false; }), host::kPlugInRefused);
  EXPECT_TRUE(lastForm.isNull());
  EXPECT_FALSE(session->errorReached());
}

TEST_F(PlugInHostTest, SilentAbortRefusesWithoutAMessage) {
  // The explicit bool return type is needed: the body has no return statement, so it would
  // otherwise be deduced as void and not fit nextStart's type.
  EXPECT_EQ(Start([](ScriptedForm&) -> bool { host::Abort(); }), host::kPlugInRefused);
  EXPECT_TRUE(lastForm.isNull());
  EXPECT_TRUE(sink->entries().empty());
}

TEST_F(PlugInHostTest, ErrorInBeforeStartReachesTheHost) {
  EXPECT_EQ(Start([](ScriptedForm&) -> bool { throw host::DbError("no such table: KJSNUA"); }),
            host::kPlugInFailed);
  EXPECT_TRUE(lastForm.isNull());
  EXPECT_EQ(session->errors(), std::vector<std::string>{"no such table: KJSNUA"});
}

// The script leaves the form open, and in a headless session nobody could close it. The run has to
// fail with a message instead of waiting.
TEST_F(PlugInHostTest, OpenFormInAHeadlessRunIsAnError) {
  EXPECT_EQ(Start([](ScriptedForm&) { return true; }), host::kPlugInFailed);
  EXPECT_TRUE(lastForm.isNull());
  ASSERT_EQ(session->errors().size(), 1u);
  EXPECT_NE(session->errors()[0].find("headless"), std::string::npos);
}

TEST_F(PlugInHostTest, OpenFormRunsUntilItCloses) {
  session->SetWaitsForUser(true);
  bool ranModal = false;
  EXPECT_EQ(Start([&ranModal](ScriptedForm& form) {
              // A zero timer fires once an event loop runs, so the form is closed after
              // BeforeStart has returned. ranModal records that it was visible by then.
              QTimer::singleShot(0, &form, [&form, &ranModal]() {
                ranModal = form.isVisible();
                form.Close();
              });
              return true;
            }),
            host::kPlugInClosed);
  EXPECT_TRUE(ranModal);
  EXPECT_TRUE(lastForm.isNull());
}

TEST_F(PlugInHostTest, UnknownHandleFails) {
  nextStart = [](ScriptedForm&) { return true; };
  unsigned char text[256] = {0};
  lastForm = nullptr;
  EXPECT_EQ(host::DsPlugIn(&MakeScriptedForm, session->handle() + 1000, text), host::kPlugInFailed);
  EXPECT_TRUE(lastForm.isNull()) << "no form is made";
  // A missing factory fails as well, even with a live handle, and the session's error flag is set
  // afterwards.
  EXPECT_EQ(host::DsPlugIn(nullptr, session->handle(), text), host::kPlugInFailed);
  EXPECT_TRUE(session->errorReached());
}

}  // namespace
}  // namespace runtimetest
