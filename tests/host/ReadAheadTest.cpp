// A query read ahead by a thread of its own: the rows come as the reader gives them, in its
// order, its failure comes where its rows would have, and a caller that stops early does not
// wait for the rest.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "host/Connection.h"
#include "host/Errors.h"
#include "host/ReadAhead.h"
#include "host/ResultPacket.h"

namespace {

using host::Cursor;
using host::DbValue;

// A cursor over `rows` numbered rows that fails at row `failAt` (0: never).
class NumberedRows final : public Cursor {
 public:
  NumberedRows(int rows, int failAt) : rows_(rows), failAt_(failAt) {}
  const std::vector<host::FieldInfo>& fields() const override { return fields_; }
  bool next() override {
    if (++at_ == failAt_) throw host::DbError("the reader failed at row " + std::to_string(at_));
    row_ = {static_cast<std::int64_t>(at_), "row " + std::to_string(at_)};
    return at_ <= rows_;
  }
  const DbValue& value(std::size_t column) const override { return row_.at(column); }
  void takeRow(std::vector<DbValue>& row) override { row.swap(row_); }

 private:
  std::vector<host::FieldInfo> fields_{{"N", host::FieldType::Integer, 4},
                                       {"TEXT", host::FieldType::Text, 11}};
  int rows_, failAt_, at_ = 0;
  std::vector<DbValue> row_;
};

// A gateway that only answers queries, with NumberedRows; it offers a reader like itself.
class RowsGateway final : public host::Gateway {
 public:
  RowsGateway(int rows, int failAt, bool inTransaction, bool offersReader)
      : rows_(rows), failAt_(failAt), inTransaction_(inTransaction), offersReader_(offersReader) {}
  host::Dialect dialect() const override { return host::Dialect::Sqlite; }
  void execute(const std::string&, const host::ParamRow&) override {}
  std::unique_ptr<Cursor> query(const std::string&, const host::ParamRow&) override {
    ++queries;
    return std::make_unique<NumberedRows>(rows_, failAt_);
  }
  void begin() override {}
  void commit() override {}
  void rollback() override {}
  bool inTransaction() const override { return inTransaction_; }
  std::unique_ptr<host::Gateway> openReader() override {
    ++readersOpened;
    if (!offersReader_) return nullptr;
    return std::make_unique<RowsGateway>(rows_, failAt_, false, false);
  }
  int queries = 0;
  int readersOpened = 0;

