#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vistrel {

struct RunRequest;

// The extensions of the video clips a web-ready run publishes when asked, as the help says
// them.
inline constexpr char kClipExtensionsText[] = ".mp4 .m4v .mov .webm .mkv .avi .3gp .mts";

// "*.mp4", "*.m4v", ...: listings match them whatever the letter case.
std::vector<std::string> clipWildcards();

// Whether the file name is a clip's by its extension, whatever its letter case.
bool isClipName(std::string_view name);

// Whether a run of these settings publishes clips: only web-ready pages show them.
bool publishesClips(const RunRequest& settings);

// What a run lists in a source folder: the chosen picture kind's files and, when it
// publishes clips, the clips. Needs a chosen picture kind.
std::vector<std::string> sourceWildcards(const RunRequest& settings);

} // namespace vistrel
