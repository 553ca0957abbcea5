#pragma once

#include <ostream>
#include <string_view>

// The two streams of the command line, carrying wide text as UTF-8.
class Output {
public:
    Output(std::ostream& standardOutput, std::ostream& standardError);

    // One line to standard output.
    void line(std::wstring_view text);
    // One line to standard error.
    void error(std::wstring_view text);

private:
    static void write(std::ostream& stream, std::wstring_view text);

    std::ostream& out;
    std::ostream& err;
};
