/*
 * Checks the path a query result takes from ResultData, through the text packet or a MemoryCursor,
 * into a data set that is read row by row. The packet tests cover encoding and decoding on their
 * own; the others load a set and then move through it. Most share the small result built by
 * Sample, whose values are chosen to be easy to lose or confuse on the way. Fields must be
 * declared and their handlers attached before the load, because calculated values are filled in
 * during it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "host/DataSet.h"
#include "host/Errors.h"
#include "host/ResultPacket.h"

using namespace host;

namespace {

// Each column type appears, with NULL in the number columns and an empty text that must stay
// distinct from NULL. The last text holds a tab, a line break, a backslash and a carriage return,
// which would break the packet's lines and columns if they were not escaped.
ResultData Sample() {
  ResultData d;
  d.fields = {
      {"NUA001", FieldType::Text, 3}, {"N", FieldType::Integer, 4}, {"AMT", FieldType::Float, 8}};
  d.rows = {{std::string("01"), std::int64_t{7}, 1500.0},
            {std::string(""), std::monostate{}, -0.1},
            {std::string("a\tb\nc\\d\r"), std::int64_t{-1}, std::monostate{}}};
  return d;
}

}  // namespace

TEST(ResultPacket, RoundTripKeepsTypesSizesNullsAndAwkwardTexts) {
  ResultData back = DecodeResultPacket(EncodeResultPacket(Sample()));
  ResultData in = Sample();
  ASSERT_EQ(back.fields.size(), in.fields.size());
  for (std::size_t i = 0; i < in.fields.size(); ++i) {
    EXPECT_EQ(back.fields[i].name, in.fields[i].name);
    EXPECT_EQ(back.fields[i].type, in.fields[i].type);
    EXPECT_EQ(back.fields[i].dataSize, in.fields[i].dataSize);
  }
  // The rows hold variants, so this compares kind as well as value: an integer 7 that came back as
  // the double 7.0 would fail.
  EXPECT_EQ(back.rows, in.rows);
}

TEST(ResultPacket, RejectsMalformedPackets) {
  std::string good = EncodeResultPacket(Sample());
  // Apart from the empty text and the last entry, these are variations on a one-column packet:
  // version line, field count, name with type and size, rows, END. Each row value starts with a
  // tag letter such as s or i. The last entry is a good packet without its final line break, so a
  // packet cut short by one byte is still noticed.
  const std::string bad[] = {
      "",
      "VOLPKT 2\n1\nA\tT\t3\nEND\n",
      "VOLPKT 1\n1\nA\tT\t3\n",               // no end
      "VOLPKT 1\n1\nA\tX\t3\nEND\n",          // bad type
      "VOLPKT 1\n1\nA\tT\t-3\nEND\n",         // negative size
      "VOLPKT 1\n2\nA\tT\t3\nEND\n",          // fewer field lines than the count
      "VOLPKT 1\n1\nA\tT\t3\nsx\tsy\nEND\n",  // row too wide
      "VOLPKT 1\n1\nA\tT\t3\nq1\nEND\n",      // bad tag
      "VOLPKT 1\n1\nA\tT\t3\nix1\nEND\n",     // bad integer
      "VOLPKT 1\n1\nA\tT\t3\ns\\q\nEND\n",    // bad escape
      good.substr(0, good.size() - 1),        // last line not terminated
  };
  for (const auto& packet : bad) EXPECT_THROW(DecodeResultPacket(packet), HostError) << packet;
}

TEST(DataSet, LoadsNavigatesAndReadsFieldsAsTheHostDoes) {
  TurADODataSet ds;
  ds.LoadFromString(EncodeResultPacket(Sample()));
  ASSERT_EQ(ds.RecordCount(), 3);
  EXPECT_FALSE(ds.Eof());
  EXPECT_EQ(ds.FieldByName("nua001").AsString(), "01") << "names are case-insensitive";
  EXPECT_EQ(ds.FieldByName("NUA001").DataSize(), 3);
  EXPECT_EQ(ds.FieldByName("AMT").AsString(), "1500");
  EXPECT_EQ(ds.FieldByName("N").AsInteger(), 7);
  ds.Next();
  // A NULL integer reads as 0 and as an empty text without an error, so only IsNull tells it from
  // a real 0.
  EXPECT_TRUE(ds.FieldByName("N").IsNull());
  EXPECT_EQ(ds.FieldByName("N").AsInteger(), 0);
  EXPECT_EQ(ds.FieldByName("N").AsString(), "");
  EXPECT_FALSE(ds.FieldByName("NUA001").IsNull()) << "an empty text is not NULL";
  EXPECT_EQ(ds.FieldByName("AMT").AsString(), "-0.1");
  ds.Next();
  // Text that is not a number raises an error, unlike NULL, which reads as 0.
  EXPECT_THROW(ds.FieldByName("NUA001").AsInteger(), HostError);
  EXPECT_THROW(ds.FieldByName("NUA001").AsFloat(), HostError);
  // The third Next steps past the last of the three rows, and only then is Eof checked to be true.
  ds.Next();
  EXPECT_TRUE(ds.Eof());
  // FieldByName throws for an unknown name, while FindField returns null for callers that can do
  // without the field.
  EXPECT_THROW(ds.FieldByName("MISSING"), HostError);
  EXPECT_EQ(ds.FindField("MISSING"), nullptr);
}

TEST(DataSet, PersistentAndCalculatedFields) {
  TDataSet ds;
  // These fields are matched to the result by name: AMT comes third in Sample but is declared
  // first, and N is not declared at all.
  ds.AddField("AMT", FieldType::Float, 8);
  ds.AddField("NUA001", FieldType::Text, 3);
  TField& calc = ds.AddField("CALC", FieldType::Text, 5, TFieldKind::Calculated);
  int calls = 0;
  ds.OnCalcFields = [&](TDataSet& d) {
    ++calls;
    d.FieldByName("CALC").SetAsString("<" + d.FieldByName("NUA001").AsString() + ">");
  };
  // This handler changes DisplayText only; AsString still gives the stored value without the
  // brackets.
  calc.OnGetText = [](TField& f, std::string& text, bool) { text = "[" + f.AsString() + "]"; };
  MemoryCursor cursor(Sample());
  ds.LoadFromCursor(cursor);
  // One call for each of the three rows by the time the load ends.
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(ds.Fields(0).FieldName(), "AMT") << "declared order kept";
  EXPECT_EQ(ds.FieldByName("CALC").AsString(), "<01>");
  EXPECT_EQ(ds.FieldByName("CALC").DisplayText(), "[<01>]");
  ds.Last();
  EXPECT_EQ(ds.FieldByName("CALC").AsString(), "<a\tb\nc\\d\r>");
  // The field list is closed once the set is loaded.
  EXPECT_THROW(ds.AddField("LATE", FieldType::Text, 1), HostError);

  // A declared field that the result lacks makes the load fail instead of reading as NULL.
  TDataSet missing;
  missing.AddField("NOPE", FieldType::Text, 1);
  MemoryCursor again(Sample());
  EXPECT_THROW(missing.LoadFromCursor(again), HostError);
}

TEST(DataSet, EmptyResult) {
  ResultData d;
  d.fields = {{"A", FieldType::Text, 2}};
  TurADODataSet ds;
  ds.LoadFromString(EncodeResultPacket(d));
  EXPECT_TRUE(ds.IsEmpty());
  EXPECT_TRUE(ds.Eof());
  // With no row to stand on, a known field reads as empty and does not throw.
  EXPECT_EQ(ds.FieldByName("A").AsString(), "");
}

// Rows are held packed: every value comes back as it went in, kind and all, over rows that
// fill several blocks, with texts whose lengths take one, two and three bytes to write.
TEST(DataSet, KeepsEveryValueAsItCameOverManyRows) {
  ResultData d;
  d.fields = {
      {"T", FieldType::Text, 20000}, {"I", FieldType::Integer, 8}, {"F", FieldType::Float, 8}};
  // Lengths 127 and 128 lie on either side of the step from one length byte to two, and 16384 is
  // the first to need three. The text with a zero byte must not end there.
  const std::vector<DbValue> texts = {std::string(),
                                      std::string("a\0b", 3),
                                      std::string(127, 'x'),
                                      std::string(128, 'y'),
                                      std::string(16384, 'z'),
                                      std::string("期间损益结转"),
                                      DbValue{}};
  const std::vector<DbValue> wholes = {std::int64_t{0}, std::numeric_limits<std::int64_t>::min(),
                                       std::numeric_limits<std::int64_t>::max(), DbValue{}};
  const std::vector<DbValue> reals = {-0.0, 1e308, -1e-308, 0.1, DbValue{}};
  // The lists have 7, 4 and 5 entries, which share no factor, so every combination turns up within
  // 140 rows.
  for (int r = 0; r < 3000; ++r)
    d.rows.push_back({texts[r % texts.size()], wholes[r % wholes.size()], reals[r % reals.size()]});
  MemoryCursor cursor(d);
  TDataSet ds;
  ds.LoadFromCursor(cursor);
  ASSERT_EQ(ds.RecordCount(), 3000);
  int r = 0;
  for (ds.First(); !ds.Eof(); ds.Next(), ++r) {
    for (std::size_t f = 0; f < 3; ++f) {
      const DbValue& value = ds.Fields(f).Value();
      ASSERT_EQ(value, d.rows[r][f]) << "row " << r << ", field " << f;
      // -0.0 equals 0.0 in the comparison above, so the sign has to be checked separately.
      if (const auto* real = std::get_if<double>(&value)) {
        EXPECT_EQ(std::signbit(*real), std::signbit(std::get<double>(d.rows[r][f])));
      }
    }
  }
  EXPECT_EQ(r, 3000);
  // Back to an earlier row after a later one, and a value written over.
  ds.MoveTo(4);
  // Row 4 takes texts[4] and row 2 takes texts[2], since both numbers are below 7.
  EXPECT_EQ(ds.FieldByName("T").AsString(), std::string(16384, 'z'));
  ds.MoveTo(2);
  EXPECT_EQ(ds.FieldByName("T").AsString(), std::string(127, 'x'));
  // The written text must survive leaving the row and coming back, and the integer beside it must
  // keep its value.
  ds.FieldByName("T").SetAsString("written");
  ds.MoveTo(3);
  ds.MoveTo(2);
  EXPECT_EQ(ds.FieldByName("T").AsString(), "written");
  EXPECT_EQ(ds.FieldByName("I").Value(), wholes[2]);
}
