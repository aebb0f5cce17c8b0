/*
 * Reverses the rows of a query without ORDER BY by first reading the inner cursor to its end into
 * memory.
 */
#include "support/UnorderedGateway.h"

#include <QString>
#include <algorithm>

#include "host/ResultPacket.h"

namespace testsupport {

std::unique_ptr<host::Cursor> UnorderedGateway::query(const std::string& sql,
                                                      const host::ParamRow& params) {
  auto cursor = inner_.query(sql, params);
  // The whole text is searched, so an ORDER BY inside a subquery also leaves the rows as they
  // came.
  if (QString::fromStdString(sql).contains(QStringLiteral("order by"), Qt::CaseInsensitive))
    return cursor;
  host::ResultData data{cursor->fields(), {}};
  while (cursor->next()) cursor->takeRow(data.rows.emplace_back());
  std::reverse(data.rows.begin(), data.rows.end());
  if (data.rows.size() > 1) ++reordered_;
  return std::make_unique<host::MemoryCursor>(std::move(data));
}

}  // namespace testsupport
