// The command line of brackmoor-server.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 0;              // 0: any free port (printed at start)
    std::string databasePath;
    std::string assetsDir = "assets";  // the game tables; backend/title.json there configures the title
    int threads = 0;           // HTTP workers; 0: one per core
    int maxConnections = 1024; // open at once; past it the oldest unfinished request is closed
    std::optional<uint64_t> seed;   // of the backend's generator; random when none
    std::string verifierPath;       // brackmoor-verify; empty: the one beside this program
    bool help = false;
};

std::optional<ServerOptions> ParseServerOptions(int argc, char** argv, std::string& error);
const char* ServerUsageText();
