#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "runtime/TableText.h"

namespace {

TEST(TableText, CellsFilledToTheirColumns) {
  std::ostringstream out;
  runtime::TableText table(out);
  table.Left("行", 5);
  table.Left("6001", 4);  // as wide as its cell: one blank still parts it from the next
  table.Right("12.50", 8);
  table.Right("汇率", 3);
  table.Append("\n");
  table.Flush();
  EXPECT_EQ(out.str(), "行   6001    12.50 汇率\n");
  EXPECT_EQ(runtime::Columns("期间损益结转 C1"), 15u);
}

TEST(TableText, PiecesOfAnyLengthAcrossManyParts) {
  // Every length of piece and of blanks, far more than one part of the text holds, and one
  // piece longer than a part: the text is what appending them to a string gives.
  std::ostringstream out;
  std::string expected;
  {
    runtime::TableText table(out);
    std::string letters;
    for (int round = 0; round < 300; ++round) {
      for (std::size_t length = 0; length <= 40; ++length) {
        letters.assign(length, static_cast<char>('a' + (round + length) % 26));
        table.Append(letters);
        expected += letters;
        table.Fill(length % 7, 24);
        expected.append(length % 7 >= 24 ? 1 : 24 - length % 7, ' ');
      }
      if (round == 150) {
        const std::string longer(100000, 'z');
        table.Append(longer);
        expected += longer;
        table.Fill(0, 20000);
        expected.append(20000, ' ');
      }
    }
    table.Flush();
  }
  EXPECT_EQ(out.str(), expected);
}

}  // namespace
