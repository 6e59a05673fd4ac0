// SPDX-License-Identifier: Apache-2.0
// An independent expectation for the readers: text made only of plain
// numbers (digits, at most 20) and separators (blanks, tabs, commas), and what
// a naive split of it gives, value by value. Between two values, blanks and
// at most one comma make one separator; every further comma, and a comma that
// starts the list, is a null value (it leaves its variable as it was). A
// comma after the last value adds nothing.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// Builds such text from fuzzer bytes: each byte adds a number (its digits
// from the bytes that follow, or one of a few numbers at the edges of the
// conversions), a blank, a tab or a comma, or with `lines` set a line end.
// Two numbers always get a blank between them.
inline std::string plainNumberText(const std::uint8_t* data, std::size_t size, bool lines) {
    std::string text;
    bool afterNumber = false;
    for (std::size_t i = 0; i < size; ++i) {
        std::uint8_t byte = data[i];
        switch (byte % 8) {
        case 0: {
            // A number at an edge of the conversions: the 32-bit range, the
            // integers a double holds exactly, 64 bits, leading zeros.
            static const char* const edges[] = {"2147483647",           "2147483648",
                                                "4294967296",           "9007199254740993",
                                                "18446744073709551615", "18446744073709551616",
                                                "18446744073709551617", "99999999999999999999",
                                                "00000000000000000001", "0"};
            if (afterNumber) text += ' ';
            text += edges[byte / 8 % std::size(edges)];
            afterNumber = true;
            continue;
        }
        case 1:
        case 2: {
            if (afterNumber) text += ' ';
            std::size_t digits = byte / 8 % 20 + 1;
            for (std::size_t d = 0; d < digits; ++d) {
                std::uint8_t source = i + 1 < size ? data[++i] : static_cast<std::uint8_t>(d * 7);
                text += static_cast<char>('0' + source % 10);
            }
            afterNumber = true;
            continue;
        }
        case 3:
        case 4: text += ' '; break;
        case 5: text += '\t'; break;
        case 6: text += ','; break;
        default: text += lines ? '\n' : ' '; break;
        }
        afterNumber = false;
    }
    return text;
}

struct PlainItem {
    bool null = false;
    std::string digits;
};

// The values of one record, in order, by the naive split.
inline std::vector<PlainItem> naiveSplit(std::string_view record) {
    std::vector<PlainItem> items;
    bool afterValue = false;  // a value came, and no comma since
    std::size_t i = 0;
    while (i < record.size()) {
        char c = record[i];
        if (c == ' ' || c == '\t') {
            ++i;
        } else if (c == ',') {
            if (afterValue)
                afterValue = false;  // the separator
            else
                items.push_back({true, {}});
            ++i;
        } else {
            std::size_t start = i;
            while (i < record.size() && record[i] >= '0' && record[i] <= '9') ++i;
            items.push_back({false, std::string(record.substr(start, i - start))});
            afterValue = true;
        }
    }
    return items;
}

// The digits as the value of each target kind; false for an integer that
// does not fit 32 bits (the reader's conversion error).
inline double plainDouble(const std::string& digits) {
    double value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

inline bool plainInteger(const std::string& digits, std::int32_t& value) {
    auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return result.ec == std::errc{} && result.ptr == digits.data() + digits.size();
}

// A text field of `width` characters: the first `width` digits, blank-padded.
inline std::string plainText(const std::string& digits, std::size_t width) {
    std::string field = digits.substr(0, width);
    field.resize(width, ' ');
    return field;
}
