// SPDX-License-Identifier: Apache-2.0
// The memory backend of the platform layer: files, directories and the three
// standard streams held in memory, with the error numbers a POSIX system
// gives, so a run behaves as it does on disk without touching any real file.
// Console events never come; the process exit goes to the exit hook, which
// must not return. The fault seams apply as in every backend.
#include "platform/memory.h"

#include "platform/backend.h"
#include "platform/path_folding.h"
#include "platform/platform.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace platform {
namespace {

struct Node {
    std::string bytes;
    bool directory = false;
    bool nullDevice = false;
    bool readOnly = false;
    bool written = false;
    std::uint64_t id = 0;
};

struct OpenNode {
    std::shared_ptr<Node> node;
    FileKind kind = FileKind::disk;
    std::size_t position = 0;
    bool readable = false;
    bool writable = false;
    std::size_t streamed = 0;  // what a pipe or device took through this handle
    bool full = false;         // a write met the stream limit
};

std::map<std::string, std::shared_ptr<Node>> nodes;  // by absolute name
std::map<Handle, OpenNode> handles;                  // 0, 1 and 2 are the standard streams
Handle nextHandle = 3;
std::uint64_t nextId = 1;
std::size_t sizeLimit = 0;
std::size_t streamLimit = 0;
std::vector<MemoryOpen> opens;

std::shared_ptr<Node> makeNode() {
    auto node = std::make_shared<Node>();
    node->id = nextId++;
    return node;
}

std::string parentOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A name the system refuses as too long: a step over 255 characters or a
// whole name of 4096 or more.
bool tooLong(const std::string& path) {
    if (path.size() >= 4096) return true;
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (end - start > 255) return true;
        start = end + 1;
    }
    return false;
}

OpenNode* find(Handle handle) {
    auto it = handles.find(handle);
    return it == handles.end() ? nullptr : &it->second;
}

}  // namespace

void resetMemorySystem(const MemorySetup& setup) {
    nodes.clear();
    handles.clear();
    opens.clear();
    nextHandle = 3;
    sizeLimit = setup.fileSizeLimit;
    streamLimit = setup.streamLimit;
    for (const char* directory : {"/", "/dev", memoryDirectory, "/run/sub"}) {
        nodes[directory] = makeNode();
        nodes[directory]->directory = true;
    }
    nodes[nullDeviceName()] = makeNode();
    nodes[nullDeviceName()]->nullDevice = true;
    for (const auto& [name, bytes] : setup.files) {
        auto node = makeNode();
        node->bytes = bytes;
        node->readOnly = setup.readOnly.count(name) != 0;
        nodes[name] = node;
    }
    auto input = makeNode();
    input->bytes = setup.input;
    handles[0] = {input, FileKind::pipe, 0, true, false};
    auto output = makeNode();
    output->bytes = setup.outputBytes;
    handles[1] = {output, setup.outputIsDiskFile ? FileKind::disk : FileKind::pipe, 0, false, true};
    handles[2] = {makeNode(), FileKind::pipe, 0, false, true};
}

std::map<std::string, MemoryFile> memoryFiles() {
    std::map<std::string, MemoryFile> files;
    for (const auto& [name, node] : nodes)
        if (!node->directory && !node->nullDevice) files[name] = {node->bytes, node->written};
    return files;
}

MemoryFile memoryStandardOutput() {
    const Node& node = *handles.at(1).node;
    return {node.bytes, node.written};
}

std::string memoryStandardError() { return handles.at(2).node->bytes; }

bool memoryStandardErrorFull() { return handles.at(2).full; }

std::vector<MemoryOpen> memoryOpens() { return opens; }

std::size_t memoryHandlesOpen() {
    return static_cast<std::size_t>(
        std::count_if(handles.begin(), handles.end(), [](const auto& entry) { return entry.first > 2; }));
}

void noteStandardStreams() {}

Handle standardHandle(StandardStream stream) { return static_cast<Handle>(stream); }

bool isStandardHandle(Handle handle) { return handle >= 0 && handle < 3; }

OpenResult openFile(const std::string& name, OpenMode mode, bool readOnly) {
    if (name.find('\0') != std::string::npos) return {invalidHandle, EINVAL};
    if (name.empty()) return {invalidHandle, ENOENT};
    if (tooLong(name)) return {invalidHandle, ENAMETOOLONG};
    std::string path = foldPath(name, memoryDirectory);
    auto it = nodes.find(path);
    std::shared_ptr<Node> node;
    if (it != nodes.end()) {
        node = it->second;
        if (node->directory) return {invalidHandle, EISDIR};
        if (node->readOnly && !readOnly) return {invalidHandle, EACCES};
    } else {
        auto parent = nodes.find(parentOf(path));
        if (parent == nodes.end()) return {invalidHandle, ENOENT};
        if (!parent->second->directory) return {invalidHandle, ENOTDIR};
        if (mode == OpenMode::existingOnly) return {invalidHandle, ENOENT};
        node = makeNode();
        nodes[path] = node;
    }
    Handle handle = nextHandle++;
    handles[handle] = {node, node->nullDevice ? FileKind::character : FileKind::disk, 0, true, !readOnly};
    opens.push_back({path, mode == OpenMode::openOrCreate});
    return {handle, 0};
}

