// The global allocation functions of a test program, with a switch that makes
// every later allocation fail. Linked into a program only when it calls
// failAllocations, so other tests keep the usual ones.
#include "tests/support/failing_allocation.h"

#include "tests/support/child_process.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> allocationsFail{false};
}  // namespace

void failAllocations() {
    atChildEnd([] { allocationsFail = false; });
    allocationsFail = true;
}

void* operator new(std::size_t size) {
    void* memory = allocationsFail.load() ? nullptr : std::malloc(size == 0 ? 1 : size);
    if (memory == nullptr) throw std::bad_alloc();
    return memory;
}

void* operator new[](std::size_t size) { return operator new(size); }

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
