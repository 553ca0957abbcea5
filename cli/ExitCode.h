#pragma once

// What oskal-cli tells the script that started it.
enum class ExitCode {
    success = 0,
    // A failure the message names; nothing was sent to a monitor.
    failure = 1,
    // The command line itself is wrong; a short usage text follows.
    usage = 2,
    // Packets were sent but the monitor does not hold the data (or kept its
    // old data): it needs attention, and the backup tells what it held.
    writeFailed = 3,
};
