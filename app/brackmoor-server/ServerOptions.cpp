/*
 * Turns the argument array into a ServerOptions, or into a one-line reason why it cannot.
 * ParseServerOptions walks the arguments once from left to right; each option writes its own field
 * over the struct's default, so a repeated option keeps its last value. The listen address goes
 * through ParseListen, which checks port and host together. Failure is an empty optional with the
 * text in `error`. A set `help` flag counts as success and skips the checks for required options,
 * so the caller has to look at it before using the other fields.
 */
#include "ServerOptions.h"

#include <charconv>
#include <string_view>

#include "server/HttpFrontend.h"

const char* ServerUsageText() {
    return "usage: brackmoor-server --listen HOST:PORT --db FILE [--assets DIR] [--threads N] [--max-connections N]\n"
           "                        [--seed N] [--verifier PATH]\n"
           "  --listen HOST:PORT  loopback address to serve on (port 0 picks a free one)\n"
           "  --db FILE|URL       SQLite file of the backend (created when missing), or a PostgreSQL\n"
           "                      database: postgresql://USER@HOST:PORT/DB (needs BRACKMOOR_PURCHASE_KEY)\n"
           "  --assets DIR        game assets (default ./assets): the data tables, and backend/title.json\n"
           "  --threads N         threads that answer requests (default: one per core)\n"
           "  --max-connections N connections open at once (default 1024); past it, and past 64 MiB\n"
           "                      of requests still arriving, the oldest unfinished request is closed\n"
           "  --seed N            seed of the backend's generator (rolls, chests; default: random)\n"
           "  --verifier PATH     brackmoor-verify, which replays every battle end before it is granted\n"
           "                      (default: the one beside this program; the server will not start without it)\n"
           "  --help              this text\n";
}

namespace {
bool ParseListen(std::string_view text, ServerOptions& options, std::string& error) {
    // The last colon is the separator, so an IPv6 host keeps its own: "::1:8080" gives host "::1"
    // and port 8080.
    size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0) {
        error = "--listen wants HOST:PORT";
        return false;
    }
    std::string_view portText = text.substr(colon + 1);
    int port = -1;
    auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    // from_chars stops at the first character it cannot use, so `end` has to reach the end of the
    // text: "80a" stops at the "a" and is refused. An empty port sets `ec`, and the check below 0
    // is needed because a signed parse accepts "-5".
    if (ec != std::errc() || end != portText.data() + portText.size() || port < 0 || port > 65535) {
        error = "bad port in --listen";
        return false;
    }
    options.host = std::string(text.substr(0, colon));
    options.port = port;
    if (!server::HttpFrontend::IsLoopback(options.host)) {
        error = "--listen takes only loopback addresses (127.0.0.1, ::1, localhost)";
        return false;
    }
    return true;
}
}  // namespace

std::optional<ServerOptions> ParseServerOptions(int argc, char** argv, std::string& error) {
    ServerOptions options;
    bool listenGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Moves the loop's own `i`, so a value is consumed together with its option and never read
        // as an option itself. On the last argument it returns null and leaves `i` alone.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--help") {
            options.help = true;
        } else if (arg == "--listen") {
            const char* v = value();
            if (!v) return error = "--listen needs a value", std::nullopt;
            if (!ParseListen(v, options, error)) return std::nullopt;
            listenGiven = true;
        } else if (arg == "--db") {
            const char* v = value();
            if (!v) return error = "--db needs a value", std::nullopt;
            options.databasePath = v;
        } else if (arg == "--assets") {
            const char* v = value();
            if (!v) return error = "--assets needs a value", std::nullopt;
            options.assetsDir = v;
        } else if (arg == "--threads") {
            const char* v = value();
            if (!v) return error = "--threads needs a value", std::nullopt;
            std::string_view text = v;
            int threads = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), threads);
            // 0 is refused although the field's default is 0: one thread per core is chosen by
            // leaving the option out.
            if (ec != std::errc() || end != text.data() + text.size() || threads < 1 || threads > 256)
                return error = "--threads wants a number from 1 to 256", std::nullopt;
            options.threads = threads;
        } else if (arg == "--max-connections") {
            const char* v = value();
            if (!v) return error = "--max-connections needs a value", std::nullopt;
            std::string_view text = v;
            int count = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), count);
            if (ec != std::errc() || end != text.data() + text.size() || count < 1 || count > 1000000)
                return error = "--max-connections wants a number from 1 to 1000000", std::nullopt;
            options.maxConnections = count;
        } else if (arg == "--seed") {
            const char* v = value();
            if (!v) return error = "--seed needs a value", std::nullopt;
            std::string_view text = v;
            // An unsigned parse takes no minus sign, so "-1" is refused, and a number past 64 bits
            // is an error instead of wrapping. 0 is a real seed, distinct from the empty optional
            // that means random.
            uint64_t seed = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
            if (ec != std::errc() || end != text.data() + text.size() || text.empty())
                return error = "--seed wants a whole number", std::nullopt;
            options.seed = seed;
        } else if (arg == "--verifier") {
            const char* v = value();
            // An empty value is refused too, because main reads an empty verifierPath as "use the
            // one beside this program".
            if (!v || !*v) return error = "--verifier needs a value", std::nullopt;
            options.verifierPath = v;
        } else {
            error = "unknown option '" + std::string(arg) + "'";
            return std::nullopt;
        }
    }
    // Stands before the required-option checks so that --help works alone. The loop has already
    // finished by then, so a bad option anywhere on the line still fails.
    if (options.help) return options;
    if (!listenGiven) return error = "--listen is required", std::nullopt;
    if (options.databasePath.empty()) return error = "--db is required", std::nullopt;
    return options;
}
