// brackmoor: the game. Headless (tests, tools) or, later, in a window.
#include <cstdio>
#include <filesystem>

#include "Options.h"
#include "data/CheckData.h"
#include <iostream>
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "framework/AESEncryption.h"

int main(int argc, char** argv) {
    std::string error;
    auto options = ParseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "brackmoor: %s\n%s", error.c_str(), UsageText());
        return 2;
    }
    if (options->help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }

    if (!options->checkData.empty()) return RunCheckData(options->checkData, std::cout);

    std::string dataDir = ResolveDataDir(*options);
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        std::fprintf(stderr, "brackmoor: cannot create data folder '%s': %s\n", dataDir.c_str(), ec.message().c_str());
        return 1;
    }
    engine::Application::persistentDataPath = dataDir;
    if (options->seed) engine::Random::Seed(*options->seed);
    AESEncryption::ApplyKeyFromEnvironment();

    engine::Engine eng;
    eng.Run(options->frames);
    return engine::Application::ExitCode();
}
