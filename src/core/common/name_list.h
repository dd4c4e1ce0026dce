#pragma once

#include <string>
#include <vector>

namespace vistrel {

// Up to three names for a message, then how many more: "a.jpg, b.jpg, c.jpg and 2 more".
inline std::string fewNames(const std::vector<std::string>& names) {
    constexpr std::size_t kNamed = 3;
    std::string text;
    for (std::size_t i = 0; i < names.size() && i < kNamed; ++i) {
        text += (i == 0 ? "" : ", ") + names[i];
    }
    if (names.size() > kNamed) {
        text += " and " + std::to_string(names.size() - kNamed) + " more";
    }
    return text;
}

} // namespace vistrel
