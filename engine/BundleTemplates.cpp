/*
 * Looks templates up by bundle and name in a table shared by the process. Registered builders and
 * templates made earlier answer first; otherwise the bundle's source is asked and its result
 * stored. The asynchronous form runs the same lookup at once and hands over the result on
 * completion.
 */
#include "engine/BundleTemplates.h"

#include <map>

#include "engine/Log.h"

namespace engine {
namespace {
struct Bundle {
    std::map<std::string, std::shared_ptr<const Template>> templates;  // registered and made
    BundleTemplates::Source source;
};

// Built on first use, so registrations made while other files' static objects are being set up
// find it ready.
std::map<std::string, Bundle>& Bundles() {
    static std::map<std::string, Bundle> bundles;
    return bundles;
}
std::size_t gMade = 0;
}  // namespace

void BundleTemplates::Register(const std::string& bundle, const std::string& name, TemplateBuilder builder) {
    Bundles()[bundle].templates[name] = std::make_shared<const Template>(name, std::move(builder));
}

void BundleTemplates::RegisterSource(const std::string& bundle, Source source) {
    Bundle& b = Bundles()[bundle];
    // This drops templates added by Register too, so a bundle that uses both needs its source
    // registered first.
    b.templates.clear();
    b.source = std::move(source);
}

std::shared_ptr<const Template> BundleTemplates::Load(const std::string& bundle, const std::string& name) {
    auto found = Bundles().find(bundle);
    if (found != Bundles().end()) {
        Bundle& b = found->second;
        if (auto it = b.templates.find(name); it != b.templates.end()) return it->second;
        // A null answer isn't stored, so the source is asked again at the next load of that name.
        if (b.source)
            if (auto made = b.source(name)) {
                ++gMade;
                b.templates.emplace(name, made);
                return made;
            }
    }
    Log::Error("BundleTemplates: bundle '" + bundle + "' has no template '" + name + "'");
    return nullptr;
}

std::shared_ptr<TemplateRequest> BundleTemplates::LoadAsync(const std::string& bundle, const std::string& name) {
    auto request = std::make_shared<TemplateRequest>();
    std::weak_ptr<TemplateRequest> weak = request;
    // The request owns this callback, so capturing it by shared pointer would keep it alive
    // through itself. OnCompleted holds a single callback: a caller that sets another replaces
    // this one, and asset stays null.
    request->OnCompleted([weak, asset = Load(bundle, name)] {
        if (auto r = weak.lock()) r->asset = asset;
    });
    CompleteNextFrame(request);
    return request;
}

std::size_t BundleTemplates::MadeCount() { return gMade; }

void BundleTemplates::Reset() {
    Bundles().clear();
    gMade = 0;
}

}  // namespace engine
