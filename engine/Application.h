// The application's lifecycle: focus, pause, quit, and the settings the game sets at start-up.
// Focus and pause changes reach every live component's hooks.
#pragma once
#include <string>

namespace engine {

class Application {
public:
    static inline bool runInBackground = false;
    static inline int targetFrameRate = -1;
    static inline bool neverSleep = false;
    static inline std::string version = "1.0.0";
    static inline std::string systemLanguage = "English";
    static inline bool internetReachable = true;

    // Raised by the presenter (window focus) or by tests.
    static void SetFocus(bool focused);
    // In the background (a minimised window): the window's frame loop runs no steps meanwhile.
    static void SetPaused(bool paused);
    static bool IsFocused() { return sFocused; }
    static bool IsPaused() { return sPaused; }

    // Asks the main loop to stop after this frame; components hear OnApplicationQuit first.
    static void Quit(int exitCode = 0);
    static bool QuitRequested() { return sQuit; }
    static int ExitCode() { return sExitCode; }
    static void OpenURL(const std::string& url);
    static const std::string& LastOpenedURL() { return sLastUrl; }

    // Folder for the game's own files (save store, logs).
    static inline std::string persistentDataPath = ".";

    static void Reset();

private:
    static inline bool sFocused = true;
    static inline bool sPaused = false;
    static inline bool sQuit = false;
    static inline int sExitCode = 0;
    static inline std::string sLastUrl;
};

}  // namespace engine
