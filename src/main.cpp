/*
 * Chooses between the batch command and the window. Any argument runs BatchCommand on standard
 * output and error and returns its exit code. With no argument, the window module is loaded, but
 * only when an environment variable names a display. Both paths start from an AppLayout found from
 * the executable's own place.
 */
#include "batch_command.h"
#include "common/app_layout.h"
#include "common/module_loader.h"
#include "window_entry.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <unistd.h>
#include <vector>

namespace {

// The program's parts are found from the running executable's own place, built or installed.
vistrel::AppLayout locateParts(const char* argv0) {
    std::error_code error;
    // On Linux this link gives the executable's real path even when it was started through a
    // symlink or PATH.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        // As a fallback, argv[0] is made absolute against the working directory.
        exe = std::filesystem::absolute(argv0, error);
    }
    return vistrel::locateApp(exe.parent_path().string());
}

bool haveDisplay() {
    // QT_QPA_PLATFORM counts because it can choose a Qt platform that needs no display, such as
    // offscreen.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return true;
        }
    }
    return false;
}

// The window lives in a module of its own; batch runs never load it (nor Qt).
int runWindow(int argc, char* argv[], const vistrel::AppLayout& parts) {
    vistrel::WindowEntry entry = nullptr;
    try {
        // A failed load throws; the message is printed and the batch failure code returned.
        entry = reinterpret_cast<vistrel::WindowEntry>(
            vistrel::loadModuleEntry(parts, vistrel::AppModule::Window));
    } catch (const std::exception& error) {
        std::cerr << "vistrel: " << error.what() << '\n';
        return vistrel::BatchCommand::kFailed;
    }
    return entry(argc, argv, parts.dataFolder.c_str());
}

} // namespace

int main(int argc, char* argv[]) {
    const vistrel::AppLayout parts = locateParts(argv[0]);
    if (argc > 1) {
        std::vector<std::string> arguments(argv + 1, argv + argc);
        // Whether standard error is a terminal is passed on to the command.
        vistrel::BatchCommand command(parts.dataFolder, std::cout, std::cerr,
                                      isatty(STDERR_FILENO) != 0);
        return command.run(arguments);
    }
    if (!haveDisplay()) {
        std::cerr << "vistrel: no display to open the window on.\n"
                  << vistrel::BatchCommand::usage();
        return vistrel::BatchCommand::kUsage;
    }
    return runWindow(argc, argv, parts);
}
