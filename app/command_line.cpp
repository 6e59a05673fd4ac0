// SPDX-License-Identifier: Apache-2.0
// The help and version texts, and the refusal of any other argument.
#include "app/command_line.h"

#include "platform/platform.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

constexpr std::string_view helpText = R"(Usage: talvo
       talvo < answers
       talvo --help | --version

talvo bins one column of a text table of numbers into a histogram: it shows
the column's count, range, mean, sample variance and standard deviation,
suggests bins, and writes a histogram file of two columns, bin centre and
count, on the bins you choose.

It asks seven questions in Italian and reads one answer a line from standard
input, typed or from a file or a pipe:
  1. File di dati (ASCII n colonne)?      the data file
  2. File di uscita? (ASCII 2 colonne)?   the histogram file
  3. colonna dei dati                     the column to bin, counted from 1
  4. valore minimo per gli intervalli?    the lower limit of the bins
  5. ampiezza dell'intervallo?            the width of a bin
  6. valore massimo?                      the upper limit of the bins
  7. OK, 99 per uscire                    any number ends the run
A file name holds at most 80 characters and a longer one is refused: give a
shorter relative name, or cd to its folder first.

Files: the histogram file, and talvo.log (the run's names, column, results
and bins) in the current directory. Every line written ends in CR LF.

From a script:
  printf 'data.txt\nhist.txt\n2\n2\n1\n7\n99\n' | talvo

Exit status: 0 after a complete run; 3 when there is no standard deviation
(exactly one value read); otherwise the number of the failure, which a report
on standard error names (for example 29 file not found, 24 the answers ran
out, 59 an answer of the wrong kind; on Windows 0xC0000000 plus the number);
128 plus the signal's number after SIGHUP, SIGINT, SIGQUIT or SIGTERM; 2 for
an argument talvo does not know; 1 when this help or the version cannot be
written (a full disk, say).

Options:
  --help     show this help and exit
  --version  show the version and exit

The manual: man talvo (on Windows, talvo.txt beside talvo.exe). The gnuplot
script that draws a histogram file, plot-histogram.gp, is in share/talvo/
under the prefix talvo is installed in (/usr/share/talvo/ from the Debian
package), and beside talvo.exe on Windows.
)";

constexpr std::string_view versionText = "talvo " TALVO_VERSION
                                         "\n"
                                         "License Apache-2.0: the Apache License, Version 2.0.\n";

// Why the C library's streams and not platform/, through which every other
// output goes: the command line is answered before start-up, outside the run,
// so its texts are no unit's records (written whole or not at all) and a
// failure to write them is no report of the run; a plain standard output, with
// the host's line ends, is all they need.
// Writes text on standard output and gives 0; a failed write is said on
// standard error, as GNU tools say it, with the C library's text for the
// error, and gives 1.
int say(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    // Each way the two calls fail is a failed write, which set errno.
    std::fprintf(stderr, "talvo: write error: %s\n", std::strerror(errno));
    return 1;
}

}  // namespace

CommandLineRequest requestOf(std::string_view argument, const char* systemHelpSwitch) {
    if (argument == "--help" || (systemHelpSwitch != nullptr && argument == systemHelpSwitch))
        return CommandLineRequest::help;
    if (argument == "--version") return CommandLineRequest::version;
    return CommandLineRequest::unknown;
}

int answerCommandLine(int argumentCount, const char* const* arguments) {
    const char* systemHelpSwitch = platform::systemHelpSwitch();
    for (int i = 1; i < argumentCount; ++i) {
        if (requestOf(arguments[i], systemHelpSwitch) == CommandLineRequest::unknown) {
            std::fprintf(stderr, "talvo: unknown argument '%s'; see 'talvo --help'\n", arguments[i]);
            return 2;
        }
    }
    return say(requestOf(arguments[1], systemHelpSwitch) == CommandLineRequest::help ? helpText : versionText);
}
