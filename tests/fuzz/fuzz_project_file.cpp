// Any bytes as a project file: reading either gives records or throws RunError, and every
// record read, written out again, reads back as the same record.
#include "common/project_record.h"
#include "common/run_error.h"
#include "fuzz_check.h"
#include "fuzz_files.h"
#include "project/project_file_reader.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

void checkRoundTrip(const vistrel::ProjectRecord& record, const vistrel::ScratchFile& again) {
    again.write(vistrel::formatProjectRecord(record) + "\r\n");
    vistrel::ProjectFileReader reader;
    try {
        reader.open(again.path(), "again");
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
    static const vistrel::ScratchFile input("input");
    static const vistrel::ScratchFile again("again");
    input.write(vistrel::fuzzBytes(data, size));
    vistrel::ProjectFileReader reader;
    try {
        reader.open(input.path(), "input");
        while (!reader.atEnd()) {
            checkRoundTrip(reader.readRecord(), again);
        }
    } catch (const vistrel::RunError&) {
        // A damaged file is refused with a message; that is the expected outcome.
    }
    return 0;
}
