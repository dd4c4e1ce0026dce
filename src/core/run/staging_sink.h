#pragma once

#include "common/descriptor.h"
#include "common/output_sink.h"

#include <string>

namespace vistrel {

class StagingArea;

// The renderers' files go into the run's staging area, each created new; every failure
// throws RunError naming the file.
class StagingSink : public OutputSink {
public:
    explicit StagingSink(StagingArea& staging) : m_staging(staging) {}

    void begin(const std::string& name) override;
    void append(std::string_view bytes) override;
    void finish() override;

private:
    [[noreturn]] void fail(int errorNumber);

    StagingArea& m_staging;
    Descriptor m_file;
    std::string m_path;
};

} // namespace vistrel
