// What the fuzz targets share: the input split into a first line that names what to run and the
// rest, a name that never misses (an unknown one still picks an entry, so no input is wasted),
// the repository's files, and a check that ends the run when a target's own rule is broken.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

struct NamedInput {
    std::string_view name;  // the first line, without its line end
    std::string_view rest;  // everything after it
};

inline NamedInput SplitFirstLine(std::string_view input) {
    std::size_t end = input.find('\n');
    if (end == std::string_view::npos) return {input, {}};
    std::string_view name = input.substr(0, end);
    if (!name.empty() && name.back() == '\r') name.remove_suffix(1);
    return {name, input.substr(end + 1)};
}

// `name` when it is one of `known`, else the entry its hash falls on.
template <typename List>
std::string_view PickName(std::string_view name, const List& known) {
    for (const auto& k : known)
        if (std::string_view(k) == name) return k;
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : name) hash = (hash ^ c) * 1099511628211ull;
    return known[hash % std::size(known)];
}

inline std::filesystem::path SourcePath(const std::string& relative) {
    return std::filesystem::path(BRACKMOOR_SOURCE_DIR) / relative;
}

// A broken rule of the target is a finding: say which and stop as a crash would.
[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "fuzz target rule broken: %s\n", what);
    std::abort();
}

inline void Check(bool ok, const char* what) {
    if (!ok) Fail(what);
}

}  // namespace fuzz
