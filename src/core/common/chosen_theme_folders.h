#pragma once

#include <string>
#include <string_view>

namespace vistrel {

// Theme folders of one's own that the user chose on this machine. A theme's style sheet and
// scripts go into every page, so a theme folder named only by a gallery's options file (a
// gallery received from someone else) is not used until the user chooses it once.

// True when a theme setting names a folder of one's own (a path: anything with a '/'),
// false for a shipped theme's name.
bool isThemeFolder(std::string_view theme);

// True when the folder, fully resolved, was chosen before.
bool isChosenThemeFolder(const std::string& folder);

// Notes the folder as chosen, in the user's configuration folder. A note that cannot be
// written only means the folder is asked about again.
void rememberChosenThemeFolder(const std::string& folder);

} // namespace vistrel
