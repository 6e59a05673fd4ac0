// SPDX-License-Identifier: Apache-2.0
// The help's passages: those every system shares, and for each system its
// usage, its script example, its exit statuses as its shells show them, its
// own help switch and where its manual and plot script are.
#include "app/help_text.h"

#include <string_view>

namespace {

// The five passages one system gives the help. helpText joins them in a fixed order around the
// text every system shares. Each non-empty passage ends in its own newline. helpSwitch is empty on
// POSIX, so the options list there gets no line between --help and --version.
struct SystemPassages {
    std::string_view usage;
    std::string_view script;
    std::string_view statuses;
    std::string_view helpSwitch;
    std::string_view files;
};

// On POSIX the statuses passage gives a failure's number itself as the exit status, and 128 plus
// the signal's number for the four signals it names.
constexpr SystemPassages posixPassages{
    R"(Usage: talvo
       talvo < answers
       talvo --help | --version
)",
    R"(From a script:
  printf 'data.txt\nhist.txt\n2\n2\n1\n7\n99\n' | talvo
)",
    R"(Exit status: 0 after a complete run; 3 when there is no standard deviation
(exactly one value read); otherwise the number of the failure, which a report
on standard error names (for example 29 file not found, 24 the answers ran
out, 59 an answer of the wrong kind; on Windows 0xC0000000 plus the number);
128 plus the signal's number after SIGHUP, SIGINT, SIGQUIT or SIGTERM; 2 for
an argument talvo does not know; 1 when this help or the version cannot be
written (a full disk, say).
)",
    "",
    R"(The manual: man talvo (on Windows, talvo.txt beside talvo.exe). The gnuplot
script that draws a histogram file, plot-histogram.gp, is in share/talvo/
under the prefix talvo is installed in (/usr/share/talvo/ from the Debian
package), and beside talvo.exe on Windows.
)",
};

// On Windows a failure's status is N - 1073741824, shown as a negative number: for N = 29 that is
// 29 - 1073741824 = -1073741795. The helpSwitch passage adds /? to the options list.
constexpr SystemPassages windowsPassages{
    R"(Usage: talvo.exe
       talvo.exe < answers.txt
       talvo.exe --help | /? | --version
)",
    R"(From a script (a batch file, or the Command Prompt), the answers one a line
in a file:
  talvo.exe < answers.txt
and from PowerShell, which has no <:
  cmd /c "talvo.exe < answers.txt"
)",
    R"(Exit status, as cmd's %ERRORLEVEL% and PowerShell's $LASTEXITCODE show it:
0 after a complete run; 3 when there is no standard deviation (exactly one
value read); after a report on standard error, or a data file that cannot be
opened, N - 1073741824, a negative number, where N is the report's number
(the code 0xC0000000 + N; add 1073741824 to the status to get N): for
example -1073741795 for 29 file not found, -1073741800 for 24 the answers
ran out, -1073741765 for 59 an answer of the wrong kind; -1073741510 after
control-C, 1 after control-BREAK, 2 when the console window was closed; 2
for an argument talvo does not know; 1 when this help or the version cannot
be written (a full disk, say). In a batch file, test for a failure with
if %ERRORLEVEL% neq 0: if errorlevel 1 is true for a status of 1 or more
only, and misses every negative one.
)",
    "  /?         the same as --help\n",
    R"(The manual is talvo.txt and the guide for Windows users README-Windows.txt,
both beside talvo.exe (open them with Notepad). The gnuplot script that draws
a histogram file, plot-histogram.gp, is beside talvo.exe too.
)",
};

// The raw string starts and ends with newlines, so this passage sets itself apart from the usage
// before it and the script example after it with blank lines.
constexpr std::string_view whatItDoes = R"(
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

)";

}  // namespace

// Any conventions value other than windows gets the POSIX passages.
std::string helpText(platform::CommandConventions conventions) {
    const SystemPassages& system =
        conventions == platform::CommandConventions::windows ? windowsPassages : posixPassages;
    std::string text;
    // Usage first, then the shared description, then the script example and a blank line.
    text.append(system.usage).append(whatItDoes).append(system.script).append("\n");
    text.append(system.statuses).append("\n");
    // The system's help switch line, empty on POSIX, stands between --help and --version.
    text.append("Options:\n  --help     show this help and exit\n")
        .append(system.helpSwitch)
        .append("  --version  show the version and exit\n\n");
    // The files passage closes the help. append returns a reference to text, and the function
    // returns a copy of it.
    return text.append(system.files);
}
