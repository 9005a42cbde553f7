// Reading what a started program prints, for the program checks.
#pragma once
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <string>

// The first line the program writes to `fd` within `limit`; empty if none came.
inline std::string ReadFirstLine(int fd, std::chrono::seconds limit) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char c;
        if (read(fd, &c, 1) != 1) break;
        if (c == '\n') return line;
        line += c;
    }
    return {};
}
