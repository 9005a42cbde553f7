// Stand-ins for the device's sign-in services (Google Play Games, Facebook, Sign in with
// Apple). Each answers on a later frame, as the real services do, with the identity set for
// it: the accounts this machine "is signed in with". Their tokens are the forms our backend
// accepts, "google:<id>:<signature>" and the like, signed with the backend's key
// (server/SocialTokens.h). An empty account id means the player cancels (or has no such
// account), and the sign-in fails.
#pragma once
#include <functional>
#include <string>
#include <vector>

// What a sign-in answered with: a login, a refreshed token, or something the caller never asked for.
enum class SocialSignInKind { Login, TokenRefresh, Other };

struct SocialSignInAnswer {
    bool success = false;
    std::string userId;
    std::string token;
    SocialSignInKind kind = SocialSignInKind::Login;
};

class PlatformSignIn {
public:
    using Callback = std::function<void(const SocialSignInAnswer&)>;

    // The identities this device signs in with.
    static inline std::string GoogleAccountId = "desktop-player";
    static inline std::string FacebookAccountId = "desktop-player";
    static inline std::string AppleAccountId = "desktop-player";
    // Frames before a sign-in answers.
    static inline int AnswerFrames = 1;

    // Google Play Games.
    static void InitializePlayGames();
    static bool IsPlayGamesActive();
    static void AuthenticatePlayGames(Callback callback);
    static bool IsPlayGamesSignedIn();
    static std::string PlayGamesUserId();
    // The server authorisation code for the backend's Google login; empty when not signed in.
    static std::string GetServerAuthCode();
    static void SignOutPlayGames();

    // Facebook.
    static void InitializeFacebook(std::function<void(bool initialized)> onInitialized);
    static bool IsFacebookInitialized();
    static bool IsFacebookLoggedIn();
    static std::string FacebookAccessToken();  // empty when not logged in
    static void LogInFacebook(Callback callback);
    static void RefreshFacebookToken(Callback callback);
    static void LogOutFacebook();

    // Sign in with Apple.
    static void SignInWithApple(Callback callback);

    // Runs the answers that are due; NetworkManager's platform calls it once a frame.
    static void Pump();
    // Back to a fresh device (tests).
    static void Reset();

private:
    static void Later(std::function<void()> answer);
};
