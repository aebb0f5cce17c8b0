#pragma once
// In-memory datasets of the control package: fields with names, types, data sizes and nulls,
// a current record, calculated fields and get-text events.
#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/Export.h"
#include "host/Gateway.h"
#include "host/PackedRows.h"

namespace host {

class TDataSet;

enum class TFieldKind { Data, Calculated };

class VOLHOST_API TField {
 public:
  TField(TDataSet& owner, std::size_t index, FieldInfo info, TFieldKind kind);

  const std::string& FieldName() const { return info_.name; }
  FieldType DataType() const { return info_.type; }
  // Data size as the result reported it (text: declared length + 1).
  int DataSize() const { return info_.dataSize; }
  TFieldKind FieldKind() const { return kind_; }
  std::size_t Index() const { return index_; }
  TDataSet& DataSet() const { return owner_; }

  bool IsNull() const;
  // Texts of numbers are written without needless zeros; NULL reads as the empty text.
  std::string AsString() const;
  // NULL reads as 0; a text that is not a number raises HostError.
  double AsFloat() const;
  int AsInteger() const;  // reals are rounded to the nearest whole number
  const DbValue& Value() const;
  // Writes the field of the current record (calculated fields, during OnCalcFields).
  void SetAsString(const std::string& text);

  // The text shown for the current record: AsString(), passed through OnGetText when set.
  std::string DisplayText() const;

  // Display settings used by the grid.
  std::string DisplayLabel;
  int DisplayWidth = 10;
  bool Visible = true;
  // Fills `text` for display (displayText true) or for editing.
  std::function<void(TField& sender, std::string& text, bool displayText)> OnGetText;

 private:
  TDataSet& owner_;
  std::size_t index_;
  FieldInfo info_;
  TFieldKind kind_;
};

// A dataset whose rows are all held in memory, with a current record.
class VOLHOST_API TDataSet : public QObject {
  Q_OBJECT
 public:
  explicit TDataSet(QObject* owner = nullptr);
  ~TDataSet() override;

  // Fields.
  std::size_t FieldCount() const { return fields_.size(); }
  TField& Fields(std::size_t i) const { return *fields_.at(i); }
  TField* FindField(const std::string& name) const;    // case-insensitive, nullptr if absent
  TField& FieldByName(const std::string& name) const;  // raises HostError if absent
  // Declares a field before the data arrive (persistent fields of a form design).
  TField& AddField(const std::string& name, FieldType type, int size,
                   TFieldKind kind = TFieldKind::Data);

  // Navigation.
  int RecordCount() const { return static_cast<int>(rows_.size()); }
  bool IsEmpty() const { return rows_.empty(); }
  bool Eof() const { return eof_; }
  bool Bof() const { return bof_; }
  int RecNo() const { return current_; }  // 0-based; -1 when empty
  void First();
  void Next();
  void Prior();
  void Last();
  void MoveTo(int row);

  bool Active() const { return active_; }
  void Close();

  // Called for each record as it is read, to fill the calculated fields.
  std::function<void(TDataSet&)> OnCalcFields;

  // Reads every row of a cursor. With persistent fields, the cursor's columns are matched to
  // them by name; otherwise the cursor's columns become the fields.
  void LoadFromCursor(Cursor& cursor);
  // Reads at most `count` more rows of a cursor that an earlier call (or LoadFromCursor) read
  // from, after the rows already held; the first call on an inactive dataset sets its fields
  // up as LoadFromCursor does. Gives how many rows it read: fewer than `count` at the end.
  // The current record stays where it was (the first one when there was none).
  std::size_t ReadMoreFromCursor(Cursor& cursor, std::size_t count);

 signals:
  void dataChanged();

 protected:
  const DbValue& valueAt(std::size_t field) const;
  void setValueAt(std::size_t field, DbValue value);

 private:
  friend class TField;
  // Fills the calculated fields of the rows from `from` on.
  void computeCalcFields(int from = 0);
  // Where each field takes its value from in the cursor (npos: calculated or absent); without
  // persistent fields, the cursor's columns become the fields first.
  std::vector<std::size_t> fieldSources(const std::vector<FieldInfo>& columns);
  // The values of the current record (there is one), unpacked.
  const std::vector<DbValue>& currentRow() const;
  std::vector<std::unique_ptr<TField>> fields_;
  // The rows, packed; the current one is unpacked when a field first reads it, and its values
  // stay valid until the dataset moves to another row or changes.
  PackedRows rows_;
  mutable std::vector<DbValue> unpacked_;
  mutable int unpackedRow_ = -1;
  int current_ = -1;
  bool eof_ = true;
  bool bof_ = true;
  bool active_ = false;
  bool persistent_ = false;
};

// The dataset of a GetSQLData result.
class VOLHOST_API TurADODataSet : public TDataSet {
  Q_OBJECT
 public:
  explicit TurADODataSet(QObject* owner = nullptr) : TDataSet(owner) {}
  // Loads a result packet made by the host (see ResultPacket.h). Raises HostError when the
  // text is not a well-formed packet.
  void LoadFromString(const std::string& packet);
};

// The open dataset that DoMyQuery hands out; it stays the host's.
class VOLHOST_API TurADOQueryView : public TDataSet {
  Q_OBJECT
 public:
  explicit TurADOQueryView(QObject* owner = nullptr) : TDataSet(owner) {}
};

}  // namespace host
