// SPDX-License-Identifier: Apache-2.0
// A test seam for memory running out: once failAllocations has been called,
// every allocation through operator new in this process fails with
// std::bad_alloc, as when the address space is used up. For a child process
// that the test throws away afterwards.
#pragma once

void failAllocations();

// Lets `count` more allocations succeed and makes every later one fail, as
// when memory runs out at a chosen point of a run.
void failAllocationsAfter(long count);

// The allocations made through operator new since the program started.
long allocationsMade();
