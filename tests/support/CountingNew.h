// Replaces the global operator new with one that counts every call, for the tests that prove a
// frame allocates nothing. Include it in exactly one source file of a binary of its own.
#pragma once
#include <atomic>
#include <cstdlib>
#include <new>

namespace swtest {
inline std::atomic<long long> g_news{0};
inline long long allocations() { return g_news.load(std::memory_order_relaxed); }
}  // namespace swtest

void* operator new(std::size_t n) {
    swtest::g_news.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
// The library's temporary buffers ask for the nothrow form; it must pair with the delete below.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    swtest::g_news.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
