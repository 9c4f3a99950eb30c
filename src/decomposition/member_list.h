// The member list of a recognised structure: a few plain vertex handles.
#pragma once

#include "memory/small_vector.h"

class Vertex;

/// An ordered list of non-owning vertex handles. Most structures have two to
/// four members, which are held inline without allocating; a case with many
/// branches spills to the heap.
using MemberList = SmallVector<Vertex*, 5>;
