#pragma once

#include "common/project_record.h"
#include "common/run_error.h"

#include <optional>
#include <sstream>
#include <string>

namespace vistrel {

// A project file that cannot be read as whole records.
class ProjectFileError : public RunError {
public:
    ProjectFileError(const std::string& projectFile, int recordNumber, const std::string& problem);
    int recordNumber() const { return m_recordNumber; }

private:
    int m_recordNumber;
};

// Reads the records of a project file (or its working copy) one at a time. Fields are
// separated by commas and line ends alike, so records are found by counting 13 fields.
// A record that is cut short, holds a number field that is not an integer, or names a
// picture file or prefix that is a path throws ProjectFileError.
class ProjectFileReader {
public:
    // Opens path, which must be a regular file (a link or a FIFO in its place throws
    // RunError); shownName is the project file that messages name (the working copy stands
    // in for it).
    void open(const std::string& path, const std::string& shownName);
    void close();

    // True when nothing but blanks and line ends is left.
    bool atEnd();
    ProjectRecord readRecord();
    // The most records the open file can hold (one a line), for a list made to their size.
    std::size_t recordsAtMost() const;
    // How many records have been read since open.
    int recordsRead() const { return m_recordNumber; }

private:
    enum class Terminator { Comma, LineEnd, End };
    struct Field {
        std::string text;
        Terminator terminator = Terminator::End;
    };

    Field readField();
    void skipLineEnd(int first);
    [[noreturn]] void fail(const std::string& problem) const;
    std::int64_t toInteger(const std::string& text, const char* what, std::int64_t low,
                           std::int64_t high) const;
    void checkPictureName(const std::string& name) const;

    std::istringstream m_in;
    std::string m_shownName;
    int m_recordNumber = 0;
};

// The first record of a project file, as reopening a project shows it; empty when the
// file holds no record. Reading leaves the file as it is; a damaged first record throws
// ProjectFileError and a file that cannot be read RunError.
std::optional<ProjectRecord> readFirstRecord(const std::string& projectPath);

// The name of a modify run's own copy of the project it reads, in its staging area.
inline constexpr const char* kWorkingCopyName = "tfile.dat";

} // namespace vistrel
