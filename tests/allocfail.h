// allocfail.h -- running out of memory on purpose.
//
// While a LargeAllocationsFail lives, every allocation through operator
// new of at least `from` bytes made by its thread throws std::bad_alloc,
// as a full heap would; smaller ones (names, messages) still succeed.  The
// unit tests replace the global operator new for this (allocfail.cpp);
// other threads and other times are not touched.
#ifndef ALLOCFAIL_H
#define ALLOCFAIL_H

#include <cstddef>

struct LargeAllocationsFail
{
    explicit LargeAllocationsFail(size_t from);
    ~LargeAllocationsFail();
    LargeAllocationsFail(const LargeAllocationsFail &) = delete;
    LargeAllocationsFail &operator=(const LargeAllocationsFail &) = delete;
};

// allocations refused on this thread since the program began
size_t large_allocations_refused();

#endif
