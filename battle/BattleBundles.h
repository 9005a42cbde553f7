// Reading a text asset of one of the battle's bundles: the downloaded copy when the bundle is
// cached, else the copy shipped under <assets>/bundles/ (tools and tests that run without the
// title's download).
#pragma once
#include <optional>
#include <string>

namespace BattleBundles {

// The asset "<assetName>.txt" (or another text extension); nothing when it is missing or the name
// would leave the bundle's folder.
std::optional<std::string> ReadText(const std::string& bundle, const std::string& assetName);

}  // namespace BattleBundles
