// Any bytes as a project file: reading either gives records or throws RunError, and every
// record read, written out again, reads back as the same record.
#include "fuzz_check.h"
#include "project_file_reader.h"
#include "project_record.h"
#include "run_error.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// The reader takes a path, so inputs go through a file of this process, made once.
std::string scratchFile(const char* role) {
    const char* folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string path = std::string(folder) + "/vistrel-fuzz-" + role + "-XXXXXX";
    const int fd = mkstemp(path.data());
    vistrel::fuzzCheck(fd >= 0, "a scratch file can be made");
    close(fd);
    return path;
}

struct ScratchFiles {
    std::string input = scratchFile("input");
    std::string again = scratchFile("again");
    ~ScratchFiles() {
        unlink(input.c_str());
        unlink(again.c_str());
    }
};

void writeFile(const std::string& path, const char* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
    vistrel::fuzzCheck(static_cast<bool>(out), "the scratch file can be written");
}

void checkRoundTrip(const vistrel::ProjectRecord& record, const std::string& path) {
    const std::string line = vistrel::formatProjectRecord(record) + "\r\n";
    writeFile(path, line.data(), line.size());
    vistrel::ProjectFileReader reader;
    try {
        reader.open(path, "again");
        vistrel::fuzzCheck(!reader.atEnd(), "a written record is not empty");
        vistrel::fuzzCheck(reader.readRecord() == record, "a written record reads back equal");
        vistrel::fuzzCheck(reader.atEnd(), "a written record is one record");
    } catch (const vistrel::RunError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        vistrel::fuzzCheck(false, "a written record reads back");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchFiles files;
    writeFile(files.input, reinterpret_cast<const char*>(data), size);
    vistrel::ProjectFileReader reader;
    try {
        reader.open(files.input, "input");
        while (!reader.atEnd()) {
            checkRoundTrip(reader.readRecord(), files.again);
        }
    } catch (const vistrel::RunError&) {
        // A damaged file is refused with a message; that is the expected outcome.
    }
    return 0;
}
