#pragma once
// How far a posting has come, for a display that shows a long one. Posting reports its stages
// and counts; it knows nothing of how, or whether, they are shown.
#include <cstddef>

namespace ledger {

class PostingProgress {
 public:
  enum class Stage {
    kReadingVouchers,  // `done` lines read, the total not known
    kReadingBalances,  // `done` of `total` accounts whose balance rows are read
    kWritingBalances,  // `done` of `total` balance rows written
  };
  virtual ~PostingProgress() = default;
  virtual void Advanced(Stage stage, std::size_t done, std::size_t total) = 0;
};

}  // namespace ledger
