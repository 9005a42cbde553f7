// Object templates that come from asset bundles: (bundle, name) -> template. A bundle's templates
// are either C++ builders registered by name, or made by the bundle's source: a function that
// turns a name into a template from the bundle's own data (a catalogue), asked once per name.
//
// Loads are asynchronous and done on the next frame; the synchronous form answers at once. A name
// the bundle does not have answers null with one error line, never a crash. What a source made
// is kept for the run, so a second load of a name makes nothing new.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/AsyncOperation.h"
#include "engine/Resources.h"

namespace engine {

// A template asked of a bundle; `asset` is set (or left null) when it is done.
class TemplateRequest : public AsyncOperation {
public:
    std::shared_ptr<const Template> asset;
};

class BundleTemplates {
public:
    // Null when the bundle cannot make that name; the source logs nothing for it (the load does).
    using Source = std::function<std::shared_ptr<const Template>(const std::string& name)>;

    static void Register(const std::string& bundle, const std::string& name, TemplateBuilder builder);
    // Replaces the bundle's source and forgets what the old one made.
    static void RegisterSource(const std::string& bundle, Source source);

    static std::shared_ptr<const Template> Load(const std::string& bundle, const std::string& name);
    static std::shared_ptr<TemplateRequest> LoadAsync(const std::string& bundle, const std::string& name);

    // How many templates sources have made so far (tests and the bench).
    static std::size_t MadeCount();
    // Forgets every builder, source and template (tests).
    static void Reset();
};

}  // namespace engine
