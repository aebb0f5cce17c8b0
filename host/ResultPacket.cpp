/*
 * Writes a query result as a text packet and reads it back. Encoding emits the header, one line
 * per row and a closing line, either from a cursor as it advances or from rows already in memory.
 * Decoding cuts the packet into lines, checks the frame, then splits each line into cells and
 * converts them by their tags. Because tabs and line breaks within texts are escaped, raw ones are
 * only separators, and the packet can be split before any value is interpreted. Malformed input
 * ends in a HostError, not a partial result.
 */
#include "host/ResultPacket.h"

#include <charconv>
#include <cstdlib>

#include "host/Errors.h"

// Packet layout, one record per line, values separated by tabs:
//   VOLPKT 1
//   <field count>
//   <name> <TAB> T|I|F <TAB> <data size>        one line per field
//   <value> <TAB> <value> ...                   one line per row
//   END
// A value is "~" for NULL, "s" + escaped text, "i" + integer or "f" + shortest real.
// Escapes: \\ \t \n \r.
namespace host {

namespace {

constexpr const char* kMagic = "VOLPKT 1";

// The backslash itself must be escaped too: otherwise a text holding a backslash and a "t" would
// come back as a tab.
void AppendEscaped(std::string& out, const std::string& text) {
  for (char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
}

char TypeCode(FieldType type) {
  switch (type) {
    case FieldType::Integer:
      return 'I';
    case FieldType::Float:
      return 'F';
    case FieldType::Text:
      break;
  }
  return 'T';
}

// The tag keeps apart values that would look alike: NULL is "~", an empty text is "s" and the text
// "~" is "s~".
void AppendValue(std::string& out, const DbValue& value) {
  if (std::holds_alternative<std::monostate>(value)) {
    out += '~';
  } else if (auto* i = std::get_if<std::int64_t>(&value)) {
    out += 'i';
    out += std::to_string(*i);
  } else if (auto* d = std::get_if<double>(&value)) {
    char buffer[64];
    // Without a precision, to_chars writes the shortest digits that parse back to the same double,
    // whatever the locale: 0.1 gives "f0.1". The buffer is ample for that form.
    auto r = std::to_chars(buffer, buffer + sizeof buffer, *d);
    out += 'f';
    out.append(buffer, r.ptr);
  } else {
    out += 's';
    AppendEscaped(out, std::get<std::string>(value));
  }
}

void AppendHeader(std::string& out, const std::vector<FieldInfo>& fields) {
  out += kMagic;
  out += '\n';
  out += std::to_string(fields.size());
  out += '\n';
  for (const auto& f : fields) {
    AppendEscaped(out, f.name);
    out += '\t';
    out += TypeCode(f.type);
    out += '\t';
    out += std::to_string(f.dataSize);
    out += '\n';
  }
}

void AppendRow(std::string& out, const std::vector<DbValue>& row) {
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (i) out += '\t';
    AppendValue(out, row[i]);
  }
  out += '\n';
}

// Being noreturn, it lets the checks below go on as if their condition held, with no return or
// break after the call.
[[noreturn]] void Malformed(const std::string& why) {
  throw HostError("Malformed result packet: " + why);
}

// Splits one line into tab-separated cells, undoing the escapes.
std::vector<std::string> SplitCells(const std::string& line) {
  // Starting with one cell makes a line with n tabs give n + 1 cells; an empty line gives one
  // empty cell.
  std::vector<std::string> cells(1);
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (c == '\t') {
      cells.emplace_back();
    } else if (c == '\\') {
      // Steps onto the escaped character, so that it is consumed together with its backslash.
      if (++i == line.size()) Malformed("escape at end of line");
      switch (line[i]) {
        case '\\':
          cells.back() += '\\';
          break;
        case 't':
          cells.back() += '\t';
          break;
        case 'n':
          cells.back() += '\n';
          break;
        case 'r':
          cells.back() += '\r';
          break;
        default:
          Malformed("unknown escape");
      }
    } else {
      cells.back() += c;
    }
  }
  return cells;
}

// The whole text must be the number: "12x", " 12", "+12" and an empty text are refused, as is a
// value out of T's range or a minus sign for an unsigned T.
template <class T>
T ParseNumber(const std::string& text, const char* what) {
  T value{};
  auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || text.empty())
    Malformed(std::string("bad ") + what + " '" + text + "'");
  return value;
}

}  // namespace

