#pragma once

#include "batch_command.h"
#include "test_support.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace vistrel::test {

// An application folder of its own with three sample pictures, and the batch command run
// on it with its output kept.
class BatchFixture : public ::testing::Test {
protected:
    BatchFixture() {
        makeAppFolder(m_dir.path() / "app");
        for (const char* name : {"sunset.jpg", "Lake.JPG", "sketch.gif"}) {
            writePicture(m_dir.path() / "app" / "sample images" / name, name);
        }
    }

    int run(std::vector<std::string> arguments) {
        m_out.str("");
        m_err.str("");
        BatchCommand command(m_dir.str("app"), m_out, m_err, false);
        return command.run(arguments);
    }
    std::filesystem::path testweb() const { return m_dir.path() / "app" / "testweb"; }

    // The program's own modules, from the build, beside the application folder as a built
    // program has them.
    void addBuiltModules(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            std::filesystem::create_symlink(std::filesystem::path(VISTREL_BUILD_FOLDER) / name,
                                            m_dir.path() / "app" / name);
        }
    }

    TempDir m_dir;
    std::ostringstream m_out;
    std::ostringstream m_err;
};

} // namespace vistrel::test
