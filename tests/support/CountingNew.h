// Replaces the global operator new with one that counts every call, for the tests that prove a
// frame allocates nothing. Include it in exactly one source file of a binary of its own.
// `allocations()` is the calling thread's count: what other threads do meanwhile (the worker
// rendering clips ahead) is not the frame's.
#pragma once
#include <cstdlib>
#include <new>

namespace swtest {
inline thread_local long long t_news = 0;
inline long long allocations() { return t_news; }
}  // namespace swtest

void* operator new(std::size_t n) {
    ++swtest::t_news;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
// The library's temporary buffers ask for the nothrow form; it must pair with the delete below.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    ++swtest::t_news;
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
