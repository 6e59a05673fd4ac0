// SPDX-License-Identifier: Apache-2.0
// The text of one report, built in fixed storage: a report must be written
// when memory has run out (41) as well. What does not fit is dropped.
#pragma once

#include "runtime/reports.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string_view>

class ReportText {
public:
    void append(std::string_view text) {
        std::size_t count = std::min(text.size(), sizeof bytes_ - size_);
        std::memcpy(bytes_ + size_, text.data(), count);
        size_ += count;
    }
    void appendInteger(long long value) {
        char digits[24];
        auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        append({digits, static_cast<std::size_t>(end - digits)});
    }
    void appendHex(std::uint32_t value) {
        char digits[16];
        auto end = std::to_chars(digits, digits + sizeof digits, value, 16).ptr;
        append({digits, static_cast<std::size_t>(end - digits)});
    }
    char* end() { return bytes_ + size_; }
    std::size_t room() const { return sizeof bytes_ - size_; }
    void grow(std::size_t count) { size_ += std::min(count, room()); }
    std::string_view view() const { return {bytes_, size_}; }

private:
    char bytes_[2048];
    std::size_t size_ = 0;
};

// Appends a catalog template with its placeholders filled from arguments in
// order; a placeholder with no argument left stays empty.
void fillCatalogText(ReportText& out, std::string_view text, std::initializer_list<DiagnosticArgument> arguments);
