// SPDX-License-Identifier: Apache-2.0
// Scratch directories and whole files, with the standard library alone.
#include "tests/support/scratch_files.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

// Makes scratch directories and reads, writes and appends whole files with the standard library
// alone; makeScratchDirectory tries up to 100 random names under the temporary directory and
// throws when none can be made, and every file helper opens a binary stream so bytes pass through
// unchanged.
std::string makeScratchDirectory() {
    std::filesystem::path temporary = std::filesystem::temp_directory_path();
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The remainder keeps the suffix to at most nine decimal digits.
        std::filesystem::path path = temporary / ("talvo-scratch-" + std::to_string(random() % 1000000000));
        // create_directory is false when the name is taken: try another.
        if (std::filesystem::create_directory(path)) return path.string();
    }
    throw std::runtime_error("no scratch directory could be made");
}

std::string pathIn(const std::string& directory, const std::string& name) {
    // make_preferred turns forward slashes in name into the system's separator, so "a/b" reads as
    // a report spells it on Windows.
    return (std::filesystem::path(directory) / std::filesystem::path(name).make_preferred()).string();
}

std::string readWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    // Streaming the buffer copies every byte; a file that cannot be opened yields an empty string.
    bytes << file.rdbuf();
    return bytes.str();
}

void writeWholeFile(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
}

void appendToFile(const std::string& path, const std::string& bytes) {
    // app puts every write at the end, keeping the bytes already there, and creates the file when
    // absent.
    std::ofstream file(path, std::ios::binary | std::ios::app);
    file << bytes;
}
