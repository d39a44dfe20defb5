/*
 * Limits malloc to one arena, and returns freed heap memory to the system on request.
 */
#include "platform/memory_use.h"

#include <malloc.h>

namespace platform {

void use_one_heap() { mallopt(M_ARENA_MAX, 1); }

void release_free_memory() { malloc_trim(0); }

}  // namespace platform
