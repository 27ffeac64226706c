#pragma once
// Keeps the memory the program frees for its next use instead of handing it
// back to the system at once. Reading a large web reply builds a tree of many
// small values; the C library gave their memory back after every reading (its
// thresholds rise with the largest block freed, so it did so more the larger the
// reply), and the next reading faulted every page in again: that cost more than
// the reading itself and grew with the reply. Up to 64 MB freed are kept, and
// blocks below 32 MB come from the heap, where what is freed can serve again.
#ifdef __GLIBC__
#include <malloc.h>
#endif

inline void keepFreedMemory()
{
#ifdef __GLIBC__
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
}
