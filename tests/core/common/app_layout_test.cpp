// The program finds its parts from its own place, built or installed, and offers a default
// destination the user may write: a wrong guess shows only once the program is installed.

#include "app_info.h"
#include "collect/picture_metadata.h"
#include "common/app_layout.h"
#include "common/module_loader.h"
#include "common/run_error.h"
#include "make/clip_processor.h"
#include "make/picture_processor.h"
#include "run/generation_settings.h"
#include "test_support.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

namespace vistrel {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : m_name(name) {
        if (const char* old = std::getenv(name); old != nullptr) {
            m_old = old;
        }
        value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }
    ~ScopedEnv() { m_old ? setenv(m_name, m_old->c_str(), 1) : unsetenv(m_name); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

class AppLayoutTest : public ::testing::Test {
protected:
    // An installed tree under prefix, laid out as the install rules lay it.
    void install(const fs::path& prefix) {
        const fs::path bin = prefix / "bin";
        const fs::path data = (bin / appinfo::kDataFolderFromBin).lexically_normal();
        test::makeAppFolder(data);
        test::writeFile(data / appinfo::kModuleFolderFromData / kPicturesModuleName, "");
        fs::create_directories(bin);
    }

    test::TempDir m_dir;
    ScopedEnv m_home{"HOME", m_dir.str("home")};
    ScopedEnv m_config{"XDG_CONFIG_HOME", std::nullopt};
};

TEST_F(AppLayoutTest, BuiltTheDataAndModulesLieBesideTheExecutable) {
    test::makeAppFolder(m_dir.path() / "build");
    const AppLayout layout = locateApp(m_dir.str("build"));
    EXPECT_EQ(layout.dataFolder, m_dir.str("build"));
    EXPECT_EQ(layout.moduleFolder, m_dir.str("build"));
    EXPECT_FALSE(isInstalledDataFolder(layout.dataFolder));
    EXPECT_EQ(defaultDestinationFolder(layout.dataFolder), m_dir.str("build/testweb"));
}

TEST_F(AppLayoutTest, InstalledThePartsAreFoundRelativeToTheExecutableWhereverTheTreeIs) {
    install(m_dir.path() / "root" / "usr");
    const AppLayout layout = locateApp(m_dir.str("root/usr/bin"));
    EXPECT_EQ(layout.dataFolder, m_dir.str("root/usr/share/vistrel"));
    // Normal paths: the window shows them to the user.
    EXPECT_EQ(layout.moduleFolder,
              (m_dir.path() / "root/usr/share/vistrel" / appinfo::kModuleFolderFromData)
                  .lexically_normal()
                  .string());
    EXPECT_EQ(layout.moduleFolder.find(".."), std::string::npos);
    EXPECT_TRUE(fs::exists(fs::path(layout.moduleFolder) / kPicturesModuleName));
    EXPECT_EQ(moduleFolderOf(layout.dataFolder), layout.moduleFolder);
}

// Every module is looked for in the layout's module folder, whichever part of the program
// asks: installed, that is the library folder, never the data folder.
TEST_F(AppLayoutTest, EveryModuleLiesInTheModuleFolder) {
    install(m_dir.path() / "usr");
    test::makeAppFolder(m_dir.path() / "build");
    const AppLayout installed = locateApp(m_dir.str("usr/bin"));
    const AppLayout built = locateApp(m_dir.str("build"));
    const std::pair<AppModule, const char*> modules[] = {
        {AppModule::Window, kWindowModuleName},
        {AppModule::Pictures, kPicturesModuleName},
        {AppModule::Metadata, kMetadataModuleName},
        {AppModule::Video, kVideoModuleName},
    };
    for (const auto& [module, name] : modules) {
        SCOPED_TRACE(name);
        EXPECT_EQ(modulePath(installed, module), installed.moduleFolder + "/" + name);
        EXPECT_EQ(modulePath(built, module), m_dir.str("build") + "/" + name);
        // A run knows only its data folder: the layout it finds from there is the same.
        EXPECT_EQ(modulePath(layoutOfDataFolder(installed.dataFolder), module),
                  modulePath(installed, module));
    }
}

// The built modules placed as an installation places them: a run started from the
// installed data folder loads both of its modules from the library folder.
TEST_F(AppLayoutTest, InstalledTheRunsLoadTheirModulesFromTheLibraryFolder) {
    install(m_dir.path() / "usr");
    const AppLayout layout = locateApp(m_dir.str("usr/bin"));
    for (const char* name : {kPicturesModuleName, kMetadataModuleName, kVideoModuleName}) {
        fs::remove(fs::path(layout.moduleFolder) / name);
        fs::create_symlink(fs::path(VISTREL_BUILD_FOLDER) / name,
                           fs::path(layout.moduleFolder) / name);
    }
    EXPECT_NE(loadPictureProcessor(layout.dataFolder), nullptr);
    EXPECT_NE(loadMetadataReader(layout.dataFolder), nullptr);
    EXPECT_NE(loadClipProcessor(layout.dataFolder), nullptr);

    // In another tree (the loader keeps what it loaded), a module left in the data folder
    // is not the one loaded: the message names the library folder's file.
    install(m_dir.path() / "other");
    const AppLayout other = locateApp(m_dir.str("other/bin"));
    fs::create_symlink(fs::path(VISTREL_BUILD_FOLDER) / kMetadataModuleName,
                       fs::path(other.dataFolder) / kMetadataModuleName);
    try {
        loadMetadataReader(other.dataFolder);
        ADD_FAILURE() << "loaded a metadata reader that is not in the library folder";
    } catch (const RunError& error) {
        EXPECT_EQ(error.file(), modulePath(other, AppModule::Metadata));
        EXPECT_NE(std::string(error.what()).find("metadata reader"), std::string::npos);
    }
}

// Root may write anywhere, so the installed data folder is never offered, whoever runs.
TEST_F(AppLayoutTest, InstalledTheDefaultDestinationIsMadeInTheUsersPicturesFolder) {
    install(m_dir.path() / "usr");
    GenerationSettings settings;
    settings.applyStartupDefaults(m_dir.str("usr/share/vistrel"));
    EXPECT_EQ(settings.destinationFolder(), m_dir.str("home/Pictures/Vistrel"));
    EXPECT_TRUE(fs::is_directory(m_dir.path() / "home/Pictures/Vistrel"));
    EXPECT_EQ(settings.sourceFolder(), m_dir.str("usr/share/vistrel/sample images"));
    EXPECT_FALSE(fs::exists(m_dir.path() / "usr/share/vistrel/testweb"));
}

TEST_F(AppLayoutTest, AnApplicationFolderThatCannotBeWrittenSendsTheSiteToThePicturesFolder) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root writes into any folder";
    }
    test::makeAppFolder(m_dir.path() / "app");
    fs::permissions(m_dir.path() / "app", fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_EQ(defaultDestinationFolder(m_dir.str("app")), m_dir.str("home/Pictures/Vistrel"));
    fs::permissions(m_dir.path() / "app", fs::perms::owner_write, fs::perm_options::add);
}

struct PicturesCase {
    const char* name;
    const char* userDirs; // nullptr: no user-dirs.dirs at all
    const char* expected; // below the test's folder
};

TEST_F(AppLayoutTest, ThePicturesFolderIsTheOneXdgUserDirsNames) {
    const PicturesCase cases[] = {
        {"no file", nullptr, "home/Pictures"},
        {"home relative", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         "home/Bilder"},
        {"commented out", "# XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "home/Pictures"},
        {"switched off", "XDG_PICTURES_DIR=\"$HOME/\"\n", "home/Pictures"},
        {"relative path", "XDG_PICTURES_DIR=\"Bilder\"\n", "home/Pictures"},
        {"unquoted", "XDG_PICTURES_DIR=$HOME/Bilder\n", "home/Pictures"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_dir.path() / "home");
        fs::create_directories(m_dir.path() / "home");
        if (c.userDirs != nullptr) {
            test::writeFile(m_dir.path() / "home/.config/user-dirs.dirs", c.userDirs);
        }
        EXPECT_EQ(userPicturesFolder(), m_dir.str(c.expected));
    }
}

TEST_F(AppLayoutTest, AnAbsolutePicturesFolderAndXdgConfigHomeAreHonoured) {
    ScopedEnv config("XDG_CONFIG_HOME", m_dir.str("config"));
    test::writeFile(m_dir.path() / "config/user-dirs.dirs",
                    "XDG_PICTURES_DIR=\"" + m_dir.str("photos") + "\"\n");
    EXPECT_EQ(userPicturesFolder(), m_dir.str("photos"));
}

} // namespace
} // namespace vistrel
