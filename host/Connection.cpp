/*
 * Opens a dataset by running its command text through the connection's gateway and loading the
 * rows.
 */
#include "host/Connection.h"

#include "host/Errors.h"
#include "host/ReadAhead.h"

namespace host {

TADOConnection::TADOConnection(Gateway& gateway, QObject* owner)
    : QObject(owner), gateway_(gateway) {}

// Defined here, where ReadAhead.h is included, because the header only forward-declares EarlyRead
// and unique_ptr needs the full type to delete it.
TADOConnection::~TADOConnection() = default;

void TADODataSet::Open() {
  if (Connection == nullptr) {
    throw HostError("The dataset " + objectName().toStdString() + " has no connection");
  }
  auto cursor = Connection->gateway().query(CommandText);
  LoadFromCursor(*cursor);
}

}  // namespace host
