// SPDX-License-Identifier: Apache-2.0
// The talvo program: everything it does is in its entry (app/entry.cpp).
#include "app/entry.h"

int main() { runProgram(); }
