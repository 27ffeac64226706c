#pragma once
// Keeps the memory the program frees for its next use instead of handing it
// back to the system at once. Reading a large web reply builds a tree of many
// small values; the C library gave their memory back after every reading (its
// thresholds rise with the largest block freed, so it did so more the larger the
// reply), and the next reading faulted every page in again: that cost more than
// the reading itself and grew with the reply.
//
// What is kept: blocks below 32 MB come from the heap, where what is freed can
// serve again, and the heap's free end goes back to the system only beyond 64
// MB. That bounds no total: what is freed below a block still in use (the values
// the program took from a reply while its tree lived) stays with the program, to
// serve the next allocations, until it ends. After a reading the program keeps
// about what the reading's tree took, several times the reply, and how many times
// depends on the reply's shape. Measured after reading one reply of 1 MB and of
// 2 MB, the most the web clients accept (ClienteInfoProducto, ClienteBaseMaestra):
//   one long text                                     5 MB and 10 MB
//   a price list, its prices taken by the program   10 MB and 19 MB
//   an object of many text members, or a list of
//   short texts                                     15 MB and 30 MB
//   a list of small numbers (a value every 4 bytes) 40 MB and 54 MB
// The whole program, after a 2 MB price list through the product-information
// client (its reply buffers on top), kept 21 to 25 MB. A 20 MB text would leave
// over 100 MB.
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
