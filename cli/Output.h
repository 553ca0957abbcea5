#pragma once

#include <cstddef>
#include <ostream>
#include <string_view>

// The two streams of the command line, carrying wide text as UTF-8.
class Output {
public:
    // A terminal on standard error takes progress lines; a file or a pipe
    // gets none.
    Output(std::ostream& standardOutput, std::ostream& standardError, bool errorIsTerminal = false);

    // One line to standard output.
    void line(std::wstring_view text);
    // One line to standard error.
    void error(std::wstring_view text);
    // A line on the terminal that the next progress line replaces; nothing
    // when standard error is not a terminal.
    void progress(std::wstring_view text);
    // Clears the progress line, if one is shown.
    void endProgress();

private:
    static void write(std::ostream& stream, std::wstring_view text);

    std::ostream& out;
    std::ostream& err;
    bool terminal = false;
    std::size_t progressWidth = 0;
};
