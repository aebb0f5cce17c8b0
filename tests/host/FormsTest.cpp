// The base form: closing through FormClose, the guard at the event-loop edge and the routing
// of function keys and date-edit lookups to the form's lookup operations.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "host/Controls.h"
#include "host/Errors.h"
#include "host/Forms.h"
#include "support/FakeDecoder.h"
#include "support/QtApp.h"

namespace {

using host::TCloseAction;

// A form that records its lookups and closes as the test tells it to.
class RecordingForm : public host::TfrmRadical {
 public:
  explicit RecordingForm(const host::HostContext& context) : TfrmRadical(context) {
    // Both editors are children of the form, which deletes them, so the raw pointers stay valid as
    // long as the form does.
    date = new host::TurDateEdit(this);
    edit = new host::TurEdit(this);
    ClientLayout()->addWidget(date);
    ClientLayout()->addWidget(edit);
  }

  // One recorded call. The kind tells which override was reached, and the key is a copy of the
  // referenced value at the time of the call.
  struct Lookup {
    int kind;  // 2, 3 or 12
    quint16 key;
    QWidget* control;
  };

  void OpenF2Window(quint16& key, QWidget* control) override {
    lookups.push_back({2, key, control});
  }
  void OpenF3Window(quint16& key, QWidget* control) override {
    lookups.push_back({3, key, control});
  }
  void OpenF12Window(quint16& key, QWidget* control) override {
    lookups.push_back({12, key, control});
  }
  // Stands in for a form's close handler. The call is counted first, so failed and refused closes
  // count too. An error leaves before the base handler runs, while a refusal passes caNone on to
  // it.
  void FormClose(QObject* sender, TCloseAction& action) override {
    ++closeCalls;
    EXPECT_EQ(sender, this);
    EXPECT_EQ(action, host::caFree);
    if (closeError) throw host::HostError("drop failed");
    if (refuseClose) action = host::caNone;
    if (closeAgain) Close();  // a handler that closes again must not recurse
    TfrmRadical::FormClose(sender, action);
  }

  host::TurDateEdit* date;
  host::TurEdit* edit;
  std::vector<Lookup> lookups;
  int closeCalls = 0;
  bool closeError = false;
  bool refuseClose = false;
  bool closeAgain = false;
};

// As members are destroyed in reverse order, the form goes before the decoder whose context it was
// given.
class FormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::TestApp();
    form = std::make_unique<RecordingForm>(decoder.Context());
  }
  testsupport::FakeDecoder decoder;
  std::unique_ptr<RecordingForm> form;
};

TEST_F(FormsTest, NeedsTheHostDecoder) {
  // A default HostContext carries no decoder, and the constructor must refuse it at once, before a
  // form exists that could not report its errors.
  EXPECT_THROW(RecordingForm(host::HostContext{}), host::HostError);
}

TEST_F(FormsTest, CloseRunsFormCloseOnceAndHidesTheForm) {
  form->show();
  // Makes the handler call Close() while a close is under way. The count of 1 below shows that the
  // inner call did not enter FormClose again.
  form->closeAgain = true;
  form->Close();
  EXPECT_EQ(form->closeCalls, 1);
  EXPECT_TRUE(form->IsClosed());
  EXPECT_FALSE(form->isVisible());
  form->Close();  // already closed
  EXPECT_EQ(form->closeCalls, 1);
}

TEST_F(FormsTest, FailedOrRefusedCloseKeepsTheFormOpen) {
  form->show();
  form->closeError = true;
  // Close() called from code hands the handler's error to its caller, unlike the window's close
  // button and Escape, whose errors go to the host.
  EXPECT_THROW(form->Close(), host::HostError);
  EXPECT_FALSE(form->IsClosed());
  EXPECT_TRUE(form->isVisible());

  form->closeError = false;
  form->refuseClose = true;
  form->Close();
  EXPECT_FALSE(form->IsClosed());
  EXPECT_TRUE(form->isVisible());

  form->refuseClose = false;
  form->Close();  // a later close goes through
  EXPECT_TRUE(form->IsClosed());
  // The failed, the refused and the successful close each reached the handler once: 1 + 1 + 1 = 3.
  EXPECT_EQ(form->closeCalls, 3);
}

TEST_F(FormsTest, WindowCloseAndEscapeGoThroughFormClose) {
  form->show();
  form->closeError = true;
  // The error must not escape through Qt's event handling. It lands in the decoder's list and the
  // window stays open, as it does for Escape below.
  EXPECT_FALSE(form->close());  // the window's close button
  EXPECT_TRUE(form->isVisible());
  QTest::keyClick(form.get(), Qt::Key_Escape);
  EXPECT_TRUE(form->isVisible());
  ASSERT_EQ(decoder.errors.size(), 2u);
  EXPECT_EQ(decoder.errors[0], "drop failed");

  form->closeError = false;
  QTest::keyClick(form.get(), Qt::Key_Escape);
  EXPECT_TRUE(form->IsClosed());
  EXPECT_FALSE(form->isVisible());
  EXPECT_TRUE(form->close());  // closed already: no second FormClose
  // Three closes reached the handler: the failed close(), the failed Escape and the successful
  // Escape. The last close() found the form closed and added none.
  EXPECT_EQ(form->closeCalls, 3);
}

