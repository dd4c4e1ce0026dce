// The executable opens the window through a module it loads by name; a renamed entry point
// or a module that cannot load would only show when a user opens the window.

#include "common/app_layout.h"
#include "common/module_loader.h"
#include "window_entry.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <string>

namespace vistrel {
namespace {

TEST(WindowModule, LoadsAndHasItsEntryPoint) {
    const std::string module = std::string(VISTREL_BUILD_FOLDER) + "/" + kWindowModuleName;
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    EXPECT_NE(dlsym(handle, kWindowEntryName), nullptr) << dlerror();
    dlclose(handle);
}

// As the executable loads it: through the one loader, from the build's layout.
TEST(WindowModule, TheModuleLoaderFindsItInTheBuildsLayout) {
    const AppLayout build{VISTREL_BUILD_FOLDER, VISTREL_BUILD_FOLDER};
    EXPECT_EQ(modulePath(build, AppModule::Window),
              std::string(VISTREL_BUILD_FOLDER) + "/" + kWindowModuleName);
    EXPECT_NE(loadModuleEntry(build, AppModule::Window), nullptr);
}

} // namespace
} // namespace vistrel
