// SPDX-License-Identifier: Apache-2.0
// The one doorway to the operating system. Everything above this folder is
// platform-free; a backend (posix.cpp or win32.cpp) implements these calls.
// The test build alone adds the seams declared in seams.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// An open file, device or standard stream. Backends map their own handle type
// onto this integer; invalidHandle means "none".
using Handle = std::intptr_t;
inline constexpr Handle invalidHandle = -1;

enum class StandardStream { input = 0, output = 1, error = 2 };

enum class OpenMode { openOrCreate, existingOnly };

// What a handle refers to. Only a disk file is ever cut.
enum class FileKind { disk, character, pipe };

// Why an open failed, by meaning; the caller turns this into its diagnostic.
enum class OpenFailure { none, notFound, accessDenied, tooManyFiles, noDevice, badName, other };

// Identity of the object behind a handle, to spot one file opened twice
// where the system itself does not refuse that (known = false: it does).
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool known = false;
    bool operator==(const FileIdentity&) const = default;
};

struct OpenResult {
    Handle handle = invalidHandle;
    int error = 0;  // the system's error number when handle is invalid
};

struct IoResult {
    std::size_t count = 0;
    int error = 0;  // 0 on success
};

// Notes which standard streams the process was given. Must run before any
// file is opened, so a file that later takes a closed stream's slot is never
// mistaken for that stream.
void noteStandardStreams();

// The process's handle for a stream, or invalidHandle if it had none at start.
Handle standardHandle(StandardStream stream);
bool isStandardHandle(Handle handle);

// Opens name for reading and writing (or reading only), letting others read.
// A directory is refused as access denied. A FIFO is opened for one direction
// only, reading for existingOnly and writing for openOrCreate, waiting for its
// other end as FIFOs do: holding both ends ourselves, we would never see its end.
OpenResult openFile(const std::string& name, OpenMode mode, bool readOnly);
// Opens the console device itself, for a console channel with no standard stream.
OpenResult openConsole(OpenMode mode);
// The name of the null device.
const char* nullDeviceName();

OpenFailure classifyOpenError(int error);
// The system's error number for a name longer than it takes: a name the
// program refuses before asking the system fails as if the system had.
int nameTooLongError();

// What a handle refers to, and the identity of the object behind it (for
// disk files and pipes, where the system can tell). error is the system's
// error number when it cannot say what the handle is.
struct FileFacts {
    FileKind kind = FileKind::character;
    FileIdentity identity;
    int error = 0;
};
FileFacts describeFile(Handle handle);

// name made absolute against the current directory, by text alone (no
// file need exist); empty when the system cannot tell.
std::string absoluteName(const std::string& name);

// Reads what the handle has, at most size bytes. A console that has gone away
// (a terminal hung up) is a console event: the handler of startConsoleEvents
// gets event 2 on this thread before the read's failure is handed back.
IoResult readFile(Handle handle, void* buffer, std::size_t size);
// Writes every byte or fails; a pipe without reader is a failed write. A disk
// file that takes only part of the bytes before failing is cut back to where
// they began, so it never keeps a part of them; count is then 0. A console
// that has gone away is a console event, as for readFile.
IoResult writeFile(Handle handle, const void* data, std::size_t size);
// Cuts the file at its current position.
int cutFile(Handle handle);
int closeFile(Handle handle);
// True when error means "the end of the input" rather than a failure.
bool isEndOfFileError(int error);

// Puts the system's text for an error number, ending with CR LF, into text
// (at most capacity bytes) and returns its length; 0 if the system has none.
// Allocates nothing, so a report can be written when memory has run out.
std::size_t errorText(int error, char* text, std::size_t capacity);

// Holds the console events back until startConsoleEvents takes them: the
// first thing the process does, so an event that comes early waits for its
// handler. An event the process was started with set to be ignored (nohup,
// trap '') stays ignored and is never delivered.
void holdConsoleEvents();

// Console events (0 control-C, 1 control-BREAK, 2 close, others above) are
// delivered to handler on a thread of their own; the handler normally ends
// the process, and returns when it leaves the ending to the main line. Also
// keeps a closed pipe or the file-size limit from killing the process (a
// write then simply fails). If the events cannot be given a thread, they get
// the system's default actions back.
void startConsoleEvents(void (*handler)(int event));

// The part of the floating-point environment that the language leaves to the
// system: every exception masked, so no operation ever traps, and on 32-bit
// x86, where library code computes on the x87 unit, that unit's results
// rounded to double (53 bits) as SSE2 rounds them, not to its extended
// precision, which would round them twice.
void maskFloatingPointExceptions();

// The argument by which this system's programs are asked for their help
// besides --help: "/?" on Windows; nullptr where there is none.
const char* systemHelpSwitch();

// Whose commands, exit statuses and files the program's help speaks of: a
// POSIX shell's, with the status a shell shows and the installed manual; or
// those of Windows' cmd and PowerShell, which show a report's 32-bit status
// as a negative number, with the files of the Windows package.
enum class CommandConventions { posix, windows };
CommandConventions commandConventions();

// What the console tells of the process: whether it is alone on a console of
// its own, as a program started by a double click is (the console was made
// for it and goes away when it ends), and whether its standard input is
// that console, so that someone may be sitting at it.
struct ConsoleOwnership {
    bool ownConsole = false;
    bool consoleInput = false;
};
ConsoleOwnership consoleOwnership();

// Shows line on the console and waits until Enter is pressed there, or
// until the console's input ends or fails. For a process whose
// consoleOwnership says both; elsewhere it returns at once.
void waitForEnter(std::string_view line);

[[noreturn]] void exitProcess(std::uint32_t status);

// Ends the process the way the system ends a program that the event stops,
// after the program has written its report and closed its files: by the
// signal itself on POSIX (no core file), so a shell sees 128 + its number;
// on Windows with 0xC000013A for control-C and the event number otherwise.
[[noreturn]] void endByEvent(int event);

}  // namespace platform
