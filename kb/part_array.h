// An array whose elements are made in parts at once (parallel_parts.h).
//
// The first touch of a page of fresh memory costs microseconds (the kernel
// finds, clears and maps it): filling an array of a million records on one
// thread spends most of its time there, while threads touching their own
// parts take the pages side by side. A std::vector clears every element on
// the thread that sizes it, so the large arrays of the loading are made
// here instead (PartArray, for trivially copyable and destructible
// elements), or sized uncleared (UnclearedVector) and then filled in parts.
// Both take their memory from array_blocks.h, which keeps large blocks for
// the next stage while a base loads.
#ifndef KOMPENDIUM_KB_PART_ARRAY_H_
#define KOMPENDIUM_KB_PART_ARRAY_H_

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "kb/array_blocks.h"
#include "kb/parallel_parts.h"

namespace kompendium {

template <typename T>
class PartArray {
  static_assert(std::is_trivially_copyable_v<T> &&
                std::is_trivially_destructible_v<T>);

 public:
  PartArray() = default;
  // `n` elements, element i made by make(i), in parts of `per_part`
  // elements or more.
  template <typename Make>
  PartArray(size_t n, size_t per_part, Make make) : PartArray(n) {
    RunPartsOver(n, PartCount(n, per_part),
                 [&](size_t i, size_t) { Set(i, make(i)); });
  }
  // `n` elements not made yet: each must be Set before it is read.
  static PartArray Unset(size_t n) { return PartArray(n); }

  void Set(size_t i, const T& value) { ::new (data_.get() + i) T(value); }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T* data() { return data_.get(); }
  const T* data() const { return data_.get(); }
  T& operator[](size_t i) { return data_.get()[i]; }
  const T& operator[](size_t i) const { return data_.get()[i]; }
  T* begin() { return data(); }
  T* end() { return data() + size_; }
  const T* begin() const { return data(); }
  const T* end() const { return data() + size_; }
  operator std::span<const T>() const { return {data(), size_}; }  // NOLINT

 private:
  explicit PartArray(size_t n)
      : data_(n == 0
                  ? nullptr
                  : static_cast<T*>(TakeArrayBlock(n * sizeof(T), alignof(T))),
              Free{n}),
        size_(n) {}

  struct Free {
    size_t n;
    void operator()(T* p) const {
      GiveArrayBlock(p, n * sizeof(T), alignof(T));
    }
  };
  std::unique_ptr<T, Free> data_{nullptr, Free{0}};
  size_t size_ = 0;
};

// An allocator whose construction without a value default-initialises, and
// leaves a trivially copyable element as it is, so that a vector using it
// (UnclearedVector) leaves the elements resize adds as the memory holds
// them (an int, a view uncleared) and an array sized and then filled in
// parts is first touched by the parts. Every other construction
// is the standard one: resize(n, value) and push_back set their values.
template <typename T>
struct DefaultInitAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = DefaultInitAllocator<U>;
  };
  DefaultInitAllocator() = default;
  template <typename U>
  DefaultInitAllocator(const DefaultInitAllocator<U>&) noexcept {}  // NOLINT
  T* allocate(size_t n) {
    return static_cast<T*>(TakeArrayBlock(n * sizeof(T), alignof(T)));
  }
  void deallocate(T* p, size_t n) {
    GiveArrayBlock(p, n * sizeof(T), alignof(T));
  }
  template <typename U>
  void construct(U* p) {
    // A trivially copyable element (a view, whose own constructor would
    // write it) is left as the memory holds it too: the array's storage
    // already holds such objects, to be assigned before they are read.
    if constexpr (!(std::is_trivially_copyable_v<U> &&
                    std::is_trivially_destructible_v<U>)) {
      ::new (static_cast<void*>(p)) U;
    }
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

template <typename T>
using UnclearedVector = std::vector<T, DefaultInitAllocator<T>>;

// The elements of `parts` one after another, each part copied to its
// place at once.
template <typename T>
PartArray<T> JoinedInParts(const std::vector<std::vector<T>>& parts) {
  std::vector<size_t> first(parts.size() + 1, 0);
  for (size_t i = 0; i < parts.size(); ++i) {
    first[i + 1] = first[i] + parts[i].size();
  }
  PartArray<T> joined = PartArray<T>::Unset(first.back());
  RunParts(parts.size(), [&](size_t i) {
    for (size_t k = 0; k < parts[i].size(); ++k) {
      joined.Set(first[i] + k, parts[i][k]);
    }
  });
  return joined;
}

// `n` copies of `value` in `v`, written in parts at once.
template <typename T>
void AssignInParts(UnclearedVector<T>& v, size_t n, const T& value) {
  v.clear();
  v.resize(n);
  RunPartsOver(n, PartCount(n, size_t{1} << 14),
               [&](size_t i, size_t) { v[i] = value; });
}

}  // namespace kompendium

#endif  // KOMPENDIUM_KB_PART_ARRAY_H_
