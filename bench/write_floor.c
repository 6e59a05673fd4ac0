// SPDX-License-Identifier: Apache-2.0
/* The floor under a histogram run: writes the records of a histogram file
   that talvo wrote before into a new file, each record with one write call,
   and does nothing else, so its time is what those writes alone cost.
     usage: write_floor RECORDS OUTPUT */
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: write_floor RECORDS OUTPUT\n");
        return 2;
    }
    int in = open(argv[1], O_RDONLY);
    struct stat status;
    if (in < 0 || fstat(in, &status) != 0 || status.st_size == 0) {
        perror(argv[1]);
        return 1;
    }
    size_t size = (size_t)status.st_size;
    /* Mapped and faulted in at once: the bytes cost no read call. */
    const char* bytes = mmap(NULL, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, in, 0);
    if (bytes == MAP_FAILED) {
        perror("mmap");
        return 1;
    }
    int out = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (out < 0) {
        perror(argv[2]);
        return 1;
    }
    const char* end = bytes + size;
    for (const char* record = bytes; record < end;) {
        const char* line_end = memchr(record, '\n', (size_t)(end - record));
        const char* next = line_end ? line_end + 1 : end;
        if (write(out, record, (size_t)(next - record)) != next - record) {
            perror("write");
            return 1;
        }
        record = next;
    }
    return close(out) == 0 ? 0 : 1;
}
