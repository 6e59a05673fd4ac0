// SPDX-License-Identifier: Apache-2.0
// Fault plans, in the test build only: a test names the Nth call of an
// operation that is to fail and the error it fails with (or a write to catch
// in flight), and may watch every call.
#include "platform/seams.h"

#include <atomic>

namespace platform {
namespace {

// Atomic: the console-event thread's calls meet the plans too.
struct FaultPlan {
    std::atomic<int> callsLeft{0};  // 0: no fault planned
    std::atomic<int> error{0};
    std::atomic<std::size_t> transferred{0};
    std::atomic<void (*)()> interlude{nullptr};
    std::atomic<bool> takesNothing{false};
};

FaultPlan plans[static_cast<int>(FaultOperation::count_)];
std::atomic<CallObserver> observer{nullptr};

FaultPlan& planFor(FaultOperation operation) { return plans[static_cast<int>(operation)]; }

// The plan's fields first and its count last, so that a call on another
// thread never takes a plan half set.
void setPlan(FaultOperation operation, int nth, const Fault& fault) {
    FaultPlan& plan = planFor(operation);
    plan.error = fault.error;
    plan.transferred = fault.transferred;
    plan.interlude = fault.interlude;
    plan.takesNothing = fault.takesNothing;
    plan.callsLeft = nth;
}

}  // namespace

void injectFault(FaultOperation operation, int nth, int error, std::size_t transferred) {
    setPlan(operation, nth, {.error = error, .transferred = transferred});
}

void injectWriteTakingNothing(int nth) { setPlan(FaultOperation::write, nth, {.takesNothing = true}); }

void pauseWrite(int nth, std::size_t transferred, void (*interlude)()) {
    setPlan(FaultOperation::write, nth, {.transferred = transferred, .interlude = interlude});
}

void clearFaults() {
    for (FaultPlan& plan : plans) plan.callsLeft = 0;
}

void observeCalls(CallObserver watcher) { observer = watcher; }

Fault takeFault(FaultOperation operation, Handle handle) {
    if (CallObserver watcher = observer.load()) watcher(operation, handle);
    FaultPlan& plan = planFor(operation);
    if (plan.callsLeft.load() <= 0 || --plan.callsLeft != 0) return {};
    return {plan.error.load(), plan.transferred.load(), plan.interlude.load(), plan.takesNothing.load()};
}

}  // namespace platform
