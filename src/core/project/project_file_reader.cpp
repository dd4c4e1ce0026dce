/*
 * Loads a project file whole into an in-memory stream and hands out its records one at a time.
 * Each record is 13 fields, and commas and line ends both separate fields. open loads the bytes
 * and steps past a UTF-8 byte-order mark. Callers ask atEnd before each readRecord, and readRecord
 * pulls 13 fields through readField, converts the number fields with toInteger and checks the
 * picture name and prefix. Every problem goes through fail, which throws ProjectFileError with the
 * shown name and the number of the record being read.
 */
#include "project/project_file_reader.h"

#include "common/path_helpers.h"
#include "common/regular_file.h"

#include <algorithm>
#include <limits>

namespace vistrel {

namespace {

// Far beyond a gallery of a million pictures; read whole, so a larger file is refused.
constexpr std::size_t kMaxProjectBytes = std::size_t{1} << 30;

} // namespace

// The message reads like "... cannot be read: record 3 ends inside a quoted text.", and RunError
// also receives the file and the bare problem separately.
ProjectFileError::ProjectFileError(const std::string& projectFile, int recordNumber,
                                   const std::string& problem)
    : RunError("The project file \"" + projectFile + "\" cannot be read: record " +
                   std::to_string(recordNumber) + " " + problem + ".",
               projectFile, problem),
      m_recordNumber(recordNumber) {}

void ProjectFileReader::open(const std::string& path, const std::string& shownName) {
    // Closing first drops any text left from an earlier open, so one reader can be reused.
    close();
    m_shownName = shownName;
    // Record numbers restart per file, because readRecord counts up before reading.
    m_recordNumber = 0;
    // Links are refused and anything over kMaxProjectBytes is not read, so the file never has to
    // be read in parts.
    FileRead read = readRegularFile(path, kMaxProjectBytes, LinkPolicy::refuseLinks());
    if (!read.bytes) {
        // This error names the real path read, not shownName.
        throw read.error(path);
    }
    m_in.str(std::move(*read.bytes));
    // Editors may put a UTF-8 byte-order mark in front of the first record.
    char mark[3] = {};
    m_in.read(mark, 3);
    // When the file has fewer than three bytes or they are not the mark, the read has set the
    // stream's flags. clear must come before seekg, or the rewind would not take effect and the
    // first record would lose its first bytes.
    if (!(m_in.gcount() == 3 && mark[0] == '\xEF' && mark[1] == '\xBB' && mark[2] == '\xBF')) {
        m_in.clear();
        m_in.seekg(0);
    }
}

void ProjectFileReader::close() {
    // The text goes with a stream swapped out, since emptying or assigning it keeps its
    // memory: a project of many thousand records is megabytes, held through the whole run.
    std::istringstream().swap(m_in);
}

// Counts newlines plus one: "a\nb" gives 2, "a\nb\n" gives 3 and an empty file gives 1.
std::size_t ProjectFileReader::recordsAtMost() const {
    const std::string_view text = m_in.view();
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
}

// Looks ahead past spaces, CR and LF only, so a tab or any other character makes this false. When
// input remains, the flags are cleared and the stream is rewound to where it stood, so readField
// sees those blanks again and skips them itself.
bool ProjectFileReader::atEnd() {
    const auto start = m_in.tellg();
    int c = m_in.get();
    while (c == ' ' || c == '\r' || c == '\n') {
        c = m_in.get();
    }
    if (c == std::char_traits<char>::eof()) {
        return true;
    }
    m_in.clear();
    m_in.seekg(start);
    return false;
}

void ProjectFileReader::skipLineEnd(int first) {
    // A CR followed by LF is one line end. A lone CR or lone LF also ends a field.
    if (first == '\r' && m_in.peek() == '\n') {
        m_in.get();
    }
}

ProjectFileReader::Field ProjectFileReader::readField() {
    constexpr int kEnd = std::char_traits<char>::eof();
    Field field;
    int c = m_in.get();
    // Leading spaces are dropped in both quoted and unquoted fields.
    while (c == ' ') {
        c = m_in.get();
    }
    if (c == '"') {
        // A quoted text ends at the next lone quote; a doubled quote stands for one.
        for (c = m_in.get();; c = m_in.get()) {
            if (c == kEnd) {
                fail("ends inside a quoted text");
            }
            if (c == '"') {
                if (m_in.peek() != '"') {
                    break;
                }
                m_in.get();
            }
            field.text.push_back(static_cast<char>(c));
        }
        // Whatever follows the closing quote up to the field's end is passed over.
        c = m_in.get();
        // For example, "ab"x, reads as ab with a Comma terminator.
        while (c != kEnd && c != ',' && c != '\r' && c != '\n') {
            c = m_in.get();
        }
    } else {
        while (c != kEnd && c != ',' && c != '\r' && c != '\n') {
            field.text.push_back(static_cast<char>(c));
            c = m_in.get();
        }
        // Only trailing spaces are trimmed, and an unquoted field cannot hold a comma. For
        // example, " abc ," gives "abc".
        while (!field.text.empty() && field.text.back() == ' ') {
            field.text.pop_back();
        }
    }
    if (c == ',') {
        field.terminator = Terminator::Comma;
    } else if (c == kEnd) {
        field.terminator = Terminator::End;
    } else {
        skipLineEnd(c);
        field.terminator = Terminator::LineEnd;
    }
    return field;
}

ProjectRecord ProjectFileReader::readRecord() {
    ++m_recordNumber;
    constexpr int kFields = 13;
    std::string fields[kFields];
    for (int i = 0; i < kFields; ++i) {
        const Field field = readField();
        fields[i] = field.text;
        // Only running out of input before the 13th field fails, and the 13th may end at end of
        // input. Fields after the 13th on a line start the next record.
        if (field.terminator == Terminator::End && i + 1 < kFields) {
            fail("ends after " + std::to_string(i + 1) + " of its 13 fields");
        }
    }
    constexpr auto kInt32Min = std::numeric_limits<std::int32_t>::min();
    constexpr auto kInt32Max = std::numeric_limits<std::int32_t>::max();
    ProjectRecord record;
    // The numbers are converted before the name checks, so a record bad in both reports the
    // number.
    record.pictureNumber =
        static_cast<std::int32_t>(toInteger(fields[0], "picture number", kInt32Min, kInt32Max));
    record.pictureName = fields[1];
    record.sourceFolder = fields[2];
    record.destinationFolder = fields[3];
    // Check boxes hold 0 (off), 1 (on) or 2 (greyed) and nothing else.
    record.manualCaptions = static_cast<int>(toInteger(fields[4], "manual captions", 0, 2));
    record.captionLinks = static_cast<int>(toInteger(fields[5], "caption hyperlinks", 0, 2));
    record.perPage = fields[6];
    record.prefix = fields[7];
    record.title = fields[8];
    record.caption = fields[9];
    record.backgroundName = fields[10];
    record.textColor =
        static_cast<std::int32_t>(toInteger(fields[11], "text colour", kInt32Min, kInt32Max));
    record.hyperlinkTarget = fields[12];
    // The prefix goes to isPlainFileNamePart after the picture name has been checked.
    if (record.pictureName.empty()) {
        fail("has no picture file name");
    }
    checkPictureName(record.pictureName);
    if (!isPlainFileNamePart(record.prefix)) {
        fail("has a prefix that cannot begin a file name: \"" + record.prefix + "\"");
    }
    return record;
}

std::int64_t ProjectFileReader::toInteger(const std::string& text, const char* what,
                                          std::int64_t low, std::int64_t high) const {
    // An empty number field reads as 0 without a range check.
    if (text.empty()) {
        return 0;
    }
    std::size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    // A lone sign is refused. At most 12 characters means at most 12 digits, which fits in int64
    // before the range check.
    if (i == text.size() || text.size() > 12) {
        fail(std::string("has a ") + what + " that is not a whole number: \"" + text + "\"");
    }
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            fail(std::string("has a ") + what + " that is not a whole number: \"" + text + "\"");
        }
        value = value * 10 + (text[i] - '0');
    }
    // For example, "-42" skips the sign, builds 42 and negates it. "+7" gives 7, and "1e3" fails
    // as not a whole number.
    if (text[0] == '-') {
        value = -value;
    }
    // For example, "3" for manual captions, whose range is 0 to 2, fails here.
    if (value < low || value > high) {
        fail(std::string("has a ") + what + " out of range: " + text);
    }
    return value;
}

