/*
 * Holds a result in memory as packed rows and lets fields read and write one current record at a
 * time. A field stores no value: it passes its index to the dataset, which unpacks the current row
 * into a shared buffer. Loading first maps fields to cursor columns, then appends rows, runs the
 * calculated-field event over the new ones and finally sets the current record and emits
 * dataChanged. Fields must be declared before the dataset is opened.
 */
#include "host/DataSet.h"

#include <limits>

#include "host/Errors.h"
#include "host/FieldValue.h"
#include "host/ResultPacket.h"

namespace host {

namespace {

const DbValue kNull{};

}  // namespace

// DisplayLabel is declared before info_, so the name is copied before info is moved from.
TField::TField(TDataSet& owner, std::size_t index, FieldInfo info, TFieldKind kind)
    : DisplayLabel(info.name), owner_(owner), index_(index), info_(std::move(info)), kind_(kind) {}

const DbValue& TField::Value() const { return owner_.valueAt(index_); }

bool TField::IsNull() const { return std::holds_alternative<std::monostate>(Value()); }

std::string TField::AsString() const { return ValueText(Value()); }

double TField::AsFloat() const { return ValueAsFloat(Value(), info_.name); }

int TField::AsInteger() const { return ValueAsInteger(Value(), info_.name); }

void TField::SetAsString(const std::string& text) { owner_.setValueAt(index_, text); }

std::string TField::DisplayText() const {
  std::string text = AsString();
  if (OnGetText) OnGetText(const_cast<TField&>(*this), text, true);
  return text;
}

TDataSet::TDataSet(QObject* owner) : QObject(owner) {}
TDataSet::~TDataSet() = default;

TField* TDataSet::FindField(const std::string& name) const {
  for (const auto& f : fields_)
    if (SameFieldName(f->FieldName(), name)) return f.get();
  return nullptr;
}

TField& TDataSet::FieldByName(const std::string& name) const {
  TField* f = FindField(name);
  if (!f) throw HostError("Field '" + name + "' not found");
  return *f;
}

TField& TDataSet::AddField(const std::string& name, FieldType type, int size, TFieldKind kind) {
  if (active_) throw HostError("Cannot add field '" + name + "' to an open dataset");
  if (FindField(name)) throw HostError("Duplicate field name '" + name + "'");
  persistent_ = true;
  // The new field's index is the count before it is added. Each field is held by pointer, so
  // references handed out earlier survive growth of the vector.
  fields_.push_back(
      std::make_unique<TField>(*this, fields_.size(), FieldInfo{name, type, size}, kind));
  return *fields_.back();
}

void TDataSet::First() { MoveTo(0); }

void TDataSet::Last() { MoveTo(RecordCount() - 1); }

void TDataSet::MoveTo(int row) {
  bof_ = eof_ = false;
  if (rows_.empty()) {
    current_ = -1;
    bof_ = eof_ = true;
    return;
  }
  if (row < 0) row = 0;
  if (row >= RecordCount()) row = RecordCount() - 1;
  current_ = row;
  // Eof stays false even on the last row; with rows present only Next() sets it, so a loop until
  // Eof also visits that row.
  bof_ = row == 0;
}

void TDataSet::Next() {
  if (current_ + 1 < RecordCount()) {
    ++current_;
    bof_ = false;
  } else {
    eof_ = true;
  }
}

void TDataSet::Prior() {
  if (current_ > 0) {
    --current_;
    eof_ = false;
  } else {
    bof_ = true;
  }
}

void TDataSet::Close() {
  rows_.clear();
  unpackedRow_ = -1;
  current_ = -1;
  bof_ = eof_ = true;
  active_ = false;
  // Without declared fields the TField objects die here, and pointers to them with them.
  if (!persistent_) fields_.clear();
  emit dataChanged();
}

const std::vector<DbValue>& TDataSet::currentRow() const {
  // The buffer is keyed by row number alone, so code that clears the rows must also reset
  // unpackedRow_.
  if (unpackedRow_ != current_) {
    rows_.read(static_cast<std::size_t>(current_), unpacked_);
    unpackedRow_ = current_;
  }
  return unpacked_;
}

const DbValue& TDataSet::valueAt(std::size_t field) const {
  if (current_ < 0 || current_ >= RecordCount()) return kNull;
  const std::vector<DbValue>& row = currentRow();
  return field < row.size() ? row[field] : kNull;
}

void TDataSet::setValueAt(std::size_t field, DbValue value) {
  if (current_ < 0 || current_ >= RecordCount()) throw HostError("No current record");
  // Unpacks this record first; otherwise the write-back would store another row's values in it.
  currentRow();
  unpacked_.at(field) = std::move(value);
  rows_.replace(static_cast<std::size_t>(current_), unpacked_);
}

void TDataSet::LoadFromCursor(Cursor& cursor) {
  rows_.clear();
  unpackedRow_ = -1;
  active_ = false;
  ReadMoreFromCursor(cursor, std::numeric_limits<std::size_t>::max());
}

std::vector<std::size_t> TDataSet::fieldSources(const std::vector<FieldInfo>& columns) {
  std::vector<std::size_t> source;
  if (persistent_) {
    for (const auto& f : fields_) {
      std::size_t from = std::string::npos;
      if (f->FieldKind() == TFieldKind::Data) {
        for (std::size_t c = 0; c < columns.size(); ++c)
          if (SameFieldName(columns[c].name, f->FieldName())) from = c;
        if (from == std::string::npos)
          throw HostError("Field '" + f->FieldName() + "' not found in the result");
      }
      // Fields NAME and a calculated TOTAL over columns ID, NAME give {1, npos}.
      source.push_back(from);
    }
  } else {
    if (!active_) {
      fields_.clear();
      for (std::size_t c = 0; c < columns.size(); ++c)
        fields_.push_back(std::make_unique<TField>(*this, c, columns[c], TFieldKind::Data));
    }
    for (std::size_t c = 0; c < fields_.size(); ++c) source.push_back(c);
  }
  return source;
}

std::size_t TDataSet::ReadMoreFromCursor(Cursor& cursor, std::size_t count) {
  const std::vector<std::size_t> source = fieldSources(cursor.fields());
  const int before = RecordCount();
  const int current = current_;
  // Each row is taken from the cursor into one reused row, and packed from there.
  std::vector<DbValue> row;
  std::vector<DbValue> taken;
  std::size_t read = 0;
  // The count is tested first, so that reaching it does not use up a cursor row.
  while (read < count && cursor.next()) {
    if (persistent_) {
      cursor.takeRow(taken);
      row.assign(fields_.size(), DbValue{});
      for (std::size_t i = 0; i < fields_.size(); ++i)
        if (source[i] != std::string::npos) row[i] = std::move(taken[source[i]]);
    } else {
      cursor.takeRow(row);
    }
    rows_.append(row);
    ++read;
  }
  active_ = true;
  computeCalcFields(before);
  // Rows held before mean an earlier read (LoadFromCursor and Close start empty).
  if (before > 0) {
    // Calculating moved current_, so it is put back. MoveTo also clears Eof: at row 49 of 50,
    // Next() can then reach newly read row 50.
    MoveTo(current);
  } else {
    First();
  }
  emit dataChanged();
  return read;
}

void TDataSet::computeCalcFields(int from) {
  if (!OnCalcFields) return;
  // Starts at the first new row: with 100 rows held before, at row 100. The caller must restore
  // current_ afterwards.
  for (int r = from; r < RecordCount(); ++r) {
    current_ = r;
    OnCalcFields(*this);
  }
}

void TurADODataSet::LoadFromString(const std::string& packet) {
  // Decoding comes first, so a packet that raises an error leaves the rows already held untouched.
  MemoryCursor cursor(DecodeResultPacket(packet));
  LoadFromCursor(cursor);
}

}  // namespace host
