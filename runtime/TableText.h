#pragma once
// The text of a plain table as a printout makes it: cells filled with blanks to a width
// counted in terminal columns, at least one blank between cells.
#include <cstddef>
#include <cstring>
#include <iosfwd>
#include <memory>
#include <string_view>

#include "host/Export.h"

namespace runtime {

// Columns the text takes on a terminal: a Chinese character takes two.
VOLHOST_API std::size_t Columns(std::string_view text);

// Made piece by piece and written to a stream in large parts: a table of a thousand lines has
// tens of thousands of short pieces, each copied into room made ahead instead of one more
// write to the stream or one more growth of a text.
class VOLHOST_API TableText {
 public:
  explicit TableText(std::ostream& out);
  TableText(const TableText&) = delete;
  TableText& operator=(const TableText&) = delete;

  void Append(std::string_view piece) {
    if (piece.size() + kSlack > size_ - used_) MakeRoom(piece.size());
    Copy(room_.get() + used_, piece.data(), piece.size());
    used_ += piece.size();
  }
  // The blanks that fill `used` columns to `width` (one at least).
  void Fill(std::size_t used, std::size_t width) {
    const std::size_t blanks = used >= width ? 1 : width - used;
    if (blanks + kSlack > size_ - used_) MakeRoom(blanks);
    char* const at = room_.get() + used_;
    if (blanks <= kSlack)
      std::memcpy(at, kBlanks, kSlack);  // the bytes beyond are made again by what follows
    else
      std::memset(at, ' ', blanks);
    used_ += blanks;
  }
  void Left(std::string_view text, std::size_t width) {
    Append(text);
    Fill(Columns(text), width);
  }
  void Right(std::string_view text, std::size_t width) {
    Fill(Columns(text), width);
    Append(text);
  }
  // Writes what is made to the stream.
  void Flush();

 private:
  void MakeRoom(std::size_t size);

  // Room kept beyond every piece, so that a few blanks are written as one block.
  static constexpr std::size_t kSlack = 16;
  static constexpr char kBlanks[kSlack + 1] = "                ";

  // Most pieces are a few bytes, which two overlapping copies of a fixed size move cheaper
  // than a call of memcpy.
  static void Copy(char* to, const char* from, std::size_t size) {
    if (size >= 8 && size <= 16) {
      std::memcpy(to, from, 8);
      std::memcpy(to + size - 8, from + size - 8, 8);
    } else if (size >= 4 && size < 8) {
      std::memcpy(to, from, 4);
      std::memcpy(to + size - 4, from + size - 4, 4);
    } else if (size > 16) {
      std::memcpy(to, from, size);
    } else if (size > 0) {
      to[0] = from[0];
      to[size - 1] = from[size - 1];
      if (size == 3) to[1] = from[1];
    }
  }

  std::ostream& out_;
  std::unique_ptr<char[]> room_;
  std::size_t size_;
  std::size_t used_ = 0;  // the bytes of room_ made so far
};

}  // namespace runtime
