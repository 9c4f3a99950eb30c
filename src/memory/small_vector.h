// A short list of trivially copyable values held inline, spilling to the heap
// only when it grows past its inline room.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>

/// For scratch lists that are short on almost every call: a walk over a
/// structure's few members keeps them in the caller's frame, and only a long
/// walk allocates, once per doubling. Moves and copies are not needed.
template <typename T, size_t N>
class SmallVector {
  static_assert(std::is_trivially_copyable_v<T>, "values are moved by copying bytes");

 public:
  SmallVector() = default;
  SmallVector(const SmallVector&) = delete;
  SmallVector& operator=(const SmallVector&) = delete;

  void push_back(T value) {
    if (size_ == capacity_) grow();
    data_[size_++] = value;
  }
  void pop_back() {
    assert(size_ > 0 && "pop from an empty list");
    --size_;
  }
  T& back() { return data_[size_ - 1]; }
  const T& operator[](size_t i) const { return data_[i]; }
  void clear() { size_ = 0; }
  bool empty() const { return size_ == 0; }
  size_t size() const { return size_; }
  const T* data() const { return data_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }

 private:
  void grow() {
    auto bigger = std::make_unique_for_overwrite<T[]>(capacity_ * 2);
    std::memcpy(bigger.get(), data_, size_ * sizeof(T));
    heap_ = std::move(bigger);
    data_ = heap_.get();
    capacity_ *= 2;
  }

  T inline_[N];
  T* data_ = inline_;
  size_t size_ = 0;
  size_t capacity_ = N;
  std::unique_ptr<T[]> heap_;
};
