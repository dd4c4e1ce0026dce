#pragma once

#include "plan/album_links.h"

#include <map>
#include <string>

namespace vistrel {

class GenerationSettings;
struct RunOutputs;
struct WebCopySet;
struct WebTheme;

// Writes the web-ready pages and table of contents of the pictures a run placed in one
// album, from the copies made of them. Everything goes into the run's staging
// area like the rest of the run.
class WebReadyOutput {
public:
    WebReadyOutput(const GenerationSettings& settings, const WebTheme& theme, RunOutputs& outputs,
                   const std::map<std::string, WebCopySet>& copies, AlbumNavigation albums = {});

    // Writes it all; returns the number of gallery pages.
    int write();

private:
    const GenerationSettings& m_settings;
    const WebTheme& m_theme;
    RunOutputs& m_outputs;
    const std::map<std::string, WebCopySet>& m_copies;
    AlbumNavigation m_albums;
};

} // namespace vistrel