// There is no console: a console channel without its standard stream fails.
const char* backend::systemConsoleName(OpenMode) { return "/dev/tty"; }

OpenResult backend::openConsole(const char*, OpenMode) { return {invalidHandle, ENXIO}; }

const char* nullDeviceName() { return "/dev/null"; }

FileFacts backend::describeFile(Handle handle) {
    OpenNode* open = find(handle);
    if (open == nullptr) return {FileKind::character, {}, EBADF};
    FileFacts facts;
    facts.kind = open->kind;
    if (open->kind != FileKind::character) facts.identity = {1, open->node->id, true};
    return facts;
}

std::string absoluteName(const std::string& name) { return foldPath(name, memoryDirectory); }

IoResult backend::readFile(Handle handle, void* buffer, std::size_t size) {
    OpenNode* open = find(handle);
    if (open == nullptr || !open->readable) return {0, EBADF};
    const std::string& bytes = open->node->bytes;
    std::size_t count = open->position < bytes.size() ? std::min(size, bytes.size() - open->position) : 0;
    std::memcpy(buffer, bytes.data() + open->position, count);
    open->position += count;
    return {count, 0};
}

// A disk file takes bytes up to the size limit; a pipe or device takes
// whole writes up to the stream limit.
int backend::writeAll(Handle handle, const char* bytes, std::size_t size, std::size_t& done) {
    OpenNode* open = find(handle);
    if (open == nullptr || !open->writable) return EBADF;
    if (size == 0) return 0;
    if (open->kind != FileKind::disk) {
        if (size > streamLimit - std::min(open->streamed, streamLimit)) {
            open->full = true;
            return EFBIG;
        }
        open->streamed += size;
        if (!open->node->nullDevice) {
            open->node->bytes.append(bytes, size);
            open->node->written = true;
        }
        done += size;
        return 0;
    }
    std::size_t allowed = open->position < sizeLimit ? sizeLimit - open->position : 0;
    std::size_t taken = std::min(size, allowed);
    std::string& file = open->node->bytes;
    if (taken > 0) {
        if (file.size() < open->position + taken) file.resize(open->position + taken);
        file.replace(open->position, taken, bytes, taken);
        open->position += taken;
        open->node->written = true;
        done += taken;
    }
    return taken < size ? EFBIG : 0;
}

int backend::writeTookNothingError() { return EIO; }

// A pipe here is one whose writes are taken whole or not at all, as a pipe
// takes any write this short: the part a failed write put in leaves again.
void backend::cutBack(Handle handle, std::size_t done) {
    OpenNode* open = find(handle);
    if (open == nullptr || done == 0 || open->node->nullDevice) return;
    std::string& bytes = open->node->bytes;
    if (open->kind != FileKind::disk) {
        bytes.resize(bytes.size() - std::min(done, bytes.size()));
        return;
    }
    open->position -= std::min(done, open->position);
    bytes.resize(std::min(bytes.size(), open->position));
}

void backend::noticeFailure(Handle, int) {}

int backend::cutFile(Handle handle) {
    OpenNode* open = find(handle);
    if (open == nullptr || !open->writable) return EBADF;
    if (open->kind != FileKind::disk) return EINVAL;
    open->node->bytes.resize(open->position);
    return 0;
}

int backend::closeFile(Handle handle) { return handles.erase(handle) == 1 ? 0 : EBADF; }

bool isEndOfFileError(int) { return false; }

std::size_t errorText(int error, char* text, std::size_t capacity) {
    int length = std::snprintf(text, capacity, "system error %d\r\n", error);
    return length > 0 && static_cast<std::size_t>(length) < capacity ? static_cast<std::size_t>(length) : 0;
}

void holdConsoleEvents() {}

void backend::startConsoleEvents(void (*)(int), bool) {}

// The fuzzer's process keeps its own floating-point environment: exceptions
// are masked there from the start.
void maskFloatingPointExceptions() {}

const char* systemHelpSwitch() { return nullptr; }

CommandConventions commandConventions() { return CommandConventions::posix; }

// There is no console; a test that wants one plans it (seams.h).
ConsoleOwnership backend::consoleOwnership() { return {}; }

void backend::waitForEnter(std::string_view) {}

// A memory run ends only through the exit hook, which does not return.
void backend::exitProcess(std::uint32_t) { std::abort(); }

std::uint32_t backend::eventStatus(int event) { return 128 + static_cast<std::uint32_t>(event); }

void backend::endByEvent(int) { std::abort(); }

}  // namespace platform
