#include "file_operations.h"

#include "run_error.h"

#include <filesystem>
#include <system_error>

namespace vistrel {

namespace fs = std::filesystem;

void copyFileReplacing(const std::string& source, const std::string& target) {
    std::error_code error;
    if (fs::exists(target, error) && fs::equivalent(source, target, error)) {
        return;
    }
    // copy_file uses the kernel's copy and fails cleanly on a missing source.
    error.clear();
    fs::copy_file(source, target, fs::copy_options::overwrite_existing, error);
    if (error) {
        // Name the side that is at fault: the source when it cannot be read, else the target.
        std::error_code sourceError;
        const std::string& culprit = fs::is_regular_file(source, sourceError) ? target : source;
        throw RunError("Cannot copy \"" + source + "\" to \"" + target + "\": " + error.message(),
                       culprit, error.message(), error.value());
    }
}

void removeFile(const std::string& path) {
    std::error_code error;
    fs::remove(path, error);
    if (error) {
        throw RunError("Cannot delete \"" + path + "\": " + error.message(), path, error.message(),
                       error.value());
    }
}

} // namespace vistrel
