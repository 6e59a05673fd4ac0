// SPDX-License-Identifier: Apache-2.0
// Console answers: the input bytes are standard input, read request by
// request into text, integer and double targets (the first byte picks them).
// Every run must end in a delivered value or one of the reader's failures.
// Then the same bytes build lines of plain numbers and separators: each
// request must take the first value of the next line that holds any (a
// comma first is a null value), exactly as the naive split converted by the
// standard library gives it, and the end of the lines must end the run with
// 24.
#include "fuzz/reader_requests.h"

#include <unistd.h>

namespace {

constexpr std::size_t textWidth = 80;

// Makes bytes the whole standard input (a pipe holds all of them).
void feedStandardInput(const char* bytes, std::size_t size) {
    int ends[2];
    if (pipe(ends) != 0) std::abort();
    if (write(ends[1], bytes, size) != static_cast<ssize_t>(size)) std::abort();
    close(ends[1]);
    dup2(ends[0], 0);
    close(ends[0]);
}

void readAnything(std::uint8_t kinds, const char* answers, std::size_t size) {
    beginFuzzRun();
    feedStandardInput(answers, size);
    try {
        for (std::size_t request = 0;; ++request) {
            char text[textWidth];
            std::int32_t integer = 0;
            double real = 0;
            switch (kindOf(kinds, request)) {
            case TargetKind::text: readValue(5, textTarget(text, sizeof text)); break;
            case TargetKind::integer: readValue(5, integerTarget(integer)); break;
            default: readValue(5, realTarget(real)); break;
            }
        }
    } catch (const RunEnded& end) {
        // The input always ends, so every run ends in a report.
        if (!statusIn(end.status, {24, 59, 64})) finding();
    }
}

void readPlainNumbers(std::uint8_t kinds, const std::uint8_t* bytes, std::size_t size) {
    std::string text = plainNumberText(bytes, size, true) + "\n";
    if (text.size() > 60000) return;
    // The first value of each line that holds any, in order.
    std::vector<PlainItem> answers;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        std::vector<PlainItem> items = naiveSplit(std::string_view(text).substr(start, end - start));
        if (!items.empty()) answers.push_back(items.front());
        start = end + 1;
    }
    beginFuzzRun();
    feedStandardInput(text.data(), text.size());
    std::size_t request = 0;
    try {
        for (; request < answers.size(); ++request)
            requestMatches(kindOf(kinds, request), answers[request], textWidth,
                           [](const ValueTarget& target) { readValue(5, target); });
        double real = 0;
        readValue(5, realTarget(real));
        finding();  // the input has ended: the request cannot be complete
    } catch (const RunEnded& end) {
        std::int32_t value;
        bool tooLarge = request < answers.size() && kindOf(kinds, request) == TargetKind::integer &&
                        !answers[request].null && !plainInteger(answers[request].digits, value);
        if (!statusIn(end.status, {tooLarge ? 64u : 24u}) || (!tooLarge && request != answers.size())) finding();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    int ends[2];
    if (pipe(ends) != 0 || dup2(ends[0], 0) < 0) std::abort();
    close(ends[0]);
    close(ends[1]);
    platform::noteStandardStreams();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > 60000) return 0;  // all of it must fit in a pipe
    readAnything(data[0], reinterpret_cast<const char*>(data + 1), size - 1);
    readPlainNumbers(data[0], data + 1, size - 1);
    return 0;
}
