// SPDX-License-Identifier: Apache-2.0
// The test build's view of a filled catalog template, as a report holds it.
#include "runtime/report_text.h"
#include "runtime/reports.h"

#include <string>

std::string formatCatalogText(std::string_view text, std::initializer_list<DiagnosticArgument> arguments) {
    ReportText out;
    fillCatalogText(out, text, arguments);
    return std::string(out.view());
}
