#include "memory/list_room.h"

Arena& list_room() {
  static Arena* const arena = new Arena();
  return *arena;
}
