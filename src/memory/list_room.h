// The room that neighbour lists longer than their record's own take.
#pragma once

#include "memory/arena.h"

/// One arena for the process: lists grow and shrink all through a run, and a
/// graph with a million arcs would otherwise cost a million trips through the
/// general heap, on building and on release. Never destroyed, so that a
/// vertex released during the process's exit still finds it.
Arena& list_room();
