// A test seam for memory running out: once failAllocations has been called,
// every allocation through operator new in this process fails with
// std::bad_alloc, as when the address space is used up. For a child process
// that the test throws away afterwards.
#pragma once

void failAllocations();
