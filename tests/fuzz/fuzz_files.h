#pragma once

// Scratch files and folders for targets whose code under test reads a path: made once a
// process, in memory where the system offers it, and taken away when the process ends.
#include "fuzz_check.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace vistrel {

inline std::string scratchTemplate(const char* role) {
    const char* folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return std::string(folder) + "/vistrel-fuzz-" + role + "-XXXXXX";
}

// The whole file at path is bytes.
inline void writeScratch(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    fuzzCheck(static_cast<bool>(out), "a scratch file can be written");
}

class ScratchFile {
public:
    explicit ScratchFile(const char* role) : m_path(scratchTemplate(role)) {
        const int fd = mkstemp(m_path.data());
        fuzzCheck(fd >= 0, "a scratch file can be made");
        close(fd);
    }
    ~ScratchFile() { unlink(m_path.c_str()); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::string& path() const { return m_path; }
    void write(std::string_view bytes) const { writeScratch(m_path, bytes); }

private:
    std::string m_path;
};

class ScratchFolder {
public:
    explicit ScratchFolder(const char* role) : m_path(scratchTemplate(role)) {
        fuzzCheck(mkdtemp(m_path.data()) != nullptr, "a scratch folder can be made");
    }
    ~ScratchFolder() {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return m_path; }
    // The path of name (relative, '/' between folders) inside the folder; its folders made.
    std::string file(const std::string& name) const {
        const std::filesystem::path path = std::filesystem::path(m_path) / name;
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        fuzzCheck(!error, "a scratch sub-folder can be made");
        return path.string();
    }

private:
    std::string m_path;
};

inline std::string_view fuzzBytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace vistrel
