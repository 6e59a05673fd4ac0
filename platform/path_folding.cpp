// SPDX-License-Identifier: Apache-2.0
// The absolute form of a POSIX name, by text alone.
#include "platform/path_folding.h"

#include <vector>

namespace platform {

// Takes the directory's steps (only when the name is relative) and then the name's onto one stack,
// so a ".." in the name can climb into the directory; e.g. "../b" against "/run/sub" gives
// "/run/b".
std::string foldPath(std::string_view name, std::string_view directory) {
    std::vector<std::string_view> steps;
    auto addSteps = [&steps](std::string_view path) {
        while (!path.empty()) {
            std::size_t slash = path.find('/');
            std::string_view step = path.substr(0, slash);
            path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
            if (step.empty() || step == ".") continue;
            if (step == "..") {
                // A ".." already at the root is dropped, so "/.." folds to "/".
                if (!steps.empty()) steps.pop_back();
                continue;
            }
            steps.push_back(step);
        }
    };
    if (name.empty() || name[0] != '/') addSteps(directory);
    addSteps(name);
    std::string result;
    for (std::string_view step : steps) {
        result += '/';
        result += step;
    }
    // With no steps left, the name folds to the root itself.
    return result.empty() ? std::string("/") : result;
}

}  // namespace platform