void MemoryCursor::takeRow(std::vector<DbValue>& row) {
  // Each value as value() finds it, so that a row without it fails as it does there.
  row.resize(data_.fields.size());
  // The values are moved out of the cursor's own data, so the current row must not be read again
  // through value() afterwards.
  for (std::size_t c = 0; c < row.size(); ++c) row[c] = std::move(data_.rows.at(row_).at(c));
}

std::string EncodeResultPacket(Cursor& cursor) {
  std::string out;
  const auto& fields = cursor.fields();
  AppendHeader(out, fields);
  std::vector<DbValue> row(fields.size());
  while (cursor.next()) {
    // Copies into one row buffer that serves the whole loop, leaving the cursor's values in place.
    for (std::size_t i = 0; i < fields.size(); ++i) row[i] = cursor.value(i);
    AppendRow(out, row);
  }
  out += "END\n";
  return out;
}

std::string EncodeResultPacket(const ResultData& data) {
  std::string out;
  AppendHeader(out, data.fields);
  for (const auto& row : data.rows) {
    // Caught while encoding, since a row of another width would only be refused by the decoder
    // later.
    if (row.size() != data.fields.size()) throw HostError("Result row has the wrong width");
    AppendRow(out, row);
  }
  out += "END\n";
  return out;
}

ResultData DecodeResultPacket(const std::string& packet) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < packet.size()) {
    std::size_t end = packet.find('\n', start);
    // Each line must end in a line break, the last included, so a packet cut off within "END" or
    // just after it is refused.
    if (end == std::string::npos) Malformed("last line not terminated");
    lines.push_back(packet.substr(start, end - start));
    start = end + 1;
  }
  if (lines.size() < 3 || lines[0] != kMagic) Malformed("missing header");
  if (lines.back() != "END") Malformed("missing end");
  std::size_t count = ParseNumber<std::size_t>(lines[1], "field count");
  // The 3 stands for the magic, count and END lines: two fields need at least five lines. Testing
  // the upper limit first keeps count + 3 from overflowing, and the line test keeps the field loop
  // within the packet.
  if (count == 0 || count > 4096 || lines.size() < count + 3) Malformed("bad field count");

  ResultData data;
  for (std::size_t i = 0; i < count; ++i) {
    auto cells = SplitCells(lines[2 + i]);
    if (cells.size() != 3 || cells[1].size() != 1) Malformed("bad field line");
    FieldInfo f;
    f.name = cells[0];
    switch (cells[1][0]) {
      case 'T':
        f.type = FieldType::Text;
        break;
      case 'I':
        f.type = FieldType::Integer;
        break;
      case 'F':
        f.type = FieldType::Float;
        break;
      default:
        Malformed("bad field type");
    }
    f.dataSize = ParseNumber<int>(cells[2], "data size");
    if (f.dataSize < 0) Malformed("negative data size");
    data.fields.push_back(std::move(f));
  }
  for (std::size_t l = 2 + count; l + 1 < lines.size(); ++l) {
    // A row of one empty text is "s"; an empty line is never a row.
    auto cells = SplitCells(lines[l]);
    if (cells.size() != count) Malformed("row with the wrong number of values");
    std::vector<DbValue> row;
    row.reserve(count);
    for (auto& cell : cells) {
      // Must precede the two uses below, which need at least the tag character.
      if (cell.empty()) Malformed("empty value");
      const std::string body = cell.substr(1);
      switch (cell[0]) {
        case '~':
          if (!body.empty()) Malformed("bad NULL");
          row.emplace_back(std::monostate{});
          break;
        case 's':
          // The escapes are already undone by SplitCells, so the text is taken as it is.
          row.emplace_back(body);
          break;
        case 'i':
          row.emplace_back(ParseNumber<std::int64_t>(body, "integer"));
          break;
        case 'f':
          row.emplace_back(ParseNumber<double>(body, "real"));
          break;
        default:
          Malformed("bad value tag");
      }
    }
    data.rows.push_back(std::move(row));
  }
  return data;
}

}  // namespace host
