#include "memory/list_room.h"

namespace {

// The current run's arena. A thread-local pointer costs a load where a
// process-wide arena cost none; lists take room once per list, not per arc.
thread_local Arena* t_list_room = nullptr;

}  // namespace

Arena& list_room() {
  if (t_list_room != nullptr) return *t_list_room;
  // Never destroyed, so that a vertex released during the process's exit
  // still finds it.
  static Arena* const process_arena = new Arena();
  return *process_arena;
}

CurrentListRoom::CurrentListRoom(Arena& arena) : previous_(t_list_room) { t_list_room = &arena; }

CurrentListRoom::~CurrentListRoom() { t_list_room = previous_; }
