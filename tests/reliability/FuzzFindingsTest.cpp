// Inputs the fuzzers found, kept as tests so that the sanitizer build replays them.
#include <gtest/gtest.h>

#include "host/Errors.h"
#include "sql/TsqlCompat.h"

namespace reliability {
namespace {

// A table list that ends with its comma once read past the last token.
TEST(FuzzFindings, TableListEndingInACommaIsTranslatedOrRefused) {
  for (const char* sql : {"select a from T,", "select a from T, U,", "delete from T,"}) {
    SCOPED_TRACE(sql);
    try {
      sqldb::TranslateTsql(sql);
    } catch (const host::DbError&) {
      // Refused is as good as translated; reading beyond the text is not.
    }
  }
}

}  // namespace
}  // namespace reliability
