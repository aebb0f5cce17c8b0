/*
 * Keeps voucher confirmations in HOSTCONFIRM, found by voucher type and number. Storing deletes an
 * earlier record before it inserts the new one, and removing uses the same delete statement.
 * Storing, reading and removing check the count of keys before they touch the database, so a wrong
 * call raises HostError and changes nothing.
 */
#include "runtime/Confirmation.h"

#include <QDateTime>
#include <optional>

#include "host/Errors.h"
#include "host/ResultPacket.h"
#include "host/Transaction.h"
#include "ledger/HostTables.h"

namespace runtime {

namespace {

void CheckKeys(const host::TextList& keys) {
  if (keys.size() != 2)
    throw host::HostError("A confirmation names a voucher by type and number, got " +
                          std::to_string(keys.size()) + " keys");
}

constexpr const char* kDeleteConfirmation =
    "delete from HOSTCONFIRM where CNF001 = :CNF001 and CNF002 = :CNF002";

}  // namespace

void StoreConfirmation(host::Gateway& gateway, const host::TextList& values,
                       const host::TextList& keys, const std::string& confirmedAt) {
  CheckKeys(keys);
  if (values.size() != 4)
    throw host::HostError("A confirmation takes a date, a user, a module and a text, got " +
                          std::to_string(values.size()) + " values");
  // Replacing is a delete and an insert; they go together or not at all.
  std::optional<host::Transaction> transaction;
  // A transaction is begun here only when the caller has none running; otherwise both statements
  // join the caller's, and its commit decides.
  if (!gateway.inTransaction()) transaction.emplace(gateway);
  gateway.execute(kDeleteConfirmation, {keys[0], keys[1]});
  // The list follows the columns: type and number, the four values, then the stamp in CNF007.
  gateway.execute(
      "insert into HOSTCONFIRM (CNF001, CNF002, CNF003, CNF004, CNF005, CNF006, CNF007)"
      " values (:CNF001, :CNF002, :CNF003, :CNF004, :CNF005, :CNF006, :CNF007)",
      {keys[0], keys[1], values[0], values[1], values[2], values[3], confirmedAt});
  if (transaction) transaction->Commit();
}

std::optional<ConfirmationRecord> ReadConfirmation(host::Gateway& gateway,
                                                   const host::TextList& keys) {
  CheckKeys(keys);
  auto cursor = gateway.query(
      "select CNF003, CNF004, CNF005, CNF006, CNF007 from HOSTCONFIRM"
      " where CNF001 = :CNF001 and CNF002 = :CNF002",
      {keys[0], keys[1]});
  if (!cursor->next()) return std::nullopt;
  // Column 0 is CNF003, the first one selected, not CNF001; the record's fields are filled in this
  // same order.
  auto text = [&](std::size_t column) { return host::ValueText(cursor->value(column)); };
  return ConfirmationRecord{text(0), text(1), text(2), text(3), text(4)};
}

bool HasConfirmations(host::Gateway& gateway) {
  return ledger::HasHostTable(gateway, ledger::HostTable::Confirmations);
}

void RemoveConfirmation(host::Gateway& gateway, const host::TextList& keys) {
  CheckKeys(keys);
  gateway.execute(kDeleteConfirmation, {keys[0], keys[1]});
}

// The zzz pads milliseconds to three digits, so 5 ms is written .005 and the text keeps a fixed
// width.
std::string ConfirmationTimestamp() {
  return QDateTime::currentDateTime()
      .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"))
      .toStdString();
}

}  // namespace runtime
