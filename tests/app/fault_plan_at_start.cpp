// SPDX-License-Identifier: Apache-2.0
// talvo's test build for whole runs in a fresh process (talvo_under_faults):
// the program's own main and entry over the test build of the platform
// layer, with this file added. Before main, it hands the plan that
// TALVO_FAULT_PLAN gives to the layer's fault plans, and nothing else: the
// run then starts from the very state the shipped program starts in, with no
// reset of anything, and meets the one failure planned.
//
// The plan is "OPERATION NTH ERROR": the Nth call of the operation (read,
// write, cut, close, describe) fails with the system's error number ERROR,
// "close 3 5" for the third close. Without the variable (or with it empty)
// the run is the program's own; a plan this file cannot read ends the
// process with 125 before the run begins, saying so on standard error.
#include "platform/seams.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using platform::FaultOperation;

bool takePlan() {
    const char* plan = std::getenv("TALVO_FAULT_PLAN");
    if (plan == nullptr || *plan == '\0') return false;
    struct Named {
        const char* name;
        FaultOperation operation;
    } const operations[] = {
        {"read", FaultOperation::read},   {"write", FaultOperation::write},       {"cut", FaultOperation::cut},
        {"close", FaultOperation::close}, {"describe", FaultOperation::describe},
    };
    char name[16] = "";
    int nth = 0;
    int error = 0;
    char rest = 0;
    if (std::sscanf(plan, "%15s %d %d %c", name, &nth, &error, &rest) == 3 && nth > 0 && error != 0) {
        for (const Named& named : operations) {
            if (std::strcmp(name, named.name) != 0) continue;
            platform::injectFault(named.operation, nth, error);
            return true;
        }
    }
    std::fprintf(stderr, "TALVO_FAULT_PLAN: not a plan: %s\n", plan);
    std::exit(125);
}

[[maybe_unused]] const bool planned = takePlan();

}  // namespace