 private:
  int rows_, failAt_;
  bool inTransaction_, offersReader_;
};

std::vector<std::int64_t> ReadAll(Cursor& cursor) {
  std::vector<std::int64_t> numbers;
  std::vector<DbValue> row;
  while (cursor.next()) {
    EXPECT_EQ(std::get<std::string>(cursor.value(1)),
              "row " + std::to_string(std::get<std::int64_t>(cursor.value(0))));
    cursor.takeRow(row);
    numbers.push_back(std::get<std::int64_t>(row.at(0)));
  }
  return numbers;
}

TEST(ReadAhead, GivesEveryRowInTheReadersOrderWhateverTheirNumber) {
  // None, fewer than a batch, a batch and one, and more than the reader keeps ready.
  for (int rows : {0, 5, 129, 10000}) {
    SCOPED_TRACE(rows);
    RowsGateway gateway(rows, 0, true, true);
    auto cursor = host::QueryReadingAhead(gateway, "select");
    ASSERT_EQ(cursor->fields().size(), 2u);
    EXPECT_EQ(cursor->fields()[1].name, "TEXT");
    const std::vector<std::int64_t> numbers = ReadAll(*cursor);
    ASSERT_EQ(numbers.size(), static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i) ASSERT_EQ(numbers[i], i + 1);
    EXPECT_FALSE(cursor->next()) << "the end stays the end";
    EXPECT_EQ(gateway.queries, 0) << "read on the reader, not on the writing connection";
  }
}

// Without a reader or a transaction, a reading ahead reads on the gateway itself, and a
// reading of all is nothing: its caller reads as it would without it.
TEST(ReadAhead, ReadsOnTheGatewayItselfWhenThereIsNoReaderOrNoTransaction) {
  const struct {
    bool inTransaction, offersReader;
    int readersOpened;
  } cases[] = {{false, true, 0}, {true, false, 1}};
  for (const auto& c : cases) {
    RowsGateway gateway(3, 0, c.inTransaction, c.offersReader);
    auto cursor = host::QueryReadingAhead(gateway, "select");
    EXPECT_EQ(ReadAll(*cursor), (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_EQ(gateway.queries, 1);
    EXPECT_EQ(gateway.readersOpened, c.readersOpened);

    RowsGateway all(3, 0, c.inTransaction, c.offersReader);
    EXPECT_EQ(host::ReadAllAhead(all, "select"), nullptr);
    EXPECT_EQ(all.readersOpened, c.readersOpened);
    EXPECT_EQ(all.queries, 0);
  }
}

TEST(ReadAhead, TheReadersFailureComesAfterTheRowsBeforeIt) {
  for (int failAt : {1, 2, 300}) {
    SCOPED_TRACE(failAt);
    RowsGateway gateway(1000, failAt, true, true);
    auto cursor = host::QueryReadingAhead(gateway, "select");
    int read = 0;
    try {
      while (cursor->next()) ++read;
      ADD_FAILURE() << "no failure";
    } catch (const host::DbError& e) {
      EXPECT_EQ(std::string(e.what()), "the reader failed at row " + std::to_string(failAt));
    }
    EXPECT_EQ(read, failAt - 1);
    EXPECT_FALSE(cursor->next()) << "raised once, then the end";
  }
}

TEST(ReadAhead, ACallerThatStopsEarlyDoesNotWaitForTheRest) {
  // The reader is held back once far enough ahead; dropping the cursor releases it.
  RowsGateway gateway(10000000, 0, true, true);
  auto cursor = host::QueryReadingAhead(gateway, "select");
  ASSERT_TRUE(cursor->next());
  cursor.reset();
}

TEST(ReadAhead, AllAheadGivesEveryRowInTheReadersOrderOnceTheLastIsRead) {
  for (int rows : {0, 5, 10000}) {
    SCOPED_TRACE(rows);
    RowsGateway gateway(rows, 0, true, true);
    auto cursor = host::ReadAllAhead(gateway, "select");
    ASSERT_NE(cursor, nullptr);
    ASSERT_EQ(cursor->fields().size(), 2u);
    const std::vector<std::int64_t> numbers = ReadAll(*cursor);
    ASSERT_EQ(numbers.size(), static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i) ASSERT_EQ(numbers[i], i + 1);
    EXPECT_FALSE(cursor->next());
    EXPECT_EQ(gateway.queries, 0);
  }
}

TEST(ReadAhead, AllAheadRaisesTheReadersFailureBeforeAnyRow) {
  for (int failAt : {1, 300}) {
    SCOPED_TRACE(failAt);
    RowsGateway gateway(1000, failAt, true, true);
    auto cursor = host::ReadAllAhead(gateway, "select");
    EXPECT_THROW(cursor->next(), host::DbError);
    EXPECT_FALSE(cursor->next()) << "raised once, then the end";
  }
}

// A gateway whose reader's rows never come: its query runs until it is interrupted (or gives
// up after a while, so that a reading that is waited for ends the test).
class EndlessReader final : public host::Gateway {
 public:
  using Flag = std::shared_ptr<std::atomic<bool>>;
  explicit EndlessReader(Flag interrupted, bool inTransaction = false)
      : interrupted_(std::move(interrupted)), inTransaction_(inTransaction) {}
  host::Dialect dialect() const override { return host::Dialect::Sqlite; }
  void execute(const std::string&, const host::ParamRow&) override {}
  std::unique_ptr<Cursor> query(const std::string&, const host::ParamRow&) override {
    for (int waited = 0; !*interrupted_ && waited < 10000; ++waited)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (*interrupted_) throw host::DbError("interrupted");
    return std::make_unique<NumberedRows>(0, 0);
  }
  void begin() override {}
  void commit() override {}
  void rollback() override {}
  bool inTransaction() const override { return inTransaction_; }
  std::unique_ptr<host::Gateway> openReader() override {
    return std::make_unique<EndlessReader>(readerInterrupted);
  }
  std::string ledgerMark() override { return "1"; }
  void interrupt() override { *interrupted_ = true; }
  Flag readerInterrupted = std::make_shared<std::atomic<bool>>(false);

 private:
  Flag interrupted_;
  bool inTransaction_;
};

TEST(ReadAhead, AReadingBegunEarlyThatNobodyTakesIsStoppedNotWaitedFor) {
  const auto writerInterrupted = std::make_shared<std::atomic<bool>>(false);
  EndlessReader gateway(writerInterrupted);
  {
    host::TADOConnection connection(gateway);
    host::StartReadingAhead(connection, "select");
    ASSERT_NE(connection.earlyRead, nullptr);
    // The connection ends with a run that was refused before it asked for the rows.
  }
  EXPECT_TRUE(*gateway.readerInterrupted);
  EXPECT_FALSE(*writerInterrupted) << "the writing connection is left alone";
}

TEST(ReadAhead, AReadingOfAllThatNobodyTakesIsStoppedNotWaitedFor) {
  const auto writerInterrupted = std::make_shared<std::atomic<bool>>(false);
  EndlessReader gateway(writerInterrupted, true);
  auto cursor = host::ReadAllAhead(gateway, "select");
  ASSERT_NE(cursor, nullptr);
  cursor.reset();
  EXPECT_TRUE(*gateway.readerInterrupted);
  EXPECT_FALSE(*writerInterrupted);
}

// A caller deciding whether to wait for a reading asks whether it has ended: with its rows all
// taken, with its failure, never while the reader's rows still come; any other cursor has
// nothing to wait for.
TEST(ReadAhead, AReadingHasEndedOnceItsLastRowOrItsFailureCame) {
  RowsGateway read(50, 0, true, true);
  auto all = host::ReadAllAhead(read, "select");
  ReadAll(*all);
  EXPECT_TRUE(host::ReadToTheEnd(*all));

  RowsGateway failing(50, 10, true, true);
  auto failed = host::ReadAllAhead(failing, "select");
  EXPECT_THROW(failed->next(), host::DbError);
  EXPECT_TRUE(host::ReadToTheEnd(*failed));

  const auto writerInterrupted = std::make_shared<std::atomic<bool>>(false);
  EndlessReader endless(writerInterrupted, true);
  auto coming = host::ReadAllAhead(endless, "select");
  EXPECT_FALSE(host::ReadToTheEnd(*coming));
  coming.reset();
  EXPECT_TRUE(*endless.readerInterrupted) << "dropped, the reading is stopped";

  RowsGateway plain(3, 0, false, false);
  EXPECT_TRUE(host::ReadToTheEnd(*plain.query("select", {})));
}

// A reading of all that would hold more than its bound stops, lets its rows go and says so;
// its rows are not given as if they were all.
TEST(ReadAhead, AReadingOfAllStopsAtItsBoundAndSaysItHoldsNotEverything) {
  const struct {
    int rows;
    std::size_t mostBytes;
    bool whole;
  } cases[] = {{10000, 1, false}, {10000, std::size_t{64} << 20, true}, {10000, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " rows, at most " + std::to_string(c.mostBytes));
    RowsGateway gateway(c.rows, 0, true, true);
    auto cursor = host::ReadAllAhead(gateway, "select", {}, c.mostBytes);
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(host::HeldWhole(*cursor), c.whole);
    EXPECT_TRUE(host::ReadToTheEnd(*cursor));
    if (c.whole)
      EXPECT_EQ(ReadAll(*cursor).size(), static_cast<std::size_t>(c.rows));
    else
      EXPECT_THROW(cursor->next(), host::HostError);
  }
}

}  // namespace
