// A table's text value ("2020-01-01 00:00:00", "com.brackmoor.gems_100"): its characters in the
// block the list and text cells of one table share (ListArena fills it as the table is read), or
// in a block of its own for a text set in code, so a table of long texts is bound without an
// allocation per text. It reads as a std::string_view and converts to a std::string; a copy
// shares the block.
#pragma once
#include <compare>
#include <ostream>
#include <string>
#include <string_view>

#include "data/ListCell.h"

class TextCell {
public:
    TextCell() noexcept = default;
    TextCell(std::string_view text) : mChars(text.data(), text.size()) {}
    TextCell(const std::string& text) : TextCell(std::string_view(text)) {}
    TextCell(const char* text) : TextCell(std::string_view(text)) {}

    // The text kept by `lists` for a row being bound.
    static TextCell Kept(std::string_view text, ListArena& lists) {
        TextCell cell;
        if (text.empty()) return cell;
        char* const out = lists.Room<char>(text.size());
        std::copy_n(text.data(), text.size(), out);
        cell.mChars = lists.Keep(static_cast<const char*>(out), text.size());
        return cell;
    }

    std::string_view view() const noexcept { return {mChars.data(), mChars.size()}; }
    operator std::string_view() const noexcept { return view(); }
    operator std::string() const { return std::string(view()); }
    std::string str() const { return std::string(view()); }

    std::size_t size() const noexcept { return mChars.size(); }
    std::size_t length() const noexcept { return mChars.size(); }
    bool empty() const noexcept { return mChars.empty(); }
    const char* data() const noexcept { return mChars.data(); }
    const char* begin() const noexcept { return mChars.begin(); }
    const char* end() const noexcept { return mChars.end(); }
    char operator[](std::size_t i) const noexcept { return mChars[i]; }

    friend bool operator==(const TextCell& a, const TextCell& b) noexcept { return a.view() == b.view(); }
    friend bool operator==(const TextCell& a, std::string_view b) noexcept { return a.view() == b; }
    friend bool operator==(const TextCell& a, const std::string& b) noexcept { return a.view() == b; }
    friend bool operator==(const TextCell& a, const char* b) noexcept { return a.view() == b; }
    friend auto operator<=>(const TextCell& a, const TextCell& b) noexcept { return a.view() <=> b.view(); }
    friend auto operator<=>(const TextCell& a, std::string_view b) noexcept { return a.view() <=> b; }
    friend std::string operator+(const std::string& a, const TextCell& b) { return a + std::string(b.view()); }
    friend std::string operator+(const TextCell& a, const std::string& b) { return std::string(a.view()) + b; }
    friend std::string operator+(const char* a, const TextCell& b) { return a + std::string(b.view()); }
    friend std::string operator+(const TextCell& a, const char* b) { return std::string(a.view()) + b; }
    friend std::ostream& operator<<(std::ostream& out, const TextCell& text) { return out << text.view(); }

private:
    ListCell<char> mChars;
};
