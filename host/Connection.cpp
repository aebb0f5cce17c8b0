#include "host/Connection.h"

#include "host/Errors.h"

namespace host {

void TADODataSet::Open() {
  if (Connection == nullptr) {
    throw HostError("The dataset " + objectName().toStdString() + " has no connection");
  }
  auto cursor = Connection->gateway().query(CommandText);
  LoadFromCursor(*cursor);
}

}  // namespace host
