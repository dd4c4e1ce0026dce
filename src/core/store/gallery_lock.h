#pragma once

#include "common/gallery_files.h"
#include "common/run_error.h"

#include <string>

namespace vistrel {

// Another run holds the gallery; nothing was touched.
class GalleryBusyError : public RunError {
public:
    explicit GalleryBusyError(const std::string& lockFile);
};

// An exclusive lock on one gallery folder for the length of a run, held with flock on a
// hidden file in the folder that the holder removes when done. The kernel drops the lock
// when the process ends however it ends, so a killed run never leaves the gallery locked.
class GalleryLock {
public:
    GalleryLock() = default;
    ~GalleryLock() { release(); }
    GalleryLock(const GalleryLock&) = delete;
    GalleryLock& operator=(const GalleryLock&) = delete;

    // Throws GalleryBusyError when another run holds it, RunError when the file cannot be made.
    void acquire(const std::string& folder);
    void release() noexcept;
    bool isHeld() const { return m_fd >= 0; }

    static constexpr const char* kFileName = galleryFiles::kLockFile;

private:
    int m_fd = -1;
    std::string m_path;
};

} // namespace vistrel
