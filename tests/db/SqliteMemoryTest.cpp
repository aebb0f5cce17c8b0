// SQLite's allocations from the host's free lists: a block keeps what was written into it when
// it grows or shrinks, whatever its size class, and a block that a thread got and another frees
// (a reader's rows) is served again.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <string>
#include <thread>

#include "sql/SqliteGateway.h"

namespace {

// The allocator is installed by the first connection of the process.
class SqliteMemory : public ::testing::Test {
 protected:
  void SetUp() override {
    sqldb::SqliteOptions options;
    options.create = true;
    auto db = sqldb::OpenSqliteGateway(":memory:", options);
    void* probe = sqlite3_malloc(65);
    installed_ = sqlite3_msize(probe) == 128;
    sqlite3_free(probe);
    if (!installed_) GTEST_SKIP() << "SQLite started before the first connection";
  }
  bool installed_ = false;
};

std::string Pattern(int bytes) {
  std::string text(static_cast<std::size_t>(bytes), ' ');
  for (int i = 0; i < bytes; ++i)
    text[static_cast<std::size_t>(i)] = static_cast<char>('a' + i % 26);
  return text;
}

TEST_F(SqliteMemory, ABlockKeepsItsBytesAcrossEveryChangeOfSize) {
  // Within a class, across classes, from the lists to the heap and back.
  const struct {
    int from, to;
  } cases[] = {{1, 64},    {64, 65},       {100, 2048}, {2048, 2049},
               {3000, 50}, {100000, 1000}, {500, 7},    {2049, 100000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    void* block = sqlite3_malloc(c.from);
    ASSERT_NE(block, nullptr);
    EXPECT_GE(sqlite3_msize(block), static_cast<sqlite3_uint64>(c.from));
    const std::string written = Pattern(c.from);
    std::memcpy(block, written.data(), written.size());
    block = sqlite3_realloc(block, c.to);
    ASSERT_NE(block, nullptr);
    EXPECT_GE(sqlite3_msize(block), static_cast<sqlite3_uint64>(c.to));
    const std::size_t kept = static_cast<std::size_t>(std::min(c.from, c.to));
    EXPECT_EQ(std::string(static_cast<const char*>(block), kept), written.substr(0, kept));
    sqlite3_free(block);
  }
}

TEST_F(SqliteMemory, BlocksOfAThreadThatEndedAreFreedAndServedElsewhere) {
  void* fromThread[3] = {};
  std::thread([&] {
    fromThread[0] = sqlite3_malloc(100);
    fromThread[1] = sqlite3_malloc(5000);
    fromThread[2] = sqlite3_malloc(100);
    std::memset(fromThread[2], 'x', 100);
    sqlite3_free(sqlite3_malloc(300));  // a block kept by the thread until it ends
  }).join();
  sqlite3_free(fromThread[0]);
  sqlite3_free(fromThread[1]);
  // The block freed here is the next of its size here.
  void* again = sqlite3_malloc(120);
  EXPECT_EQ(again, fromThread[0]);
  EXPECT_EQ(std::string(static_cast<const char*>(fromThread[2]), 100), std::string(100, 'x'));
  sqlite3_free(again);
  sqlite3_free(fromThread[2]);
}

}  // namespace
