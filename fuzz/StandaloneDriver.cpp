// Runs a fuzz target without libFuzzer (the g++ build): replays every input file it is given,
// or finds in the folders it is given, once each; with --mutate N it then runs N blind mutations
// of those inputs (no coverage guidance, but the same target code and the same sanitizers).
//
//   fuzz_table fuzz/corpus/table fuzz/regressions/table             # replay, as CTest does
//   fuzz_table --mutate 1000000 --seed 7 fuzz/corpus/table          # mutate where clang is absent
//
// A crash leaves the input that caused it in ./crash-standalone (written from the signal or
// sanitizer handler) so it can be added to fuzz/regressions/<target>/.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" __attribute__((weak)) void __sanitizer_set_death_callback(void (*callback)());

namespace {

using Bytes = std::vector<std::uint8_t>;

// The input now running, for the crash handlers (plain globals: they run inside a signal).
const std::uint8_t* gCurrent = nullptr;
std::size_t gCurrentSize = 0;

void SaveCurrentInput() {
    if (!gCurrent) return;
    int fd = ::open("crash-standalone", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    std::size_t done = 0;
    while (done < gCurrentSize) {
        ssize_t n = ::write(fd, gCurrent + done, gCurrentSize - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    static const char message[] = "fuzz driver: the failing input is in ./crash-standalone\n";
    ssize_t ignored = ::write(2, message, sizeof message - 1);
    (void)ignored;
    gCurrent = nullptr;
}

void OnSignal(int signal) {
    SaveCurrentInput();
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void InstallCrashHandlers() {
    for (int s : {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS}) ::signal(s, OnSignal);
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(SaveCurrentInput);
}

int Run(const Bytes& input) {
    // An exact-size copy, so reading one byte past the input is caught as it would be by libFuzzer.
    auto* copy = new std::uint8_t[input.empty() ? 1 : input.size()];
    std::copy(input.begin(), input.end(), copy);
    gCurrent = copy;
    gCurrentSize = input.size();
    int result = LLVMFuzzerTestOneInput(copy, input.size());
    gCurrent = nullptr;
    delete[] copy;
    return result;
}

bool ReadFile(const std::filesystem::path& path, Bytes& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Small, fast and seedable; the mutations need no better.
struct XorShift {
    std::uint64_t state;
    std::uint64_t Next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
    std::size_t Below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(Next() % n); }
};

// Bytes that matter to the formats the targets read: separators, quotes, brackets, digits, signs.
constexpr std::uint8_t kInteresting[] = {0,   0xff, 0x7f, 0x80, 0xc3, '"', ',', '\n', '\r', '/', '[', ']', '{',
                                         '}', ':',  '-',  '+',  '.',  '0', '9', 'e',  ' ',  '\\', 't', 'n'};

void Mutate(Bytes& data, const std::vector<Bytes>& pool, XorShift& rng, std::size_t maxLen) {
    int steps = 1 + static_cast<int>(rng.Below(4));
    for (int s = 0; s < steps; ++s) {
        switch (rng.Below(8)) {
            case 0:
                if (!data.empty()) data[rng.Below(data.size())] ^= static_cast<std::uint8_t>(1u << rng.Below(8));
                break;
            case 1:
                if (!data.empty()) data[rng.Below(data.size())] = static_cast<std::uint8_t>(rng.Next());
                break;
            case 2:
                if (!data.empty()) data[rng.Below(data.size())] = kInteresting[rng.Below(std::size(kInteresting))];
                break;
            case 3:
                data.insert(data.begin() + static_cast<std::ptrdiff_t>(rng.Below(data.size() + 1)),
                            kInteresting[rng.Below(std::size(kInteresting))]);
                break;
            case 4:
                if (!data.empty()) {
                    std::size_t at = rng.Below(data.size());
                    std::size_t n = 1 + rng.Below(std::min<std::size_t>(16, data.size() - at));
                    data.erase(data.begin() + static_cast<std::ptrdiff_t>(at),
                               data.begin() + static_cast<std::ptrdiff_t>(at + n));
                }
                break;
            case 5:
                if (!data.empty()) {  // repeat a piece, which grows nesting and long cells
                    std::size_t at = rng.Below(data.size());
                    std::size_t n = 1 + rng.Below(std::min<std::size_t>(32, data.size() - at));
                    Bytes piece(data.begin() + static_cast<std::ptrdiff_t>(at),
                                data.begin() + static_cast<std::ptrdiff_t>(at + n));
                    data.insert(data.begin() + static_cast<std::ptrdiff_t>(at), piece.begin(), piece.end());
                }
                break;
            case 6: {  // splice in a piece of another input
                const Bytes& other = pool[rng.Below(pool.size())];
                if (other.empty()) break;
                std::size_t from = rng.Below(other.size());
                std::size_t n = 1 + rng.Below(std::min<std::size_t>(64, other.size() - from));
                data.insert(data.begin() + static_cast<std::ptrdiff_t>(rng.Below(data.size() + 1)),
                            other.begin() + static_cast<std::ptrdiff_t>(from),
                            other.begin() + static_cast<std::ptrdiff_t>(from + n));
                break;
            }
            default:
                if (!data.empty()) data.resize(rng.Below(data.size()));
                break;
        }
    }
    if (data.size() > maxLen) data.resize(maxLen);
}

void Usage() {
    std::fprintf(stderr,
                 "usage: %s [--mutate N] [--seed S] [--max-len BYTES] INPUT_OR_FOLDER...\n"
                 "Replays every input once; with --mutate, then runs N mutations of them.\n",
                 program_invocation_short_name);
}

}  // namespace

int main(int argc, char** argv) {
    long long mutations = 0;
    std::uint64_t seed = 1;
    std::size_t maxLen = 4096;
    std::vector<std::filesystem::path> paths;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                Usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--mutate") mutations = std::atoll(value());
        else if (arg == "--seed") seed = std::strtoull(value(), nullptr, 10);
        else if (arg == "--max-len") maxLen = std::strtoull(value(), nullptr, 10);
        else if (arg == "--help" || arg == "-h") {
            Usage();
            return 0;
        } else if (!arg.empty() && arg[0] == '-') {
            Usage();
            return 2;
        } else paths.emplace_back(arg);
    }
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    InstallCrashHandlers();

    std::vector<std::filesystem::path> files;
    for (const auto& path : paths) {
        std::error_code ec;
        if (std::filesystem::is_directory(path, ec)) {
            std::vector<std::filesystem::path> found;
            for (const auto& entry : std::filesystem::directory_iterator(path, ec))
                if (entry.is_regular_file() && entry.path().filename().string()[0] != '.') found.push_back(entry.path());
            std::sort(found.begin(), found.end());
            files.insert(files.end(), found.begin(), found.end());
        } else if (std::filesystem::is_regular_file(path, ec)) {
            files.push_back(path);
        } else {
            std::fprintf(stderr, "fuzz driver: no such input or folder: %s\n", path.c_str());
            return 2;
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "fuzz driver: no inputs found\n");
        return 2;
    }

    std::vector<Bytes> pool;
    for (const auto& file : files) {
        Bytes input;
        if (!ReadFile(file, input)) {
            std::fprintf(stderr, "fuzz driver: cannot read %s\n", file.c_str());
            return 2;
        }
        Run(input);
        pool.push_back(std::move(input));
    }
    std::printf("replayed %zu inputs\n", files.size());

    if (mutations > 0) {
        XorShift rng{seed ? seed : 1};
        auto start = std::chrono::steady_clock::now();
        for (long long i = 0; i < mutations; ++i) {
            Bytes input = pool[rng.Below(pool.size())];
            Mutate(input, pool, rng, maxLen);
            Run(input);
            // Keep some mutants as bases, so mutations can pile up over a long run.
            if (i % 97 == 0) {
                if (pool.size() < files.size() + 4096) pool.push_back(std::move(input));
                else pool[files.size() + rng.Below(pool.size() - files.size())] = std::move(input);
            }
        }
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("ran %lld mutations in %.1f s (%.0f exec/s)\n", mutations, seconds,
                    seconds > 0 ? static_cast<double>(mutations) / seconds : 0.0);
    }
    return 0;
}
