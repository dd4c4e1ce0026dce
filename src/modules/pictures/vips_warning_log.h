#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include <vips/vips8>

namespace vistrel {

// What libvips said of one picture while it was being made. libvips may speak from any of
// its worker threads, so lines are added under a lock.
class VipsWarningLog {
public:
    void add(const std::string& line);
    std::vector<std::string> lines() const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

// Sends libvips' warnings to the log of the picture in hand rather than to the terminal;
// a warning raised where no picture is in hand is dropped. Call once libvips is started.
void routeVipsWarnings();

// While it lives, warnings raised on this thread go to log (nullptr: dropped).
class VipsWarningScope {
public:
    explicit VipsWarningScope(VipsWarningLog* log);
    ~VipsWarningScope();
    VipsWarningScope(const VipsWarningScope&) = delete;
    VipsWarningScope& operator=(const VipsWarningScope&) = delete;

private:
    VipsWarningLog* m_previous;
};

// The same pixels as image, computed so that the warnings libvips raises while computing
// them, on whichever of its threads, go to log: libvips decodes a picture lazily on worker
// threads that know nothing of the picture.
vips::VImage reportingTo(const vips::VImage& image, const std::shared_ptr<VipsWarningLog>& log);

} // namespace vistrel
