// The shared interface art the screens take from `ResourceManager` (stage icons, stars,
// talismans, currencies, grade frames, class marks, board markers, rank medals, quest marks) and
// the grade colours, set at start-up to the pictures shipped under assets/Resources/ (written by
// tools/assetgen). SharedArtNames lists every sprite name it sets, for the missing-name check.
#pragma once
#include <string>
#include <vector>

class ResourceManager;

void SetSharedArt(ResourceManager& resources);
std::vector<std::string> SharedArtNames();
