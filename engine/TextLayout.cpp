/*
 * Breaks a string into lines for a box and remembers the result. LayOutText strips the tags, picks
 * a font file and has Fill wrap and measure the words at one size; with best fit it calls Fill
 * again at smaller sizes until one fits. Text::Lines does this for a component and keeps the
 * answer in a cache. It compares the cached inputs with the current fields at each call, so code
 * that changes a field has nothing to invalidate.
 */
#include "engine/TextLayout.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/FontMetrics.h"
#include "engine/RectTransform.h"

namespace engine {
namespace {
// Boxes are measured in float; a line this much wider than its box still counts as inside.
constexpr float kSlack = 0.01f;

// The loop runs one step past the end so that the last part is pushed too: an empty text gives one
// empty part, and two spaces in a row give an empty word between them. The views point into
// `text`, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char at) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == at) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    return parts;
}

// The words of each paragraph greedily filled into lines no wider than `width`.
TextLines Fill(const std::string& plain, const std::string& file, int size, Text::FontStyle style, Vector2 box) {
    TextLines out;
    out.fontSize = size;
    out.fontFile = file;
    out.lineSkip = FontMetrics::LineSkip(file, size);
    bool wraps = box.x > 0;
    auto width = [&](std::string_view line) { return FontMetrics::LineWidth(file, size, style, line); };
    for (std::string_view paragraph : Split(plain, '\n')) {
        std::string line;
        bool started = false;
        for (std::string_view word : Split(paragraph, ' ')) {
            if (!started) {
                line.assign(word);
                started = true;
                continue;
            }
            std::string longer = line + ' ' + std::string(word);
            // An empty word never starts a new line, and a line still empty is never pushed for
            // being too wide, so repeated spaces are kept and no blank line appears before an
            // overlong first word.
            if (wraps && !line.empty() && !word.empty() && width(longer) > box.x + kSlack) {
                out.lines.push_back(std::move(line));
                line.assign(word);
            } else {
                line = std::move(longer);
            }
        }
        out.lines.push_back(std::move(line));
    }
    for (const std::string& line : out.lines) out.width = std::max(out.width, width(line));
    // Split returns at least one paragraph and each one pushes a line, so size() - 1 cannot wrap
    // below zero. Three lines at size 20 with a skip of 24 count as 20 + 2 * 24 = 68.
    out.height = static_cast<float>(size) + out.lineSkip * static_cast<float>(out.lines.size() - 1);
    // A height of 0 or less sets no limit, just as such a width does.
    out.fits = (!wraps || out.width <= box.x + kSlack) && (box.y <= 0 || out.height <= box.y + kSlack);
    return out;
}
}  // namespace

std::string TextLines::Joined() const {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) out += '\n';
        out += lines[i];
    }
    return out;
}

TextLines LayOutText(const std::string& text, const std::string& font, int fontSize, Text::FontStyle style,
                     Vector2 box, bool bestFit, int minFontSize) {
    std::string plain = StripRichText(text);
    std::string file = FontMetrics::FontFile(font, plain);
    fontSize = std::max(fontSize, 1);
    TextLines lines = Fill(plain, file, fontSize, style, box);
    if (!bestFit || lines.fits) return lines;
    // From 24 with a minimum of 14 this tries 23 down to 14 and stops at the first that fits. If
    // none does, the last size tried is returned with `fits` false.
    for (int size = fontSize - 1; size >= std::max(minFontSize, 1); --size) {
        lines = Fill(plain, file, size, style, box);
        if (lines.fits) break;
    }
    return lines;
}

TextLines LayOutText(const Text& text, Vector2 box) {
    return LayOutText(text.text, text.font, text.fontSize, text.fontStyle, box, text.bestFit, text.minFontSize);
}

// The inputs of the last layout beside its result. Any new setting that affects the layout must be
// stored here and compared in Matches, or Lines() would return stale lines.
struct Text::Cache {
    std::string text, font;
    int fontSize = 0, minFontSize = 0;
    FontStyle style = FontStyle::Normal;
    bool bestFit = false;
    Vector2 box;
    TextLines lines;

    bool Matches(const Text& t, Vector2 size) const {
        return t.fontSize == fontSize && t.minFontSize == minFontSize && t.fontStyle == style && t.bestFit == bestFit &&
               size == box && t.text == text && t.font == font;
    }
};

const TextLines& Text::Lines() const {
    auto* rect = GetComponent<RectTransform>();
    Vector2 box = rect ? rect->Size() : Vector2{};
    // A negative side would read as "no limit" in Fill, so its magnitude is used.
    box = {std::abs(box.x), std::abs(box.y)};
    if (!mCache) mCache = std::make_shared<Cache>();
    // A new cache has font size 0, which no finished layout has because LayOutText starts at 1 or
    // more. This forces the first layout even when the settings equal the cache's defaults.
    if (!mCache->Matches(*this, box) || mCache->lines.fontSize == 0) {
        Cache& c = *mCache;
        c.text = text;
        c.font = font;
        c.fontSize = fontSize;
        c.minFontSize = minFontSize;
        c.style = fontStyle;
        c.bestFit = bestFit;
        c.box = box;
        c.lines = LayOutText(*this, box);
    }
    // The reference points into the cache, so a later call after a change overwrites what it
    // refers to.
    return mCache->lines;
}

std::string StripRichText(const std::string& text) {
    static constexpr std::array<std::string_view, 4> kTags = {"b", "i", "color", "size"};
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            std::size_t end = text.find('>', i);
            if (end != std::string::npos) {
                std::string_view tag(text.data() + i + 1, end - i - 1);
                if (!tag.empty() && tag.front() == '/') tag.remove_prefix(1);
                std::string_view head = tag.substr(0, tag.find('='));
                // Names must match exactly once a leading slash and anything from '=' on are cut:
                // "<color=red>Hi</color>" becomes "Hi". An unknown tag, or a '<' with no '>' after
                // it, is copied as text.
                if (std::find(kTags.begin(), kTags.end(), head) != kTags.end()) {
                    i = end + 1;
                    continue;
                }
            }
        }
        out += text[i++];
    }
    return out;
}

}  // namespace engine
