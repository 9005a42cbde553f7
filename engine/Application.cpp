/*
 * Keeps the application's process-wide flags and passes changes on to the live components of the
 * current World. Each flag is stored before the callbacks run, so components see the new value,
 * and a repeated call notifies nobody.
 */
#include "engine/Application.h"

#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

void Application::SetFocus(bool focused) {
    if (focused == sFocused) return;
    sFocused = focused;
    World::Current().ForEachLive([focused](Component& c) { c.OnApplicationFocus(focused); });
}

void Application::SetPaused(bool paused) {
    if (paused == sPaused) return;
    sPaused = paused;
    World::Current().ForEachLive([paused](Component& c) { c.OnApplicationPause(paused); });
}

void Application::Quit(int exitCode) {
    // The first exit code stands, and calling Quit from OnApplicationQuit does not recurse.
    if (sQuit) return;
    sQuit = true;
    sExitCode = exitCode;
    World::Current().ForEachLive([](Component& c) { c.OnApplicationQuit(); });
}

// Only records and logs the address; nothing is opened.
void Application::OpenURL(const std::string& url) {
    sLastUrl = url;
    Log::Message("Application.OpenURL: " + url);
}

// Restores the defaults without notifying components.
void Application::Reset() {
    sFocused = true;
    sPaused = false;
    sQuit = false;
    sExitCode = 0;
    sLastUrl.clear();
}

}  // namespace engine
