// SPDX-License-Identifier: Apache-2.0
// The test build's view of a filled catalog template (runtime_testing); the
// program has none.
#pragma once

#include "runtime/reports.h"

#include <initializer_list>
#include <string>
#include <string_view>

// Fills a catalog template as a report does.
std::string formatCatalogText(std::string_view text, std::initializer_list<DiagnosticArgument> arguments);
