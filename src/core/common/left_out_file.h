#pragma once

#include <string>
#include <vector>

namespace vistrel {

// Why a file of the source folder was not published.
enum class LeftOutReason {
    // A symbolic link whose target lies outside the source folder (or nowhere).
    LinkOutside,
    // Not a regular file: a FIFO, a device, a socket.
    NotRegular,
    // Named like a picture but no picture: empty, text, cut short, or undecodable.
    NotPicture,
    // Its header claims more pixels than the run allows.
    TooLarge,
    // A video clip that cannot be read: cut short, damaged, of a kind no decoder knows, or
    // another kind of file under a clip's name (a playlist, a list of files).
    NotClip,
    // A video clip whose frames have more pixels than the run allows, or take more memory to
    // decode than a run may.
    ClipTooLarge,
    // A folder below the source folder that cannot be read, with all it holds.
    UnreadableFolder,
};

// One file or folder a run left out, by its path relative to the source folder.
struct LeftOutFile {
    std::string name;
    LeftOutReason reason;
    // The library's or the system's words, when there are any.
    std::string detail;
};

using LeftOutFiles = std::vector<LeftOutFile>;

} // namespace vistrel
