#pragma once

#include <filesystem>
#include <string>

namespace vistrel::test {

// Debian's Chromium, the browser the page tests read with; empty when it is not installed.
std::string findBrowser();

// The DOM the browser builds from a page once it has loaded, as serialised by headless
// Chromium. profile is the browser's settings folder, output the file the dump goes to.
std::string dumpDom(const std::string& browser, const std::filesystem::path& page,
                    const std::filesystem::path& profile, const std::filesystem::path& output);

} // namespace vistrel::test
