// How a help text becomes pages: one page per sentence, cut at each full stop. Each piece keeps
// its leading spaces; line breaks are taken out of the pieces up to the first empty one, which
// ends the pages (so a text that ends with a full stop has no empty last page).
#pragma once
#include <string>
#include <vector>

struct HelpPages {
    std::vector<std::string> pages;  // every piece of the text
    int maxIndex = -1;               // the last page shown

    static HelpPages Split(const std::string& text);
};
