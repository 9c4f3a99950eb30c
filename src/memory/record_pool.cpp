/*
 * Makes the shared pool on the first call.
 */
#include "memory/record_pool.h"

RecordPool& record_pool() {
  // Concurrent first calls still construct just one.
  static auto* const pool = new RecordPool;
  return *pool;
}
