// The floor of a classic run into an empty gallery: the system calls that make the same
// files and nothing else, for bench/generate_vs_copy.py to measure Vistrel against. Lists the
// pictures' folder and sorts the names; copies each picture as a run does (open without
// following a link, status, a file up to 64 KiB read in one go and written from memory, a
// larger one copied by the kernel, the original's times kept); then makes every other file of
// the gallery Vistrel made, at its size, in one write each. No judging, no names, no text.
//
//     classic_floor SOURCE DEST OTHER_FILES
//
// OTHER_FILES lists the gallery's other files, one "SIZE NAME" per line.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

[[noreturn]] void fail(const std::string& what) {
    std::cerr << "classic_floor: " << what << ": " << std::strerror(errno) << "\n";
    std::exit(1);
}

bool writeAll(int fd, const char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t put = ::write(fd, bytes, count);
        if (put <= 0) {
            return false;
        }
        bytes += put;
        count -= static_cast<std::size_t>(put);
    }
    return true;
}

void copyPicture(const std::string& source, const std::string& target, std::string& buffer) {
    const int from = ::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    struct stat status {};
    if (from < 0 || ::fstat(from, &status) != 0) {
        fail(source);
    }
    const int to =
        ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (to < 0) {
        fail(target);
    }
    const auto size = static_cast<std::size_t>(status.st_size);
    if (size <= 64 * 1024) {
        buffer.resize(size);
        if (::pread(from, buffer.data(), size, 0) != static_cast<ssize_t>(size) ||
            !writeAll(to, buffer.data(), size)) {
            fail(target);
        }
    } else {
        for (std::size_t left = size; left > 0;) {
            const ssize_t copied = ::copy_file_range(from, nullptr, to, nullptr, left, 0);
            if (copied <= 0) {
                fail(target);
            }
            left -= static_cast<std::size_t>(copied);
        }
    }
    const struct timespec times[2] = {status.st_atim, status.st_mtim};
    if (::futimens(to, times) != 0 || ::close(to) != 0) {
        fail(target);
    }
    ::close(from);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: classic_floor SOURCE DEST OTHER_FILES\n";
        return 2;
    }
    const std::string source = argv[1];
    const std::string dest = argv[2];
    std::vector<std::pair<std::size_t, std::string>> others;
    std::ifstream list(argv[3]);
    for (std::size_t size = 0; list >> size;) {
        std::string name;
        std::getline(list >> std::ws, name);
        others.emplace_back(size, name);
    }

    std::vector<std::string> names;
    DIR* folder = ::opendir(source.c_str());
    if (folder == nullptr) {
        fail(source);
    }
    while (const dirent* entry = ::readdir(folder)) {
        if (entry->d_type == DT_REG) {
            names.emplace_back(entry->d_name);
        }
    }
    ::closedir(folder);
    std::sort(names.begin(), names.end());

    std::string buffer;
    for (const std::string& name : names) {
        copyPicture(source + "/" + name, dest + "/" + name, buffer);
    }
    std::string text;
    for (const auto& [size, name] : others) {
        text.assign(size, 'x');
        const std::string path = dest + "/" + name;
        const int to =
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (to < 0 || !writeAll(to, text.data(), text.size()) || ::close(to) != 0) {
            fail(path);
        }
    }
    return 0;
}
