// The sort of a pane's entries: a middle-pivot quicksort whose handling of equal keys is part of the
// listing's behaviour (entries with equal keys end in the order this algorithm leaves them), run over
// compact (key, index) pairs so that the entries themselves move only once.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace karvo {

template <typename Key>
struct KeyedIndex {
  Key key;
  uint32_t index;
};

// A byte-string key with its first 8 × Words bytes packed big-endian, so most comparisons need no
// access to the string itself. Orders exactly as the bytes compare as unsigned characters.
template <int Words>
struct BytesKey {
  uint64_t head[Words] = {};
  std::string_view bytes;

  explicit BytesKey(std::string_view b = {}) : bytes(b) {
    for (size_t i = 0; i < 8 * Words; ++i) {
      head[i / 8] = head[i / 8] << 8 | (i < b.size() ? static_cast<unsigned char>(b[i]) : 0u);
    }
  }
  friend bool operator<(const BytesKey& a, const BytesKey& b) {
    for (int w = 0; w < Words; ++w) {
      if (a.head[w] != b.head[w]) return a.head[w] < b.head[w];
    }
    // Equal heads: equal first bytes, or one string ends inside them (zero padding); the plain
    // comparison settles both.
    return a.bytes < b.bytes;
  }
};

// Sorts ascending: pivot = key of the middle element, I and J move inwards and swap, the left part is
// sorted on its own and the loop continues with the right part. Sub-ranges are disjoint, so keeping them
// on a stack instead of recursing gives the same order without deep recursion.
template <typename Key>
void PaneQuickSort(std::vector<KeyedIndex<Key>>& a) {
  if (a.size() < 2) return;
  std::vector<std::pair<ptrdiff_t, ptrdiff_t>> pending{{0, static_cast<ptrdiff_t>(a.size()) - 1}};
  while (!pending.empty()) {
    auto [left, right] = pending.back();
    pending.pop_back();
    ptrdiff_t i;
    do {
      i = left;
      ptrdiff_t j = right;
      const Key pivot = a[static_cast<size_t>((left + right) / 2)].key;
      do {
        while (a[static_cast<size_t>(i)].key < pivot) ++i;
        while (pivot < a[static_cast<size_t>(j)].key) --j;
        if (i <= j) {
          std::swap(a[static_cast<size_t>(i)], a[static_cast<size_t>(j)]);
          ++i;
          --j;
        }
      } while (i <= j);
      if (left < j) pending.emplace_back(left, j);
      left = i;
    } while (i < right);
  }
}

}  // namespace karvo
