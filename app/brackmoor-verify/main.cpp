// brackmoor-verify: plays battles again for our backend. Reads one request a line from stdin and
// answers each with one reply line on stdout (VerifyRequest.h), one replay at a time, until stdin
// closes. It reads no database and no network; what the game would log goes to stderr.
//
//   brackmoor-verify [--assets DIR] [--trace] [--verbose]
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "BattleReplay.h"
#include "engine/Log.h"
#include "engine/Trace.h"

namespace {

const char* kUsage =
    "usage: brackmoor-verify [--assets DIR] [--trace] [--verbose]\n"
    "  Reads battle replay requests from stdin, one JSON object a line, and writes one reply a line.\n"
    "  --assets DIR  the game's assets (tables, maps); default: assets\n"
    "  --trace       the replayed battles' trace lines, on stderr\n"
    "  --verbose     the game's log, on stderr\n";

constexpr const char* kFolderPrefix = "brackmoor-verify-";

// A folder of this process's own for what the game's start-up writes (its device id, its copy of
// the bundles), named by the process id. A verifier that crashed left its folder behind: folders
// of processes that no longer run go first, so that a pool restarting its children never fills
// the disk.
std::filesystem::path PrivateFolder() {
    const auto temp = std::filesystem::temp_directory_path();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(temp, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(kFolderPrefix, 0) != 0 || !entry.is_directory(ec)) continue;
        const std::string digits = name.substr(std::string_view(kFolderPrefix).size());
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        const long pid = std::strtol(digits.c_str(), nullptr, 10);
        if (pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) std::filesystem::remove_all(entry.path(), ec);
    }
    const auto folder = temp / (kFolderPrefix + std::to_string(getpid()));
    std::filesystem::remove_all(folder, ec);
    if (!std::filesystem::create_directories(folder, ec)) return {};
    return folder;
}

}  // namespace

int main(int argc, char** argv) {
    std::string assets = "assets";
    bool trace = false, verbose = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--assets" && i + 1 < argc) assets = argv[++i];
        else if (arg == "--trace") trace = true;
        else if (arg == "--verbose") verbose = true;
        else if (arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            std::fprintf(stderr, "brackmoor-verify: unknown argument '%s'\n%s", arg.c_str(), kUsage);
            return 2;
        }
    }
    // The replies own stdout: anything the game prints goes to stderr instead.
    const int replies = dup(STDOUT_FILENO);
    FILE* out = replies >= 0 ? fdopen(replies, "w") : nullptr;
    if (!out || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        std::fprintf(stderr, "brackmoor-verify: cannot keep stdout for the replies\n");
        return 1;
    }
    engine::Log::SetEchoLevel(verbose ? 0 : 99);
    engine::Trace::SetEnabled(trace);

    const std::filesystem::path data = PrivateFolder();
    if (data.empty()) {
        std::fprintf(stderr, "brackmoor-verify: cannot make a private folder\n");
        return 1;
    }
    int exitCode = 0;
    {
        BattleReplay replay(assets, data);
        std::string error;
        if (!replay.Ready(error)) {
            std::fprintf(stderr, "brackmoor-verify: %s\n", error.c_str());
            exitCode = 1;
        } else {
            std::string line;
            while (std::getline(std::cin, line)) {
                if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
                const engine::Json json = engine::Json::parse(line, nullptr, false);
                int64_t id = 0;
                std::string why;
                auto request = VerifyRequest::FromJson(json, id, why);
                const VerifyReply reply = request ? replay.Play(*request)
                                                  : VerifyReply::Refused(id, VerifyReply::Why::BadRequest, why);
                if (request)
                    std::fprintf(stderr, "brackmoor-verify: request %lld: %s%s (%llu steps, %llu us)\n",
                                 static_cast<long long>(reply.id), reply.Ok() ? "played to " : "refused: ",
                                 reply.Ok() ? reply.function.c_str() : reply.detail.c_str(),
                                 static_cast<unsigned long long>(reply.steps), static_cast<unsigned long long>(reply.micros));
                const std::string text = reply.ToJson().dump() + "\n";
                std::fwrite(text.data(), 1, text.size(), out);
                std::fflush(out);
            }
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    std::fclose(out);
    return exitCode;
}
