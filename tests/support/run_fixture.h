#pragma once

#include "run/gallery_run.h"
#include "run/generation_settings.h"
#include "test_support.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>

namespace vistrel::test {

// An application folder, a source folder and a site folder in a fresh temporary folder,
// with settings at their start-up values pointing at them.
class RunFixture : public ::testing::Test {
protected:
    RunFixture() {
        makeAppFolder(m_dir.path() / "app");
        std::filesystem::create_directories(m_dir.path() / "src");
        std::filesystem::create_directories(m_dir.path() / "site");
        m_settings.applyStartupDefaults(m_dir.str("app"));
        m_settings.setSourceFolder(m_dir.str("src"));
        m_settings.setDestinationFolder(m_dir.str("site"));
        // Copies numbered as in classic galleries, whose names the suites know; the tests of
        // web-ready names turn this off.
        m_settings.setNumberedNames(true);
    }

    // Source pictures pic01.jpg, pic02.jpg, ... each holding its own name (in a picture's
    // frame: see fakePicture).
    void addPictures(int count) {
        for (int i = 1; i <= count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "pic%02d.jpg", i);
            writePicture(m_dir.path() / "src" / name, name);
        }
    }

    // Runs on a copy of the settings and takes its values back at the end, as the window does.
    RunOutcome run() {
        GalleryRun run(m_settings, m_host, m_dir.str("app"));
        try {
            const RunOutcome outcome = run.run();
            m_settings.applyRunReport(run.report());
            return outcome;
        } catch (...) {
            m_settings.applyRunReport(run.report());
            throw;
        }
    }

    // A file of the site folder.
    std::string site(const std::string& name) const {
        return readFile(m_dir.path() / "site" / name);
    }
    bool siteHas(const std::string& name) const {
        return std::filesystem::exists(m_dir.path() / "site" / name);
    }
    std::string sitePath(const std::string& name) const { return m_dir.str("site/" + name); }

    TempDir m_dir;
    GenerationSettings m_settings;
    ScriptedHost m_host;
};

} // namespace vistrel::test
