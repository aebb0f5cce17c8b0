#pragma once
// The ADO connection and command of the base form, and the ADO dataset that a form design
// opens on that connection (the account list, for instance).
#include <QObject>
#include <memory>
#include <string>

#include "host/DataSet.h"
#include "host/Export.h"
#include "host/Gateway.h"

namespace host {

struct EarlyRead;

class VOLHOST_API TADOConnection : public QObject {
  Q_OBJECT
 public:
  TADOConnection(Gateway& gateway, QObject* owner = nullptr);
  ~TADOConnection() override;
  Gateway& gateway() const { return gateway_; }
  std::string Provider = "SQLOLEDB.1";
  // A query read ahead before it was asked for (host/ReadAhead.h); stopped with the connection.
  std::unique_ptr<EarlyRead> earlyRead;

 private:
  Gateway& gateway_;
};

class VOLHOST_API TADOCommand : public QObject {
  Q_OBJECT
 public:
  explicit TADOCommand(QObject* owner = nullptr) : QObject(owner) {}
  TADOConnection* Connection = nullptr;
  std::string CommandText;
};

enum class TCursorType { ctStatic, ctKeyset, ctDynamic, ctOpenForwardOnly };

// A dataset that runs its own command text on a connection. Fields declared before Open()
// (persistent and calculated fields) keep their order and settings.
class VOLHOST_API TADODataSet : public TDataSet {
  Q_OBJECT
 public:
  explicit TADODataSet(QObject* owner = nullptr) : TDataSet(owner) {}
  TADOConnection* Connection = nullptr;
  std::string CommandText;
  TCursorType CursorType = TCursorType::ctStatic;
  // Runs CommandText on Connection and reads every row; raises on a database error.
  void Open();
};

// Points a grid at a dataset.
class VOLHOST_API TDataSource : public QObject {
  Q_OBJECT
 public:
  explicit TDataSource(QObject* owner = nullptr) : QObject(owner) {}
  TDataSet* DataSet = nullptr;
};

}  // namespace host
