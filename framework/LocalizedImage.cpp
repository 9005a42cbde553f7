#include "framework/LocalizedImage.h"

#include "framework/StringTable.h"

engine::Component* LocalizedImage::GetTargetUIComponent() {
    if (!mTargetImage) mTargetImage = GetComponent<engine::Image>();
    return mTargetImage.Get();
}

void LocalizedImage::OnLanguageChanged() {
    if (!GetTargetUIComponent()) return;
    // The table's own text is the path: neither a failure text nor the debug id prefix may
    // become a sprite name. An id without a text leaves the image without a sprite.
    std::string path;
    if (auto table = StringTable::GetTable(Language())) table->stringList.TryGetValue(StringTableId, path);
    mTargetImage->sprite = std::move(path);
}
