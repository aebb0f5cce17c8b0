// The result packet that TurADODataSet::LoadFromString reads, in any form: a malformed packet is
// a clear error, a well-formed one loads and reads field by field, and writing it out again
// gives a packet that reads the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/DataSet.h"
#include "host/Errors.h"
#include "host/ResultPacket.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string packet(reinterpret_cast<const char*>(data), size);
  host::ResultData decoded;
  try {
    decoded = host::DecodeResultPacket(packet);
  } catch (const host::HostError&) {
    return 0;
  }
  const std::string again = host::EncodeResultPacket(decoded);
  if (host::EncodeResultPacket(host::DecodeResultPacket(again)) != again) __builtin_trap();

  host::TurADODataSet dataSet;
  dataSet.LoadFromString(packet);
  if (dataSet.RecordCount() != static_cast<int>(decoded.rows.size())) __builtin_trap();
  for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) {
    for (std::size_t f = 0; f < dataSet.FieldCount(); ++f) {
      const host::TField& field = dataSet.Fields(f);
      field.AsString();
      field.DisplayText();
      try {
        field.AsFloat();
        field.AsInteger();
      } catch (const host::HostError&) {
        // A text that is not a number says so.
      }
      if (dataSet.FindField(field.FieldName()) == nullptr) __builtin_trap();
    }
  }
  return 0;
}
