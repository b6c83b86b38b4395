#pragma once
// Names for the rows of parameterised tests, made from the words that describe a row:
// "top band, left end" becomes "TopBandLeftEnd".
#include <cctype>
#include <string>
#include <string_view>

inline std::string RowName(std::string_view words)
{
    std::string name;
    bool wordStart = true;
    for (const char c : words) {
        if (c == '\'')
            continue;  // "wedge's" is one word
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u))
            name += wordStart ? char(std::toupper(u)) : c;
        wordStart = !std::isalnum(u);
    }
    return name;
}
