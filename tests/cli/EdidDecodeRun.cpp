/*
 * Starts edid-decode as a child process through posix_spawn, with its standard output and error
 * both sent into one pipe, reads that pipe to its end and then waits for the child and keeps its
 * exit status. run and check differ only in the arguments they pass to runProgram. Pipe owns both
 * descriptors and closes whichever are still open when it goes, so each early return leaves none
 * behind.
 */
#include "EdidDecodeRun.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <vector>

// The child gets this process's environment unchanged.
extern char** environ;

namespace {

// Closes both ends of a pipe that are still open when it goes.
class Pipe {
public:
    Pipe()
    {
        // On failure both ends stay -1, so open() reports false and the destructor closes nothing.
        if (pipe(ends.data()) != 0) {
            ends = {-1, -1};
        }
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    ~Pipe()
    {
        closeEnd(0);
        closeEnd(1);
    }

    bool open() const
    {
        return ends[0] >= 0;
    }
    int readEnd() const
    {
        return ends[0];
    }
    int writeEnd() const
    {
        return ends[1];
    }
    void closeEnd(std::size_t end)
    {
        if (ends[end] >= 0) {
            close(ends[end]);
            ends[end] = -1;
        }
    }

private:
    std::array<int, 2> ends{-1, -1};
};

std::string readAll(int descriptor)
{
    std::string text;
    std::array<char, 4096> buffer{};
    for (;;) {
        const ssize_t count = read(descriptor, buffer.data(), buffer.size());
        // Zero at end of input and -1 on an error both end the loop, returning what was read so
        // far.
        if (count <= 0) {
            return text;
        }
        text.append(buffer.data(), static_cast<std::size_t>(count));
    }
}

} // namespace

EdidDecodeRun EdidDecodeRun::run(const std::filesystem::path& file)
{
    return runProgram(program, {"--skip-hex-dump", file.string()});
}

EdidDecodeRun EdidDecodeRun::check(const std::filesystem::path& file)
{
    return runProgram(program, {"--skip-hex-dump", "--check", file.string()});
}

EdidDecodeRun EdidDecodeRun::runProgram(const char* path, const std::vector<std::string>& arguments)
{
    EdidDecodeRun result;
    Pipe output;
    posix_spawn_file_actions_t actions;
    if (!output.open() || posix_spawn_file_actions_init(&actions) != 0) {
        return result;
    }
    posix_spawn_file_actions_adddup2(&actions, output.writeEnd(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output.writeEnd(), STDERR_FILENO);
    // The child closes its inherited read end, so only this process reads the pipe.
    posix_spawn_file_actions_addclose(&actions, output.readEnd());
    std::string name = path;
    std::vector<std::string> words = arguments;
    std::vector<char*> argumentList = {name.data()};
    for (std::string& word : words) {
        argumentList.push_back(word.data());
    }
    argumentList.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, path, &actions, nullptr, argumentList.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return result;
    }
    // Our copy of the write end must go, or the read would never see the end.
    output.closeEnd(1);
    result.output = readAll(output.readEnd());
    int status = 0;
    // When waitpid fails or the child ends by a signal, exitCode keeps the value the result
    // started with.
    if (waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    }
    return result;
}