TEST_F(FormsTest, CloseEndsARunningExec) {
  // The timer fires once exec() runs its event loop, so Close() is called from inside it. If
  // Close() did not end the loop, exec() would not return.
  QTimer::singleShot(0, form.get(), [this]() { form->Close(); });
  EXPECT_EQ(form->exec(), 0);
  EXPECT_TRUE(form->IsClosed());
  EXPECT_EQ(form->closeCalls, 1);
}

TEST_F(FormsTest, GuardReportsErrorsAndSwallowsTheSilentAbort) {
  struct Case {
    std::function<void()> handler;
    std::vector<std::string> reported;
  };
  // Each handler is paired with what the host must be told. Abort is the one throw that reports
  // nothing, and a thrown int, which carries no message, gives the fixed text.
  const Case cases[] = {
      {[] {}, {}},
      {[] { host::Abort(); }, {}},
      {[] { throw host::DbError("no such table: KJSNUA"); }, {"no such table: KJSNUA"}},
      {[] { throw std::runtime_error("plain"); }, {"plain"}},
      {[] { throw 42; }, {"Unknown error"}},
  };
  for (const auto& c : cases) {
    decoder.errors.clear();
    EXPECT_NO_THROW(form->Guard(c.handler));
    EXPECT_EQ(decoder.errors, c.reported);
  }
}

TEST_F(FormsTest, BoundHandlersRunUnderTheGuard) {
  QPushButton button;
  int runs = 0;
  // Bind wraps the handler in the guard, so the throw below reaches the host's error list instead
  // of leaving click().
  form->Bind(&button, &QPushButton::clicked, [&runs]() {
    ++runs;
    throw host::HostError("handler failed");
  });
  button.click();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(decoder.errors, std::vector<std::string>{"handler failed"});
}

TEST_F(FormsTest, FunctionKeysReachTheLookupsWithTheControl) {
  form->show();
  // Qt gives the keyboard focus within the active window, so the form is made active before
  // setFocus.
  QApplication::setActiveWindow(form.get());
  form->edit->setFocus();
  QTest::keyClick(form->edit, Qt::Key_F2);
  QTest::keyClick(form->edit, Qt::Key_F3);
  QTest::keyClick(form->edit, Qt::Key_F12);
  QTest::keyClick(form->edit, Qt::Key_F4);  // no lookup
  ASSERT_EQ(form->lookups.size(), 3u);
  const int kinds[] = {2, 3, 12};
  // The lookups get Windows virtual key codes, not Qt's key values. They count up from 112 for F1,
  // so F2 is 113, F3 is 114 and F12 is 123.
  const quint16 keys[] = {113, 114, 123};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(form->lookups[i].kind, kinds[i]);
    EXPECT_EQ(form->lookups[i].key, keys[i]);
    EXPECT_EQ(form->lookups[i].control, form->edit);
  }
}

TEST_F(FormsTest, DateEditLookupReachesOpenF2WindowOnceWithTheDateEdit) {
  form->show();
  QApplication::setActiveWindow(form.get());
  form->date->setFocus();
  // The key goes to the inner editor, yet the lookup must name the date edit around it. Exactly
  // one entry shows that the edit's own hot key and the form's key routing do not both answer.
  QTest::keyClick(form->date->Editor(), Qt::Key_F2);
  ASSERT_EQ(form->lookups.size(), 1u);
  EXPECT_EQ(form->lookups[0].kind, 2);
  EXPECT_EQ(form->lookups[0].key, 113);
  EXPECT_EQ(form->lookups[0].control, form->date);

  // F3 in the date edit is the form's F3 lookup, with the date edit as the control.
  QTest::keyClick(form->date->Editor(), Qt::Key_F3);
  ASSERT_EQ(form->lookups.size(), 2u);
  EXPECT_EQ(form->lookups[1].kind, 3);
  EXPECT_EQ(form->lookups[1].control, form->date);

  // The field's button goes through urDBButtonEditDialog: F2 with the date edit.
  form->date->Button()->click();
  ASSERT_EQ(form->lookups.size(), 3u);
  EXPECT_EQ(form->lookups[2].kind, 2);
  EXPECT_EQ(form->lookups[2].key, 113);
  EXPECT_EQ(form->lookups[2].control, form->date);
}

TEST_F(FormsTest, LookupErrorsGoToTheHost) {
  // Inherits the constructor and replaces just the F2 lookup with one that throws. The key and the
  // button both lead there, so the same error is expected twice in the host's list.
  struct FailingForm : RecordingForm {
    using RecordingForm::RecordingForm;
    void OpenF2Window(quint16&, QWidget*) override { throw host::HostError("calendar failed"); }
  } failing(decoder.Context());
  QTest::keyClick(failing.date->Editor(), Qt::Key_F2);
  failing.date->Button()->click();
  EXPECT_EQ(decoder.errors, (std::vector<std::string>{"calendar failed", "calendar failed"}));
}

}  // namespace
