// The tokens of the stand-in platform sign-ins (Google, Facebook, Apple): this machine has no
// real platform to check a token with, so the stand-in sign-in gets its tokens from the backend's
// key and the backend accepts only tokens signed with it. A token is
// "<provider>:<subject>:<signature>", the signature an HMAC over the provider and the subject
// under the purchase receipts' key (ProcessPurchaseKey: BRACKMOOR_PURCHASE_KEY, or one drawn per
// process, which an in-process backend shares).
//
//   std::string token = SocialTokens(ProcessPurchaseKey()).Issue("google", "player-7");
//   auto identity = SocialTokens(key).Check("google", token);   // none unless signed with key
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "server/Accounts.h"

namespace server {

class SocialTokens {
public:
    // An empty key issues nothing and accepts nothing.
    explicit SocialTokens(std::string key) : mKey(std::move(key)) {}

    // Empty for an empty subject or one the backend would not take.
    std::string Issue(std::string_view provider, std::string_view subject) const;
    // The identity of a token of `provider` signed with this key; none for any other text.
    std::optional<Identity> Check(std::string_view provider, std::string_view token) const;

private:
    std::string Signature(std::string_view provider, std::string_view subject) const;

    std::string mKey;
};

}  // namespace server
