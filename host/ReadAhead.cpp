#include "host/ReadAhead.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "host/Connection.h"
#include "host/Errors.h"
#include "host/PackedRows.h"

namespace host {

namespace {

using Row = std::vector<DbValue>;

// The rows are handed over in batches, so that the two threads meet once a batch; the reader
// waits while this many rows are ready, so that rows read far ahead do not pile up unpacked.
constexpr std::size_t kBatchRows = 128;
constexpr std::size_t kMostReady = 2048;

// How the rows wait for the caller: in batches of which a few are ready at a time, or every
// row at once, packed.
enum class Holding { kBatches, kAll };

class ReadAheadCursor final : public Cursor {
 public:
  ReadAheadCursor(std::unique_ptr<Gateway> reader, const std::string& sql, const ParamRow& params,
                  Holding holding = Holding::kBatches, std::size_t mostBytes = 0)
      : reader_(std::move(reader)),
        holding_(holding),
        mostBytes_(mostBytes),
        thread_([this, sql, params] { read(sql, params); }) {}

  ~ReadAheadCursor() override {
    bool reading;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
      reading = !finished_;
    }
    // Rows that nobody will take are not read to the end.
    if (reading) reader_->interrupt();
    room_.notify_all();
    thread_.join();
  }

  const std::vector<FieldInfo>& fields() const override {
    std::unique_lock<std::mutex> lock(mutex_);
    arrived_.wait(lock, [this] { return described_; });
    if (fields_.empty() && error_) std::rethrow_exception(error_);
    return fields_;
  }

  bool next() override {
    if (holding_ == Holding::kAll) return nextOfAll();
    if (taken_.empty()) {
      std::unique_lock<std::mutex> lock(mutex_);
      arrived_.wait(lock, [this] { return !ready_.empty() || finished_; });
      if (ready_.empty()) {
        if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
        current_.clear();
        return false;
      }
      taken_.swap(ready_);
      room_.notify_all();
    }
    current_ = std::move(taken_.front());
    taken_.pop_front();
    return true;
  }

  const DbValue& value(std::size_t column) const override { return current_.at(column); }

  void takeRow(Row& row) override { row.swap(current_); }

  bool readToTheEnd() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return finished_;
  }

  bool heldWhole() const {
    std::unique_lock<std::mutex> lock(mutex_);
    arrived_.wait(lock, [this] { return finished_; });
    return !beyond_;
  }

 private:
  bool nextOfAll() {
    if (!allRead_) {
      std::unique_lock<std::mutex> lock(mutex_);
      arrived_.wait(lock, [this] { return finished_; });
      allRead_ = true;
      if (beyond_)
        throw HostError("The rows read ahead took more than " + std::to_string(mostBytes_ >> 20) +
                        " MiB and were not all held: they are to be read when asked for");
      // The rows before a failure are not all the rows: none is given.
      if (error_) {
        all_.clear();
        std::rethrow_exception(std::exchange(error_, nullptr));
      }
    }
    if (at_ == all_.size()) {
      current_.clear();
      return false;
    }
    all_.read(at_++, current_);
    return true;
  }

