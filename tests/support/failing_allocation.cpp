// SPDX-License-Identifier: Apache-2.0
// The global allocation functions of a test program, with a switch that makes
// every later allocation fail. Linked into a program only when it calls
// failAllocations, so other tests keep the usual ones.
#include "tests/support/failing_allocation.h"

#include "tests/support/child_process.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Allocations that may still succeed; negative: no limit.
std::atomic<long> allocationsLeft{-1};
std::atomic<long> allocationCount{0};

bool allocationAllowed() {
    ++allocationCount;
    long left = allocationsLeft.load();
    while (left > 0 && !allocationsLeft.compare_exchange_weak(left, left - 1)) {}
    return left != 0;
}
}  // namespace

void failAllocationsAfter(long count) {
    atChildEnd([] { allocationsLeft = -1; });
    allocationsLeft = count;
}

void failAllocations() { failAllocationsAfter(0); }

long allocationsMade() { return allocationCount.load(); }

void* operator new(std::size_t size) {
    void* memory = allocationAllowed() ? std::malloc(size == 0 ? 1 : size) : nullptr;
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
