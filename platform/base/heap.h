#pragma once

namespace base {

// Gives the C library's free heap back to the system: after a large piece of work freed its
// memory in the middle of the heap, which the library keeps unless told. Nothing where the
// library has no such call.
void GiveBackFreeHeap();

}  // namespace base
