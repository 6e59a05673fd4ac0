// SPDX-License-Identifier: Apache-2.0
// Typed names: trimming, the reserved device names and the absolute form.
#include "channels/file_name.h"

#include "tests/support/scratch_files.h"
#include "tests/support/system.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Passes the characters with an explicit length, so NULs inside the string reach prepareFileName
// as part of the name rather than ending it.
PreparedName prepare(const std::string& text) { return prepareFileName(text.data(), text.size()); }

// The absolute form of a name in the current directory.
std::string here(const std::string& name) { return pathIn(std::filesystem::current_path().string(), name); }

// A name the program takes for a file, but in which Windows sees one of its
// own device names (COM1 to COM9, LPT1 to LPT9, NUL, the console's), in any
// folder and with any extension: there its absolute form is that device.
std::string fileOrDevice(const std::string& name, const std::string& device) {
    // On Windows the expected result is the device namespace prefix followed by the device name as
    // typed, with any folder or extension gone; on other systems the same text is an ordinary file
    // in the current directory.
    return testsOnWindows ? "\\\\.\\" + device : here(name);
}

TEST(PrepareFileName, TrimsBlanksAndNulsButNotTabs) {
    // Blanks on both sides are trimmed before the name is made absolute against the current
    // directory.
    EXPECT_EQ(prepare("   data.txt   ").name, here("data.txt"));
    // The eight characters are "x.dat", two NULs and a blank: trailing NULs are trimmed along with
    // the blank.
    EXPECT_EQ(prepare(std::string("x.dat\0\0 ", 8)).name, here("x.dat"));
    // A leading tab is not trimmed, so it stays part of the file name.
    EXPECT_EQ(prepare("\tx").name, here("\tx"));
    // Eighty blanks trim to nothing, yet the kind is still file and no absolute form is added.
    PreparedName blank = prepare(std::string(80, ' '));
    EXPECT_EQ(blank.kind, NameKind::file);
    EXPECT_EQ(blank.name, "") << "an all-blank name stays empty";
}

TEST(PrepareFileName, LongNamesAreCutAndLeftRelative) {
    // Three hundred characters are cut to their first 256, and the result keeps no directory in
    // front.
    std::string name(300, 'n');
    EXPECT_EQ(prepare(name).name, std::string(256, 'n')) << "first 256 characters, too long to be made absolute";
    // The absolute form replaces the name only when it has fewer than 256
    // characters: at 255 it does, at exactly 256 the trimmed name stays.
    std::string shorter(255 - here("").size(), 'n');
    EXPECT_EQ(prepare(shorter).name, here(shorter));
    // The length is chosen so that the absolute form has exactly 256 characters, which the
    // assertion below confirms; the name one character shorter does get its absolute form.
    std::string longest(256 - here("").size(), 'n');
    ASSERT_EQ(here(longest).size(), 256u);
    EXPECT_EQ(prepare(longest).name, longest);
}

TEST(PrepareFileName, ReservedDeviceNamesKeepTheBaseAsTyped) {
    using platform::StandardStream;
    struct Case {
        const char* typed;
        NameKind kind;
        std::string name;
        // Defaults to output, so only the console input and error cases set it.
        StandardStream stream = StandardStream::output;
    } cases[] = {
        {"nul", NameKind::nullDevice, "nul"},
        {"NUL.txt", NameKind::nullDevice, "NUL"},
        {"Nul.", NameKind::nullDevice, "Nul"},
        {"con", NameKind::standardStream, "con"},
        {"CON.txt", NameKind::standardStream, "CON"},
        {"conout$", NameKind::standardStream, "conout$"},
        {"CONOUT$.x", NameKind::file, fileOrDevice("CONOUT$.x", "CONOUT$")},
        {"conin$", NameKind::standardStream, "conin$", StandardStream::input},
        {"CONIN$.x", NameKind::file, fileOrDevice("CONIN$.x", "CONIN$")},
        {"err", NameKind::standardStream, "err", StandardStream::error},
        {"err.log", NameKind::file, here("err.log")},
        {"eRR", NameKind::standardStream, "eRR", StandardStream::error},
        {"Err.", NameKind::standardStream, "Err", StandardStream::error},
        {"user", NameKind::standardStream, "CON"},
        {"uSeR", NameKind::standardStream, "CON"},
        {"USER.log", NameKind::file, here("USER.log")},
        {"User.", NameKind::standardStream, "CON"},
        {"user.txt", NameKind::file, here("user.txt")},
        {"prn", NameKind::refusedDevice, "prn"},
        {"prn.x", NameKind::refusedDevice, "prn"},
        {"Prn.Txt", NameKind::refusedDevice, "Prn"},
        {"aux", NameKind::refusedDevice, "COM1"},
        {"aux.c", NameKind::refusedDevice, "COM1"},
        {"Aux.", NameKind::refusedDevice, "COM1"},
        {"com1", NameKind::refusedDevice, "com1"},
        {"COM4.x", NameKind::refusedDevice, "COM4"},
        {"com2", NameKind::refusedDevice, "com2"},
        {"Com2.dat", NameKind::refusedDevice, "Com2"},
        {"cOM3", NameKind::refusedDevice, "cOM3"},
        {"COM3.txt", NameKind::refusedDevice, "COM3"},
        {"lpt1.txt", NameKind::file, fileOrDevice("lpt1.txt", "lpt1")},
        {"lpt2", NameKind::refusedDevice, "lpt2"},
        {"lpt2.txt", NameKind::file, fileOrDevice("lpt2.txt", "lpt2")},
        {"Lpt3", NameKind::refusedDevice, "Lpt3"},
        {"LPT3.out", NameKind::file, fileOrDevice("LPT3.out", "LPT3")},
        {"lPt4", NameKind::refusedDevice, "lPt4"},
        {"lpt4.x", NameKind::file, fileOrDevice("lpt4.x", "lpt4")},
        {"LPT4.", NameKind::refusedDevice, "LPT4"},
        {"line", NameKind::refusedDevice, "COM1"},
        {"LiNe", NameKind::refusedDevice, "COM1"},
        {"line.dat", NameKind::file, here("line.dat")},
        {"Line.", NameKind::refusedDevice, "COM1"},
        {"LINE.X", NameKind::file, here("LINE.X")},
        {"com5", NameKind::file, fileOrDevice("com5", "com5")},
        {".profile", NameKind::file, here(".profile")},
        {"dir/nul", NameKind::file, fileOrDevice("dir/nul", "nul")},
    };
    for (const Case& c : cases) {
        // Each typed name is prepared once, and its kind and resulting name are compared against
        // the case.
        PreparedName prepared = prepare(c.typed);
        EXPECT_EQ(prepared.kind, c.kind) << c.typed;
        EXPECT_EQ(prepared.name, c.name) << c.typed;
        // The stream is compared only for standard-stream cases; for files and devices the test
        // does not check it.
        if (c.kind == NameKind::standardStream) {
            EXPECT_EQ(prepared.stream, c.stream) << c.typed;
        }
    }
}

}  // namespace
