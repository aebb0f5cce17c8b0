#pragma once
// The host's form bases: TfrmRadical (a window form with the host's services) and TfrmBatch
// (the batch frame that Go drives). Virtual operations are declared in slot order.
#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QStatusBar>
#include <QVBoxLayout>
#include <functional>
#include <string>
#include <vector>

#include "host/Connection.h"
#include "host/Export.h"
#include "host/TurDECoder.h"

namespace host {

enum TCloseAction { caNone, caHide, caFree, caMinimize };

// What the host hands a form when it creates it.
struct HostContext {
  TurDECoder* decoder = nullptr;
  TADOConnection* connection = nullptr;
};

class VOLHOST_API TfrmRadical : public QDialog {
  Q_OBJECT
 public:
  TfrmRadical(const HostContext& context, QWidget* parent = nullptr);
  ~TfrmRadical() override;

  // Virtual operations, in slot order.
  virtual QObject* GetDataModule();
  // Returns whether the start goes on.
  virtual bool BeforeStart();
  virtual void SetDataPhase(int phase);
  virtual void AfterStart();
  // Lookup of a control (F2 and the control's button), F3 and F12 lookups, hints.
  virtual void OpenF2Window(quint16& key, QWidget* control);
  virtual void OpenF3Window(quint16& key, QWidget* control);
  virtual void OpenF12Window(quint16& key, QWidget* control);
  virtual void OpenHintWindow(QWidget* control);
  virtual void HideCostField();

  // The form's close handler. Forms that replace it run the base handler at their end.
  virtual void FormClose(QObject* sender, TCloseAction& action);

  // Closes the form: runs FormClose, then hides the form unless the action is caNone.
  // An error of FormClose propagates and the form stays open.
  void Close();
  bool IsClosed() const { return closed_; }

  // The base handler of a date edit's button: asks for the field's lookup (F2).
  void urDBButtonEditDialog(QWidget* sender);

  TurDECoder& DECoder() const { return *decoder_; }
  TADOConnection* ADOCon = nullptr;

  // The area below which the base form keeps its status bar; derived forms lay out here.
  QVBoxLayout* ClientLayout() const { return clientLayout_; }
  QStatusBar* StatusBar = nullptr;

  // The host framework owns its meaning; the plug-in only sets it to 0 in BeforeStart.
  unsigned char FStartState = 1;

  // Runs an event handler at the event-loop edge: the silent abort ends it quietly, any other
  // error goes to the host, which shows it.
  void Guard(const std::function<void()>& handler);
  // Connects a signal-like callback to a handler run under Guard.
  template <class Sender, class Signal>
  void Bind(Sender* sender, Signal signal, std::function<void()> handler) {
    QObject::connect(sender, signal, this, [this, handler]() { Guard(handler); });
  }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void reject() override;
  // The first time it is shown, a form grows to what its contents ask for (its grid's
  // columns, say), as far as the screen allows.
  void showEvent(QShowEvent* event) override;

 private:
  TurDECoder* decoder_;
  bool sizedToContents_ = false;
  QVBoxLayout* clientLayout_ = nullptr;
  bool closed_ = false;
  bool closing_ = false;
};

class VOLHOST_API TfrmBatch : public TfrmRadical {
  Q_OBJECT
 public:
  TfrmBatch(const HostContext& context, QWidget* parent = nullptr);

  // Virtual operations, in slot order.
  virtual void InitGo();
  virtual void Init();
  virtual void MakeMainSQLCommand();
  virtual void OnBatchEnter();
  virtual void BeforeMyBatch();
  virtual void DoMyBatch();
  virtual void AfterMyBatch();
  virtual void FreeBatch();
  virtual void OnBatchExit();

  // The batch run: MakeMainSQLCommand, then DoMyBatch once per row of the main query, then
  // AfterMyBatch. Errors propagate to the caller once FreeBatch and OnBatchExit have run.
  void Go();

  void FormClose(QObject* sender, TCloseAction& action) override;

  // The busy state of a long step, such as a generation, which reports its stages:
  //
  //   ShowBusy("正在读取余额…");
  //   ShowBusyProgress(0, balanceRows);
  //   ShowBusy("正在写入分录…");  ... ShowBusyProgress(done, balanceRows); ...
  //   EndBusy();
  //
  // ShowBusy turns the wait cursor on (once, however often it is called), shows the form's
  // buttons disabled, and shows the stage in the status bar. ShowBusyProgress shows pgbMain with
  // `done` of `total` (a total of 0 shows activity without a measure). EndBusy puts the cursor
  // back, enables the buttons it disabled and gives the focus back, clears the stage and hides
  // pgbMain. Each call repaints the windows at once without taking user input, so the form shows
  // its stage while the step goes on; a busy form does not close. Go is busy from its start to its
  // end on every path, so a step inside Go only reports its stages and progress. While the database
  // waits for another workstation's lock, the host shows "等待账套… N 秒" over the stage for a
  // moment.
  void ShowBusy(const std::string& stage);
  void ShowBusyProgress(int done, int total);
  void EndBusy();
  bool IsBusy() const { return busy_; }
  std::string BusyStage() const;

  // The batch frame's main query, executed by Go.
  std::string MainSQL;
  // The host framework owns its meaning; the plug-in only sets it to 0 before Go.
  int FBatchState = 0;
  // Rows of the main query done in the current batch run.
  int BatchRowsDone() const { return rowsDone_; }

  TADOCommand* ADOCmd = nullptr;
  QProgressBar* pgbMain = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void DisableButtons();
  void RestoreButtons();

  int rowsDone_ = 0;
  bool busy_ = false;
  QLabel* busyStage_ = nullptr;
  std::vector<QPointer<QAbstractButton>> disabledWhileBusy_;
  QPointer<QWidget> focusBeforeBusy_;
};

}  // namespace host
