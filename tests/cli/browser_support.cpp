/*
 * Finds a Chromium binary at fixed paths and runs it headless to get the DOM a page builds.
 * findBrowser checks two install paths in order and returns the first that exists. dumpDom spawns
 * the browser with its standard output sent to the output file and its standard error thrown away,
 * waits for it to exit, then reads the file back. Either function returns an empty string when
 * there is no browser or the spawn fails.
 */
#include "browser_support.h"

#include "test_support.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// posix_spawn takes the child's environment explicitly; this hands on the test process's own.
extern char** environ;

namespace vistrel::test {

namespace fs = std::filesystem;

std::string findBrowser() {
    for (const char* candidate : {"/usr/bin/chromium", "/usr/bin/chromium-browser"}) {
        if (fs::exists(candidate)) {
            return candidate;
        }
    }
    return {};
}

std::string dumpDom(const std::string& browser, const fs::path& page, const fs::path& profile,
                    const fs::path& output) {
    // The virtual time budget lets the page's load handlers run before the dump; it is
    // virtual time, so nothing waits on a clock.
    std::vector<std::string> arguments = {browser,
                                          "--headless",
                                          "--no-sandbox",
                                          "--disable-gpu",
                                          "--disable-quic",
                                          "--no-first-run",
                                          "--disable-background-networking",
                                          "--disable-component-update",
                                          "--disable-sync",
                                          "--virtual-time-budget=5000",
                                          "--user-data-dir=" + profile.string(),
                                          "--dump-dom",
                                          "file://" + page.string()};
    // The pointers point into the strings in arguments, so arguments must stay alive until the
    // spawn has been made.
    std::vector<char*> argv;
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }
    // posix_spawn needs the argument vector to end with a null pointer.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // O_TRUNC stops an earlier dump at the same path from showing through when a later dump is
    // shorter or empty.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, browser.c_str(), &actions, nullptr, argv.data(), environ);
    // The child has already applied these actions, so they can be freed straight after the spawn.
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return {};
    }
    int status = 0;
    // Blocks until the browser exits, so the dump file is complete before it is read.
    waitpid(child, &status, 0);
    return readFile(output);
}

} // namespace vistrel::test
