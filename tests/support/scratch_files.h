// SPDX-License-Identifier: Apache-2.0
// Scratch directories and whole-file reads and writes for tests, and names
// in the form the system gives them back.
#pragma once

#include <string>

// A fresh empty directory under the system's temporary directory.
std::string makeScratchDirectory();

// name inside directory, joined with the system's own separator: the form a
// report names the file in.
std::string pathIn(const std::string& directory, const std::string& name);

std::string readWholeFile(const std::string& path);
void writeWholeFile(const std::string& path, const std::string& bytes);
// Adds bytes at the end of the file, through a handle of its own.
void appendToFile(const std::string& path, const std::string& bytes);
