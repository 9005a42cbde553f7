// g++ 12 destroys a capturing lambda twice when it is created inside a co_await expression
// (engine/Routine.h explains). WaitUntil and WaitWhile refuse such lambdas when compiled; this
// check finds them anywhere else: a lambda with captures inside the operand of a co_await.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "engine/Files.h"

namespace {
namespace fs = std::filesystem;

// The co_await operand: from the keyword to the ';' that ends the statement, skipping the
// ';' inside braces and parentheses (lambda bodies).
std::string Operand(const std::string& text, std::size_t start) {
    int depth = 0;
    for (std::size_t i = start; i < text.size(); ++i) {
        char c = text[i];
        if (c == '(' || c == '{' || c == '[') ++depth;
        if (c == ')' || c == '}' || c == ']') --depth;
        if ((c == ';' && depth <= 0) || depth < 0) return text.substr(start, i - start);
    }
    return text.substr(start);
}

std::vector<std::string> Findings(const fs::path& file) {
    static const std::regex capturingLambda(R"(\[[^\[\]]*[A-Za-z_&=][^\[\]]*\]\s*(\(|\{|mutable))");
    static const std::regex checkedWait(R"(^co_await\s+(engine::)?(WaitUntil|WaitWhile)\s*\()");
    std::vector<std::string> found;
    auto read = engine::ReadFile(file);
    if (!read) return found;
    // Comments may show the very pattern; blank them out (keeping the line breaks).
    auto text = std::make_optional(std::regex_replace(*read, std::regex("//[^\n]*"), ""));
    for (std::size_t at = text->find("co_await"); at != std::string::npos; at = text->find("co_await", at + 8)) {
        std::string operand = Operand(*text, at);
        if (std::regex_search(operand, checkedWait)) continue;
        if (!std::regex_search(operand, capturingLambda)) continue;
        int line = 1 + static_cast<int>(std::count(text->begin(), text->begin() + static_cast<long>(at), '\n'));
        found.push_back(file.string() + ":" + std::to_string(line));
    }
    return found;
}
}  // namespace

TEST(AwaitExpressions, HoldNoCapturingLambdas) {
    const fs::path root = BRACKMOOR_SOURCE_DIR;
    std::vector<std::string> found;
    for (const char* folder : {"engine", "framework", "widgets", "data", "backend", "server", "battle", "units",
                               "battle_screens", "lobby", "cards", "store", "modes", "app", "tests"}) {
        if (!fs::exists(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            auto ext = entry.path().extension();
            if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h") && entry.path().filename() != "AwaitLambdaSourceTest.cpp")
                for (auto& f : Findings(entry.path())) found.push_back(f);
        }
    }
    std::string list;
    for (auto& f : found) list += "\n  " + f;
    EXPECT_TRUE(found.empty()) << "name these lambdas before the co_await:" << list;
}
