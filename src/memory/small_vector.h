// A short list of trivially copyable values held inline, spilling to the heap
// only when it grows past its inline room.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <type_traits>

/// For lists that are short on almost every call: a structure's few members,
/// or a walk over them in the caller's frame. Only a long list allocates,
/// once per doubling or once when its room is reserved. It is copied and
/// moved as a match holding it is built and returned, but never assigned.
template <typename T, size_t N>
class SmallVector {
  static_assert(std::is_trivially_copyable_v<T>, "values are moved by copying bytes");

 public:
  SmallVector() = default;
  SmallVector(std::initializer_list<T> values) {
    for (const T& value : values) push_back(value);
  }
  SmallVector(SmallVector&& other) noexcept : size_(other.size_), capacity_(other.capacity_) {
    if (other.data_ == other.inline_) {
      std::memcpy(inline_, other.inline_, size_ * sizeof(T));
    } else {
      heap_ = std::move(other.heap_);
      data_ = heap_.get();
    }
    other.data_ = other.inline_;
    other.size_ = 0;
    other.capacity_ = N;
  }
  SmallVector(const SmallVector& other) {
    reserve(other.size_);
    std::memcpy(data_, other.data_, other.size_ * sizeof(T));
    size_ = other.size_;
  }
  SmallVector& operator=(const SmallVector&) = delete;
  SmallVector& operator=(SmallVector&&) = delete;

  void push_back(T value) {
    if (size_ == capacity_) grow(capacity_ * 2);
    data_[size_++] = value;
  }
  void pop_back() {
    assert(size_ > 0 && "pop from an empty list");
    --size_;
  }
  /// Room for `count` values in all, so that a long list is made without
  /// regrowing.
  void reserve(size_t count) {
    if (count > capacity_) grow(count);
  }
  void clear() { size_ = 0; }

  bool empty() const { return size_ == 0; }
  size_t size() const { return size_; }
  const T& operator[](size_t i) const {
    assert(i < size_ && "index out of range");
    return data_[i];
  }
  T& back() { return data_[size_ - 1]; }
  const T& front() const { return (*this)[0]; }
  const T& back() const { return (*this)[size_ - 1]; }
  const T* data() const { return data_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }

 private:
  void grow(size_t capacity) {
    auto bigger = std::make_unique_for_overwrite<T[]>(capacity);
    std::memcpy(bigger.get(), data_, size_ * sizeof(T));
    heap_ = std::move(bigger);
    data_ = heap_.get();
    capacity_ = capacity;
  }

  T inline_[N];
  T* data_ = inline_;
  size_t size_ = 0;
  size_t capacity_ = N;
  std::unique_ptr<T[]> heap_;
};
