// The room that neighbour lists longer than their record's own take.
#pragma once

#include "memory/arena.h"

/// The arena this thread's lists take their room from: the one the current
/// run installed, or else one for the process (for graphs built outside a
/// run, as tests do). Lists grow and shrink all through a run, and a graph
/// with a million arcs would otherwise cost a million trips through the
/// general heap, on building and on release. A list gives its room back to
/// the arena it came from, so it must be released while that arena is
/// current: a run releases its graph before it ends.
Arena& list_room();

/// Makes `arena` this thread's list room while it lives: a run's own, so
/// that all the room its graph took goes back when the run ends, whole,
/// where blocks given back one by one would be pieces the next graph's
/// lists could not use.
class CurrentListRoom {
 public:
  explicit CurrentListRoom(Arena& arena);
  ~CurrentListRoom();
  CurrentListRoom(const CurrentListRoom&) = delete;
  CurrentListRoom& operator=(const CurrentListRoom&) = delete;

 private:
  Arena* previous_;
};