// Splits the name at each '/'. Every part must be non-empty and not "." or "..", and only folder
// parts may not start with '.'. So "a/b.jpg" and "a/.b" pass, while "/a", "a//b", "a/" and ".x/b"
// fail.
void ProjectFileReader::checkPictureName(const std::string& name) const {
    // A picture of an album is named with its album's folders: relative, and never a hidden
    // folder or a step up.
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = name.find('/', start);
        // When no slash remains, slash is npos and substr takes the rest of the name as the file
        // part.
        const std::string part = name.substr(start, slash - start);
        const bool folder = slash != std::string::npos;
        if (part.empty() || part == "." || part == ".." || (folder && part.front() == '.')) {
            fail("has a picture file name that is a path: \"" + name + "\"");
        }
        if (!folder) {
            return;
        }
        start = slash + 1;
    }
}

// The path doubles as the shown name. A file that is empty or holds only blanks and line ends
// gives nullopt.
std::optional<ProjectRecord> readFirstRecord(const std::string& projectPath) {
    ProjectFileReader reader;
    reader.open(projectPath, projectPath);
    if (reader.atEnd()) {
        return std::nullopt;
    }
    return reader.readRecord();
}

// The error carries m_recordNumber as readRecord has already raised it, so it names the record in
// progress.
void ProjectFileReader::fail(const std::string& problem) const {
    throw ProjectFileError(m_shownName, m_recordNumber, problem);
}

} // namespace vistrel
