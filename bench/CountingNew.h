#pragma once
// Every heap allocation the program makes is counted in g_allocations: replacement operators
// new and delete. Include this in exactly one file of a benchmark program.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

// The counting operator new below pairs malloc with free on purpose; GCC's check cannot see that
// the replaced operators are the program's only ones.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

inline std::atomic<uint64_t> g_allocations{0};

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
// The nothrow pair too (std::stable_sort's buffer): the address sanitizer replaces any form
// left out, and its allocation then reaches the free() above.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
