/*
 * Cuts a text at its full stops, then walks the pieces to find the last page to show.
 */
#include "lobby/HelpPages.h"

#include <algorithm>

HelpPages HelpPages::Split(const std::string& text) {
    HelpPages result;
    std::size_t start = 0;
    while (true) {
        std::size_t stop = text.find('.', start);
        result.pages.push_back(text.substr(start, stop == std::string::npos ? std::string::npos : stop - start));
        if (stop == std::string::npos) break;
        start = stop + 1;
    }
    result.maxIndex = static_cast<int>(result.pages.size()) - 1;
    for (auto& page : result.pages) {
        std::erase_if(page, [](char c) { return c == '\n' || c == '\r'; });
        // "A. B." gives "A", " B" and an empty piece, so maxIndex drops from 2 to 1; an empty text
        // ends at -1.
        if (page.empty()) {
            result.maxIndex -= 1;
            break;
        }
    }
    return result;
}
