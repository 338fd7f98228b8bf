// allocfail.cpp -- the unit tests' operator new: malloc, unless the thread
// has asked for large allocations to fail.  Every form of new and delete is
// replaced so that each block is taken with malloc and given back with
// free, whichever form took it (the address sanitizer checks the pairs).
#include "allocfail.h"

#include <cstdint>
#include <cstdlib>
#include <new>

static thread_local size_t fail_from = SIZE_MAX;
static thread_local size_t refused;

LargeAllocationsFail::LargeAllocationsFail(size_t from)
{
    fail_from = from;
}

LargeAllocationsFail::~LargeAllocationsFail()
{
    fail_from = SIZE_MAX;
}

size_t large_allocations_refused()
{
    return refused;
}

void *operator new(size_t n)
{
    if (n >= fail_from)
    {
        refused++;
        throw std::bad_alloc();
    }
    if (void *p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}

void *operator new[](size_t n)
{
    return operator new(n);
}

void *operator new(size_t n, const std::nothrow_t &) noexcept
{
    try
    {
        return operator new(n);
    }
    catch (const std::bad_alloc &)
    {
        return nullptr;
    }
}

void *operator new[](size_t n, const std::nothrow_t &t) noexcept
{
    return operator new(n, t);
}

void operator delete(void *p) noexcept
{
    std::free(p);
}

void operator delete[](void *p) noexcept
{
    std::free(p);
}

void operator delete(void *p, size_t) noexcept
{
    std::free(p);
}

void operator delete[](void *p, size_t) noexcept
{
    std::free(p);
}

void operator delete(void *p, const std::nothrow_t &) noexcept
{
    std::free(p);
}

void operator delete[](void *p, const std::nothrow_t &) noexcept
{
    std::free(p);
}
