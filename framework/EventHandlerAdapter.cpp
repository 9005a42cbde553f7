/*
 * Splits a method pointer's spelling at its last top-level "::", so "ns::Panel::Close" gives
 * "ns::Panel" and "Close"; with none, className is empty.
 */
#include "framework/EventHandlerAdapter.h"

namespace detail {

MethodNames SplitMethodPointerText(std::string_view text) {
    int depth = 0;
    for (std::size_t i = text.size(); i-- > 1;) {
        char c = text[i];
        if (c == '>' || c == ')') ++depth;
        else if (c == '<' || c == '(') --depth;
        else if (depth == 0 && c == ':' && text[i - 1] == ':') return {text.substr(0, i - 1), text.substr(i + 1)};
    }
    return {{}, text};
}

}  // namespace detail
