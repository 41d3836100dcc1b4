// A sequence kept in the parts it was made in (parallel_parts.h) and read
// as one. Joining the parts of a million records would copy every one of
// them into fresh memory once more, only to read them once.
#ifndef KOMPENDIUM_KB_PARTED_VECTOR_H_
#define KOMPENDIUM_KB_PARTED_VECTOR_H_

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace kompendium {

template <typename T>
class PartedVector {
 public:
  // Puts `part` behind the parts so far; its elements stay where they are.
  void Append(std::vector<T> part) {
    if (part.empty()) return;
    starts_.push_back(size_);
    size_ += part.size();
    parts_.push_back(std::move(part));
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // The parts, in order, none of them empty.
  size_t part_count() const { return parts_.size(); }
  const std::vector<T>& part(size_t i) const { return parts_[i]; }
  const T& operator[](size_t i) const {
    const size_t part = static_cast<size_t>(
        std::upper_bound(starts_.begin(), starts_.end(), i) - starts_.begin() -
        1);
    return parts_[part][i - starts_[part]];
  }

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;

    const_iterator() = default;
    const_iterator(const std::vector<std::vector<T>>* parts, size_t part)
        : parts_(parts), part_(part) {}
    reference operator*() const { return (*parts_)[part_][at_]; }
    pointer operator->() const { return &**this; }
    const_iterator& operator++() {
      // No part is empty, so the next element is the next in this part or
      // the first of the next.
      if (++at_ == (*parts_)[part_].size()) {
        ++part_;
        at_ = 0;
      }
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++*this;
      return before;
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) {
      return a.part_ == b.part_ && a.at_ == b.at_;
    }

   private:
    const std::vector<std::vector<T>>* parts_ = nullptr;
    size_t part_ = 0;
    size_t at_ = 0;
  };

  const_iterator begin() const { return {&parts_, 0}; }
  const_iterator end() const { return {&parts_, parts_.size()}; }

 private:
  std::vector<std::vector<T>> parts_;  // none of them empty
  std::vector<size_t> starts_;         // the index of each part's first
  size_t size_ = 0;
};

}  // namespace kompendium

#endif  // KOMPENDIUM_KB_PARTED_VECTOR_H_
