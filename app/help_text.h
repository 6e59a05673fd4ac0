// SPDX-License-Identifier: Apache-2.0
// The text of --help, written once: what it says alike on every system, with
// the passages that give the system's own commands, exit statuses and files
// chosen by the conventions of the system talvo runs on.
#pragma once

#include "platform/platform.h"

#include <string>

std::string helpText(platform::CommandConventions conventions);
