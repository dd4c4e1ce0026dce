#pragma once

#include "common/regular_file.h"

#include <optional>
#include <string>
#include <string_view>

namespace vistrel {

// Copies source into a file created new at target. The target is never opened through a
// link or over an existing file, so a planted symbolic link cannot redirect the write. The
// source must be a regular file (a FIFO is refused, never waited on), and a link in its
// place is followed only as links allows: by default not at all, as the gallery's own files
// and resolved source pictures need. Failures throw RunError naming the file at fault.
void copyToNewFile(const std::string& source, const std::string& target,
                   const LinkPolicy& links = LinkPolicy::refuseLinks());

// Copies the file `from` already holds open (source names it) into a file created new at
// target, like copyToNewFile: a caller that has looked at the file copies it without opening
// it again. wholeFile, when given, is every byte of the file as already read: it is written
// as it is. Otherwise the file system clones the file where it can, or the kernel copies it
// (copy_file_range), or plain reads and writes do. Throws RunError naming the file at fault.
// Returns true when the copy is known to have the size and modification time from's status
// gives, so that a caller need not look at it again.
bool copyOpenFile(const RegularFile& from, const std::string& source, const std::string& target,
                  const std::string* wholeFile = nullptr);

// Test seam: every later copy meets these errors from its clone and from its first
// copy_file_range instead of making them (0: made as usual); production code never calls it.
struct CopyFaults {
    int cloneError = 0;
    int rangeError = 0;
};
void setCopyFaults(CopyFaults faults);

// True when copy is a regular file (no link) of the source's size and modification time, as
// copyToNewFile leaves it: a run need not copy it again.
bool isUpToDateCopy(const std::string& source, const std::string& copy);
// The same for a source whose status is known already: one look at the copy.
bool isUpToDateCopy(const struct stat& source, const std::string& copy);

// True when both paths name one existing file (or folder).
bool sameFile(const std::string& left, const std::string& right);

// Opens a file created new for writing (O_EXCL, no link followed); returns its descriptor
// or throws RunError naming it.
int createNewFile(const std::string& path);

// Writes every byte to the open file fd, going on after a short or interrupted write;
// false with errno set when a write fails.
bool writeAllTo(int fd, std::string_view bytes);

// Writes text as the whole of a file created new, like createNewFile; throws RunError.
void writeNewFile(const std::string& path, const std::string& text);

// The whole of the file `name` in the open folder `folder`, never read through a link;
// nullopt when there is no such file. Throws RunError naming path, the file's full path,
// also when it is no regular file (a FIFO is never waited on).
std::optional<std::string> readFileAt(int folder, const std::string& name, const std::string& path);

} // namespace vistrel
