// SPDX-License-Identifier: Apache-2.0
// The test build's view of a filled catalog template, as a report holds it.
#include "runtime/catalog_text_testing.h"

#include "runtime/report_text.h"

#include <string>

std::string formatCatalogText(std::string_view text, std::initializer_list<DiagnosticArgument> arguments) {
    ReportText out;
    fillCatalogText(out, text, arguments);
    return std::string(out.view());
}
