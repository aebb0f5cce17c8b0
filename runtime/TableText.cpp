/*
 * Counts the terminal columns of UTF-8 text and empties or enlarges the room that the inline
 * appends of TableText fill.
 */
#include "runtime/TableText.h"

#include <ostream>

namespace runtime {

namespace {

constexpr std::size_t kPart = 64 * 1024;

}  // namespace

std::size_t Columns(std::string_view text) {
  std::size_t columns = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte tells the length: "合计" is two characters of 3 bytes, so 4 columns.
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    columns += length >= 3 ? 2 : 1;
    i += length;
  }
  return columns;
}

TableText::TableText(std::ostream& out)
    : out_(out), room_(std::make_unique_for_overwrite<char[]>(kPart)), size_(kPart) {}

// Must be called after the last piece, since destroying a TableText writes nothing.
void TableText::Flush() {
  out_.write(room_.get(), static_cast<std::streamsize>(used_));
  used_ = 0;
}

void TableText::MakeRoom(std::size_t size) {
  Flush();
  // The first room of 65536 bytes serves pieces up to 65520.
  if (size + kSlack <= size_) return;
  size_ = size + kSlack;
  room_ = std::make_unique_for_overwrite<char[]>(size_);
}

}  // namespace runtime
