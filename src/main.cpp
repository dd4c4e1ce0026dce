#include "batch_command.h"

#include <filesystem>
#include <iostream>
#include <unistd.h>
#include <vector>

namespace {

// The folder of the running executable: the program's data files lie beside it.
std::string applicationFolder(const char* argv0) {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        exe = std::filesystem::absolute(argv0, error);
    }
    return exe.parent_path().string();
}

} // namespace

int main(int argc, char* argv[]) {
    const std::string appFolder = applicationFolder(argv[0]);
    if (argc <= 1) {
        std::cout << vistrel::BatchCommand::usage();
        return vistrel::BatchCommand::kDone;
    }
    std::vector<std::string> arguments(argv + 1, argv + argc);
    vistrel::BatchCommand command(appFolder, std::cout, std::cerr, isatty(STDERR_FILENO) != 0);
    return command.run(arguments);
}
