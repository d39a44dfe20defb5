// How the program's heap is kept small: a long-running program with a few
// worker threads that allocate little.
#pragma once

namespace platform {

// One heap for every thread (before any thread starts): a worker's memory,
// once freed, serves the others instead of staying reserved for it.
void use_one_heap();
// Gives the free pages of the heap back to the system (after the start,
// whose temporary data is gone then).
void release_free_memory();

}  // namespace platform
