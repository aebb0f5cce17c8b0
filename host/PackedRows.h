#pragma once
// The rows of a dataset packed into bytes: a tag for each value, then its eight bytes or its
// text's length and bytes. A row of twenty short values takes some 150 bytes instead of the
// 800 that twenty DbValues take, so a dataset of 50,000 balance rows holds 8 MiB, not 40.
#include <cstdint>
#include <vector>

#include "host/Gateway.h"

namespace host {

class PackedRows {
 public:
  std::size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }
  // The memory the rows take.
  std::size_t bytes() const;
  void clear();

  void append(const std::vector<DbValue>& row);
  // Row `index` holds `row` from now on (its old bytes stay unused until clear()).
  void replace(std::size_t index, const std::vector<DbValue>& row);
  // The values of row `index`, in `row` (resized to them; its strings' room is reused).
  void read(std::size_t index, std::vector<DbValue>& row) const;

 private:
  struct Place {
    std::uint32_t block;
    std::uint32_t offset;
  };
  Place pack(const std::vector<DbValue>& row);

  // Blocks of at least 1 MiB, never moved once written: a row lies within one block.
  std::vector<std::vector<unsigned char>> blocks_;
  std::vector<Place> rows_;
};

}  // namespace host
