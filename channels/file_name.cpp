// SPDX-License-Identifier: Apache-2.0
// File-name preparation and the table of reserved device names.
#include "channels/file_name.h"

#include <algorithm>
#include <cctype>

namespace {

enum class DeviceUse { ordinaryFile, standardOutput, standardInput, standardError, nullDevice, refusedDevice };

struct DeviceName {
    std::string_view base;
    DeviceUse withoutExtension;
    DeviceUse withExtension;
    std::string_view replacement;  // the channel's name instead of the base, or asTyped
};

using enum DeviceUse;

// The channel's name is the base as the user typed it.
constexpr std::string_view asTyped = "";

// The seventeen reserved names. With an extension, a name starting with C is a
// device unless it is CONOUT$ or CONIN$; E, L and U names are ordinary files.
// A name taken as a device or stream keeps its base as typed (prn.x is "prn")
// unless the table renames it.
// A table laid out by hand, kept from the formatter.
// clang-format off
constexpr DeviceName deviceNameTable[] = {
    {"CON", standardOutput, standardOutput, asTyped},
    {"CONOUT$", standardOutput, ordinaryFile, asTyped},
    {"CONIN$", standardInput, ordinaryFile, asTyped},
    {"ERR", standardError, ordinaryFile, asTyped},
    {"USER", standardOutput, ordinaryFile, "CON"},
    {"PRN", refusedDevice, refusedDevice, asTyped},
    {"NUL", nullDevice, nullDevice, asTyped},
    {"AUX", refusedDevice, refusedDevice, "COM1"},
    {"COM1", refusedDevice, refusedDevice, asTyped},
    {"COM2", refusedDevice, refusedDevice, asTyped},
    {"COM3", refusedDevice, refusedDevice, asTyped},
    {"COM4", refusedDevice, refusedDevice, asTyped},
    {"LPT1", refusedDevice, ordinaryFile, asTyped},
    {"LPT2", refusedDevice, ordinaryFile, asTyped},
    {"LPT3", refusedDevice, ordinaryFile, asTyped},
    {"LPT4", refusedDevice, ordinaryFile, asTyped},
    {"LINE", refusedDevice, ordinaryFile, "COM1"},
};
// clang-format on

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

}  // namespace

PreparedName prepareFileName(const char* text, std::size_t length) {
    std::string_view name(text, std::min(length, maximumNameLength));
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.remove_suffix(1);
    PreparedName prepared;
    if (name.empty()) return prepared;

    std::size_t lastPeriod = name.rfind('.');
    std::string_view base = lastPeriod == std::string_view::npos ? name : name.substr(0, lastPeriod);
    bool hasExtension = lastPeriod != std::string_view::npos && lastPeriod + 1 < name.size();
    for (const DeviceName& device : deviceNameTable) {
        if (!equalIgnoringCase(base, device.base)) continue;
        DeviceUse use = hasExtension ? device.withExtension : device.withoutExtension;
        if (use == ordinaryFile) break;
        prepared.name = device.replacement.empty() ? std::string(base) : std::string(device.replacement);
        switch (use) {
        case standardOutput: prepared.kind = NameKind::standardStream; break;
        case standardInput:
            prepared.kind = NameKind::standardStream;
            prepared.stream = platform::StandardStream::input;
            break;
        case standardError:
            prepared.kind = NameKind::standardStream;
            prepared.stream = platform::StandardStream::error;
            break;
        case nullDevice: prepared.kind = NameKind::nullDevice; break;
        default: prepared.kind = NameKind::refusedDevice; break;
        }
        return prepared;
    }

    prepared.name = std::string(name);
    std::string absolute = platform::absoluteName(prepared.name);
    if (!absolute.empty() && absolute.size() < maximumNameLength) prepared.name = std::move(absolute);
    return prepared;
}
