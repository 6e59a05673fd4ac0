// SPDX-License-Identifier: Apache-2.0
// The floor under the everyday job: the same answers on standard input (data
// file, histogram file, column, lower limit, width, upper limit, then the
// closing answer), the data file taken in with one read, each line's chosen
// column converted by std::from_chars, the statistics and the counts, and each
// record of the histogram file and of the log written with one write call,
// the first record of each file cutting it. It keeps talvo's record rules
// where the job meets them: lines whose first or second character is # are
// skipped, fields stand between blanks, tabs and commas, a line counts once
// its first field is there, and only its first 1024 characters are read. It
// checks nothing else, so its time is what the job itself costs. Its console
// records give the count, range, mean and variance as talvo's do.
//   usage: read_floor < answers
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == ','; }

// One record with one write call, ended by CR LF.
[[gnu::format(printf, 2, 3)]] void say(int file, const char* format, ...) {
    char record[256];
    va_list items;
    va_start(items, format);
    int length = std::vsnprintf(record, sizeof record - 2, format, items);
    va_end(items);
    length = std::min(length, static_cast<int>(sizeof record) - 3);
    record[length++] = '\r';
    record[length++] = '\n';
    if (write(file, record, static_cast<std::size_t>(length)) != length) {
        std::perror("write");
        std::exit(1);
    }
}

int createCut(const std::string& name) {
    int file = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (file < 0) {
        std::perror(name.c_str());
        std::exit(1);
    }
    return file;
}

std::string answer() {
    std::string line;
    int c;
    while ((c = std::getchar()) != EOF && c != '\n') line += static_cast<char>(c);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

}  // namespace

int main() {
    std::string dataName = answer(), histogramName = answer();
    int column = std::stoi(answer());
    double lower = std::stod(answer()), width = std::stod(answer()), upper = std::stod(answer());

    int data = open(dataName.c_str(), O_RDONLY);
    struct stat status;
    if (data < 0 || fstat(data, &status) != 0) {
        std::perror(dataName.c_str());
        return 1;
    }
    // Not filled first: the read fills it.
    std::size_t size = static_cast<std::size_t>(status.st_size);
    std::unique_ptr<char[]> bytes(new char[size + 1]);
    if (read(data, bytes.get(), size) != static_cast<ssize_t>(size)) {
        std::perror("read");
        return 1;
    }
    close(data);

    std::vector<double> values;
    values.reserve(20000);
    double value = 0.0, minimum = 1.0e8, maximum = -1.0e8, sum = 0.0;
    const char* end = bytes.get() + size;
    for (const char* line = bytes.get(); line < end && values.size() < 20000;) {
        const char* lineEnd = static_cast<const char*>(std::memchr(line, '\n', end - line));
        if (lineEnd == nullptr) lineEnd = end;
        const char* next = lineEnd + (lineEnd < end);
        if (lineEnd - line > 1024) lineEnd = line + 1024;
        if (line[0] == '#' || (lineEnd - line > 1 && line[1] == '#')) {
            line = next;
            continue;
        }
        const char* p = line;
        bool any = false;
        for (int field = 1; p < lineEnd; ++field) {
            while (p < lineEnd && isBlank(*p)) ++p;
            if (p == lineEnd) break;
            any = true;
            const char* fieldEnd = p;
            while (fieldEnd < lineEnd && !isBlank(*fieldEnd) && *fieldEnd != '\r') ++fieldEnd;
            if (field == column) {
                std::from_chars(p, fieldEnd, value);
                break;
            }
            p = fieldEnd;
        }
        if (any) {
            values.push_back(value);
            minimum = values.size() == 1 ? value : std::min(minimum, value);
            maximum = values.size() == 1 ? value : std::max(maximum, value);
            sum += value;
        }
        line = next;
    }
    double count = static_cast<double>(values.size());
    double mean = sum / count, squares = 0.0;
    for (double v : values) squares += (v - mean) * (v - mean);
    double variance = squares / (count - 1.0);

    int bins = static_cast<int>((upper - lower) / width);
    std::vector<int> counts(static_cast<std::size_t>(std::max(bins, 0)));
    for (double v : values) {
        double place = (v - lower) / width;
        if (place >= 0.0 && place < bins) ++counts[static_cast<std::size_t>(place)];
    }
    // The records of the log and of the console, as many as talvo writes.
    int log = createCut("talvo.log");
    say(log, "file dati: %s", dataName.c_str());
    say(log, "file out: %s", histogramName.c_str());
    say(log, "colonna dei dati : %d", column);
    say(log, "N. dati: %zu Range: %.15g %.15g", values.size(), minimum, maximum);
    say(log, "media: %.15g", mean);
    say(log, "varianza: %.15g", variance);
    say(log, "std dev.: %.15g", std::sqrt(variance));
    say(log, "N. bin: %d", bins);
    close(log);
    say(1, "letti %zu dati", values.size());
    say(1, " range: %.15g %.15g", minimum, maximum);
    say(1, " media: %.15g", mean);
    say(1, " varianza: %.15g", variance);
    say(1, " std dev.: %.15g", std::sqrt(variance));
    say(1, " N. di intervalli: %d", bins);
    int histogram = createCut(histogramName);
    say(histogram, " # talvo dei dati");
    say(histogram, " # <y> N_y");
    for (int k = 0; k < bins; ++k) say(histogram, " %.15g %d", lower + (k + 0.5) * width, counts[k]);
    return close(histogram) == 0 ? 0 : 1;
}
