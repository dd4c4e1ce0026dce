#pragma once

#include "common/left_out_file.h"

#include <string>
#include <string_view>
#include <vector>

namespace vistrel {

// The one order in which every listing delivers names: ASCII letters folded to upper case,
// compared byte by byte; names equal that way are ordered by their plain bytes.
bool listingOrderLess(std::string_view left, std::string_view right);

// True when folder holds a file listFiles would list: it stops at the first.
bool holdsFile(const std::string& folder, const std::vector<std::string>& wildcards);

// The names (without folder) of the regular files in folder that match any of the
// wildcards, in listing order. Hidden files (a leading '.') are left out. A folder that
// cannot be read throws RunError.
std::vector<std::string> listFiles(const std::string& folder,
                                   const std::vector<std::string>& wildcards);

// A picture file of the source folder, as a run reads it.
struct SourceFile {
    // Its name in the folder.
    std::string name;
    // Where to read it: the file itself, or the resolved target of a link, so that every
    // later reader opens it without following a link.
    std::string path;
};

struct SourceListing {
    // In listing order.
    std::vector<SourceFile> files;
    // Named like a picture but not one to read, in listing order.
    LeftOutFiles leftOut;
};

// The visible entries of folder that match any of the wildcards. A regular file is taken,
// and so is a link whose target is a regular file inside the folder's own resolved path; a
// link that leads outside it, nowhere or round in a loop (LinkOutside) and a FIFO, device or
// socket (NotRegular) are left out. Folders are passed over. A folder that cannot be read
// throws RunError.
SourceListing listSourceFiles(const std::string& folder, const std::vector<std::string>& wildcards);

} // namespace vistrel