  // The reading thread: the reader connection is used here only, until it ends.
  void read(const std::string& sql, const ParamRow& params) {
    std::deque<Row> batch;
    try {
      std::unique_ptr<Cursor> cursor = reader_->query(sql, params);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        fields_ = cursor->fields();
        described_ = true;
      }
      arrived_.notify_all();
      if (holding_ == Holding::kAll) {
        // all_ is this thread's until finished_ is set.
        Row row;
        while (cursor->next()) {
          cursor->takeRow(row);
          all_.append(row);
          // Past its bound the reading stops, and what it holds goes at once.
          if (mostBytes_ != 0 && all_.size() % 4096 == 0 && all_.bytes() > mostBytes_) {
            all_.clear();
            beyond_ = true;
            break;
          }
        }
        return finish(batch);
      }
      while (cursor->next()) {
        batch.emplace_back();
        cursor->takeRow(batch.back());
        if (batch.size() == kBatchRows && !handOver(batch)) return finish(batch);
      }
    } catch (...) {
      std::lock_guard<std::mutex> lock(mutex_);
      error_ = std::current_exception();
    }
    finish(batch);
  }

  // Moves `batch` to the rows ready for the caller; false when the caller has gone.
  bool handOver(std::deque<Row>& batch) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      room_.wait(lock, [this] { return stop_ || ready_.size() < kMostReady; });
      if (stop_) return false;
      for (Row& row : batch) ready_.push_back(std::move(row));
    }
    batch.clear();
    arrived_.notify_all();
    return true;
  }

  void finish(std::deque<Row>& batch) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (Row& row : batch) ready_.push_back(std::move(row));
      described_ = finished_ = true;
    }
    arrived_.notify_all();
  }

  std::unique_ptr<Gateway> reader_;
  const Holding holding_;
  const std::size_t mostBytes_;
  mutable std::mutex mutex_;
  mutable std::condition_variable arrived_;
  std::condition_variable room_;
  // Under mutex_:
  std::vector<FieldInfo> fields_;
  bool described_ = false;
  bool finished_ = false;
  bool stop_ = false;
  std::exception_ptr error_;
  std::deque<Row> ready_;
  // The reading thread's until finished_, then the caller's (Holding::kAll):
  PackedRows all_;
  bool beyond_ = false;  // the reading stopped at mostBytes_
  // The caller's own:
  std::deque<Row> taken_;
  Row current_;
  bool allRead_ = false;
  std::size_t at_ = 0;
  // Last: the thread starts once everything above is made.
  std::thread thread_;
};

// A reader that reads what the gateway's transaction reads: only inside one, whose write lock
// keeps others from committing meanwhile.
std::unique_ptr<Gateway> ReaderOfTransaction(Gateway& gateway) {
  return gateway.inTransaction() ? gateway.openReader() : nullptr;
}

}  // namespace

std::unique_ptr<Cursor> QueryReadingAhead(Gateway& gateway, const std::string& sql,
                                          const ParamRow& params) {
  if (std::unique_ptr<Gateway> reader = ReaderOfTransaction(gateway))
    return std::make_unique<ReadAheadCursor>(std::move(reader), sql, params);
  return gateway.query(sql, params);
}

std::unique_ptr<Cursor> ReadAllAhead(Gateway& gateway, const std::string& sql,
                                     const ParamRow& params, std::size_t mostBytes) {
  std::unique_ptr<Gateway> reader = ReaderOfTransaction(gateway);
  if (!reader) return nullptr;
  return std::make_unique<ReadAheadCursor>(std::move(reader), sql, params, Holding::kAll,
                                           mostBytes);
}

bool HeldWhole(const Cursor& cursor) {
  const auto* ahead = dynamic_cast<const ReadAheadCursor*>(&cursor);
  return ahead == nullptr || ahead->heldWhole();
}

bool ReadToTheEnd(const Cursor& cursor) {
  const auto* ahead = dynamic_cast<const ReadAheadCursor*>(&cursor);
  return ahead == nullptr || ahead->readToTheEnd();
}

void StartReadingAhead(TADOConnection& connection, const SqlStatement& select) {
  connection.earlyRead.reset();
  Gateway& gateway = connection.gateway();
  try {
    // Marked first: whatever is committed from here on tells the reader's rows apart.
    auto early = std::make_unique<EarlyRead>(EarlyRead{select, gateway.ledgerMark(), nullptr});
    if (early->mark.empty()) return;
    std::unique_ptr<Gateway> reader = gateway.openReader();
    if (!reader) return;
    early->rows = std::make_unique<ReadAheadCursor>(std::move(reader), select.text, select.params);
    connection.earlyRead = std::move(early);
  } catch (const DbError&) {
    // Read when asked for, as without this; a fault of the ledger shows there.
  }
}

std::unique_ptr<Cursor> QueryReadingAhead(TADOConnection& connection, const SqlStatement& select) {
  Gateway& gateway = connection.gateway();
  if (std::unique_ptr<EarlyRead> early = std::move(connection.earlyRead)) {
    if (early->select.text == select.text && early->select.params == select.params &&
        gateway.inTransaction() && gateway.ledgerMark() == early->mark)
      return std::move(early->rows);
  }
  return QueryReadingAhead(gateway, select.text, select.params);
}

}  // namespace host
