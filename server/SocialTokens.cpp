/*
 * Signs and checks sign-in tokens. Issue and Check read the named part with the same
 * IdentityFromToken, so Issue refuses what Check could not read back.
 */
#include "server/SocialTokens.h"

#include "server/Signature.h"

namespace server {

std::string SocialTokens::Signature(std::string_view provider, std::string_view subject) const {
    // Three lines: never the message of a receipt, which has two, under the same key.
    std::string message = "sign-in\n";
    message.append(provider).append("\n").append(subject);
    return HmacSha256Hex(mKey, message);
}

std::string SocialTokens::Issue(std::string_view provider, std::string_view subject) const {
    std::string named = std::string(provider) + ":" + std::string(subject);
    if (mKey.empty() || !IdentityFromToken(provider, named)) return {};
    return named + ":" + Signature(provider, subject);
}

std::optional<Identity> SocialTokens::Check(std::string_view provider, std::string_view token) const {
    // The signature is hex without colons, so the last colon ends the named part even when the
    // subject contains some.
    size_t colon = token.rfind(':');
    if (colon == std::string_view::npos) return std::nullopt;
    auto identity = IdentityFromToken(provider, token.substr(0, colon));
    // With an empty key the computed signature is empty, which never matches.
    if (!identity || !SignatureMatches(Signature(provider, identity->subject), token.substr(colon + 1)))
        return std::nullopt;
    return identity;
}

}  // namespace server
