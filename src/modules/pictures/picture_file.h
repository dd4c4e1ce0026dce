#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace vistrel {

// A source picture could not be read, or is no file that could be one; like a picture that
// does not decode, it fails alone. what() gives the reason.
class UnreadablePicture : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A picture file open for reading. No link is followed (the run hands over the resolved
// paths of the links it accepted), and a FIFO, a device or a folder is refused without
// waiting on it. Failures throw UnreadablePicture.
class PictureFile {
public:
    explicit PictureFile(const std::string& path);
    ~PictureFile();
    PictureFile(const PictureFile&) = delete;
    PictureFile& operator=(const PictureFile&) = delete;

    int descriptor() const { return m_fd; }
    // Its size when it was opened.
    std::size_t size() const { return m_size; }

    // The whole file, read in one read sized by its status when the file opened.
    std::string readAll() const;

private:
    int m_fd = -1;
    std::size_t m_size = 0;
};

} // namespace vistrel
