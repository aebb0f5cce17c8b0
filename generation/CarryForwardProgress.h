#pragma once
// What a generation is doing while it runs, for a window that shows it. The core reports its
// stages and how many balance rows it has written; it knows nothing of how they are shown.
namespace volda28 {

class CarryForwardProgress {
 public:
  enum class Stage { kReadingBalances, kWritingLines };
  virtual ~CarryForwardProgress() = default;
  virtual void Entered(Stage stage) = 0;
  // `done` of `total` balance rows written.
  virtual void RowsWritten(int done, int total) = 0;
};

}  // namespace volda28
