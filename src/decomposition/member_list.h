// The member list of a recognised structure: a few plain vertex handles.
#pragma once

#include <cassert>
#include <cstddef>
#include <vector>

class Vertex;

/// An ordered list of non-owning vertex handles. Most structures have two to
/// four members, which are held inline without allocating; a case with many
/// branches spills to the heap.
class MemberList {
 public:
  MemberList() = default;
  MemberList(std::initializer_list<Vertex*> members) {
    for (Vertex* m : members) push_back(m);
  }

  void push_back(Vertex* v) {
    if (spill_.empty() && size_ < kInline) {
      inline_[size_++] = v;
      return;
    }
    if (spill_.empty()) spill_.assign(inline_, inline_ + size_);
    spill_.push_back(v);
    ++size_;
  }

  /// Room for `count` members in all, so that a case of many branches is
  /// listed without regrowing.
  void reserve(size_t count) {
    if (count <= kInline) return;
    if (spill_.empty()) spill_.assign(inline_, inline_ + size_);
    spill_.reserve(count);
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  Vertex* const* begin() const { return spill_.empty() ? inline_ : spill_.data(); }
  Vertex* const* end() const { return begin() + size_; }
  Vertex* operator[](size_t i) const {
    assert(i < size_ && "member index out of range");
    return begin()[i];
  }
  Vertex* front() const { return (*this)[0]; }
  Vertex* back() const { return (*this)[size_ - 1]; }

 private:
  static constexpr size_t kInline = 5;
  Vertex* inline_[kInline] = {};
  std::vector<Vertex*> spill_;
  size_t size_ = 0;
};
