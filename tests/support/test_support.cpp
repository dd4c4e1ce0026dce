/*
 * Helpers for the test suite that build inputs, run outside programs and check what a run leaves
 * behind. TempDir gives each test a fresh folder, and writeFile/readFile move bytes in and out of
 * it. snapshot and brokenLocalLinks read a finished output folder, and brokenGalleryLinks filters
 * the latter for the last page of a gallery. Pictures are either fakes framed by a signature
 * (fakePicture, writePicture) or real ones drawn by ImageMagick through runProgram. ScriptedHost
 * stands in for the user, answering from its scripted fields and appending each call to its record
 * vectors in order.
 */
#include "test_support.h"

#include "common/html_text.h"
#include "render/web/web_theme.h"
#include "render/web/web_words.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <random>
#include <regex>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vistrel::test {

namespace fs = std::filesystem;

// Tries up to 100 random names: create_directory returns false when the name already exists, so a
// collision just moves on to the next attempt, and only after 100 collisions does this throw.
TempDir::TempDir() {
    std::random_device random;
    const fs::path base = fs::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = base / ("vistrel-test-" + std::to_string(random()));
        if (fs::create_directory(candidate)) {
            m_path = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

TempDir::~TempDir() {
    std::error_code error;
    // Gives the owner back full rights on the top folder first, so a test that took them away does
    // not stop the removal; errors land in error so the destructor never throws.
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, error);
    fs::remove_all(m_path, error);
}

std::string TempDir::str(const std::string& relative) const {
    // An empty relative gives the folder itself; str("a/b.htm") gives the folder joined with
    // a/b.htm.
    return relative.empty() ? m_path.string() : (m_path / relative).string();
}

void writeFile(const fs::path& path, const std::string& content) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << content;
    // The stream's state covers both a failed open and a failed write.
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    // Walks subfolders too, so keys look like "sub/a.htm".
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // The manifest of published files holds their times, which differ from run to run;
        // the files it lists are compared themselves.
        const bool manifest = name.starts_with(".") && name.ends_with(".published");
        if (entry.is_regular_file() && !manifest) {
            files[fs::relative(entry.path(), folder).string()] = readFile(entry.path());
        }
    }
    return files;
}

std::vector<std::string> brokenLocalLinks(const fs::path& folder) {
    // Group 1 is the attribute name, group 3 a quoted value and group 4 an unquoted one, which
    // ends at a space, a quote or ">".
    static const std::regex attribute(R"re((href|src|srcset)=("([^"]*)"|([^ >"]+)))re",
                                      std::regex::icase);
    std::vector<std::string> broken;
    for (const std::string& page : fileNames(folder)) {
        // fileNames lists only the top folder, so pages inside subfolders are not checked.
        if (!page.ends_with(".htm")) {
            continue;
        }
        const std::string text = readFile(folder / page);
        for (auto match = std::sregex_iterator(text.begin(), text.end(), attribute);
             match != std::sregex_iterator(); ++match) {
            const std::string value = (*match)[3].matched ? (*match)[3].str() : (*match)[4].str();
            std::vector<std::string> targets;
            if ((*match)[1].str() == "srcset") {
                // "a.jpg 1x, b.jpg 2x": the first word of each candidate.
                std::istringstream candidates(value);
                std::string candidate;
                while (std::getline(candidates, candidate, ',')) {
                    std::istringstream words(candidate);
                    std::string url;
                    // Takes the first whitespace-separated word, so " b.jpg 2x" gives "b.jpg".
                    words >> url;
                    targets.push_back(url);
                }
            } else {
                targets.push_back(value);
            }
            for (std::string target : targets) {
                // Drops any fragment or query: "b.htm#top" becomes "b.htm", "#top" becomes empty
                // and is skipped; anything with a colon, such as "http:" or "mailto:", is skipped
                // as well.
                target = target.substr(0, target.find_first_of("#?"));
                if (target.empty() || target.find(':') != std::string::npos) {
                    continue;
                }
                // The decoded name is looked up on disk, but the report keeps the target as
                // written in the page.
                if (!fs::exists(folder / decodeUrlName(target))) {
                    broken.push_back(page + ": " + target);
                }
            }
        }
    }
    return broken;
}

std::vector<std::string> brokenGalleryLinks(const fs::path& folder, const std::string& prefix) {
    // Counts consecutive pages from 1 and stops at the first gap: with test1.htm to test3.htm
    // present, lastPage is 3 and only the entry "test3.htm: test4.htm" is removed, including any
    // duplicates of it.
    int lastPage = 0;
    while (fs::exists(folder / (prefix + std::to_string(lastPage + 1) + ".htm"))) {
        ++lastPage;
    }
    const std::string pastTheEnd = prefix + std::to_string(lastPage + 1) + ".htm";
    std::vector<std::string> broken = brokenLocalLinks(folder);
    std::erase_if(broken, [&](const std::string& link) {
        return link == prefix + std::to_string(lastPage) + ".htm: " + pastTheEnd;
    });
    return broken;
}

std::vector<std::string> fileNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // directory_iterator has no set order; sorting makes results repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

int runProgram(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        // argv points into the caller's strings, which stay alive until the child has been waited
        // for; the const_cast only fits the spawn call's parameter type.
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    // A child killed by a signal also gives -1, like a failed start or wait.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

std::string fakePicture(const std::string& content, const std::string& name) {
    std::string extension = fs::path(name).extension().string();
    // Lowercasing makes ".GIF" and ".gif" alike; any extension not matched below, .jpg included,
    // gets the JPEG framing.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    using namespace std::string_literals;
    if (extension == ".gif") {
        return "GIF89a" + content;
    }
    if (extension == ".png") {
        return "\x89PNG\r\n\x1A\n" + content;
    }
    if (extension == ".bmp") {
        // The file header, then the size of a BITMAPINFOHEADER.
        return "BM\0\0\0\0\0\0\0\0\0\0\0\0\x28\0\0\0"s + content;
    }
    if (extension == ".webp") {
        return "RIFF\0\0\0\0WEBP"s + content;
    }
    if (extension == ".heic" || extension == ".heif" || extension == ".avif") {
        // .heif shares the heic brand.
        const std::string brand = extension == ".avif" ? "avif" : "heic";
        return "\0\0\0\x18"
               "ftyp"s +
               brand + "\0\0\0\0mif1" + brand + content;
    }
    return "\xFF\xD8\xFF"s + content + "\xFF\xD9";
}

void writePicture(const fs::path& path, const std::string& content) {
    writeFile(path, fakePicture(content, path.filename().string()));
}

void makeJpeg(const fs::path& path, int width, int height) {
    makePicture(path, width, height);
}

void makePicture(const fs::path& path, int width, int height) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    // Draws one solid colour at the given size, and convert picks the output format from the
    // path's extension; a missing convert gives -1 and throws too.
    if (runProgram({"convert", "-size", size, "xc:#336699", path.string()}) != 0) {
        throw std::runtime_error("ImageMagick's convert could not make " + path.string());
    }
}

void makeFifo(const fs::path& path) {
    // The mode is reduced by the process umask; an existing path makes this fail and throw.
    if (::mkfifo(path.c_str(), 0644) != 0) {
        throw std::runtime_error("cannot make the FIFO " + path.string());
    }
}

void makeSocket(const fs::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = path.string();
    // The address is zero-filled, so a name shorter than sun_path keeps its terminating NUL; that
    // is why a name of exactly the buffer's size is refused.
    if (name.size() >= sizeof address.sun_path) {
        throw std::runtime_error("socket path too long: " + name);
    }
    std::copy(name.begin(), name.end(), address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // Binding creates the socket's file, which stays on disk after the close; the descriptor is
    // closed before any throw.
    const bool bound =
        fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    if (!bound) {
        throw std::runtime_error("cannot make the socket " + name);
    }
}

HangGuard::HangGuard(unsigned seconds) {
    ::alarm(seconds);
}

HangGuard::~HangGuard() {
    ::alarm(0);
}

void makeAppFolder(const fs::path& folder) {
    for (const char* name : {"p2hprev.gif", "p2hnext.gif", "homebutt.gif", "image2.jpg"}) {
        writeFile(folder / name, name);
    }
    fs::copy(shippedDataFolder() / "themes", folder / "themes", fs::copy_options::recursive);
}

fs::path shippedDataFolder() {
    return fs::path(VISTREL_SOURCE_FOLDER) / "appfiles";
}

const WebTheme& testTheme(const std::string& name) {
    // The cache lives for the whole process, and a std::map keeps its elements in place, so
    // returned references stay valid as more themes load.
    static std::map<std::string, WebTheme> loaded;
    auto found = loaded.find(name);
    if (found == loaded.end()) {
        found = loaded.emplace(name, loadWebTheme(name, shippedDataFolder().string())).first;
    }
    return found->second;
}

const WebWords& testWords(const std::string& language) {
    static std::map<std::string, WebWords> loaded;
    auto found = loaded.find(language);
    if (found == loaded.end()) {
        // Words are always loaded with the classic theme's name, whatever theme a test uses.
        found = loaded
                    .emplace(language,
                             WebWords::load(language, "classic", shippedDataFolder().string()))
                    .first;
    }
    return found->second;
}

std::string crlf(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        // The last line is ended too; an empty list gives an empty string.
        text += line + "\r\n";
    }
    return text;
}

bool ScriptedHost::askYesNo(const Question& question) {
    questions.push_back(question);
    events.push_back("ask:" + question.text);
    return answer(question);
}

void ScriptedHost::showMessage(const std::string& text, const std::string& title) {
    events.push_back("message:" + title + ":" + text);
}

std::string ScriptedHost::promptText(const TextPrompt& prompt) {
    prompts.push_back(prompt);
    // The nth prompt gets the nth answer: with two answers, the third prompt returns its
    // defaultText.
    if (prompts.size() > promptAnswers.size()) {
        return prompt.defaultText;
    }
    return promptAnswers[prompts.size() - 1];
}

PickerResult ScriptedHost::showHyperlinkPicker() {
    ++pickerShown;
    // The count rises before the check, so the first picker takes pickerResults[0], and any picker
    // beyond the list gets a default PickerResult.
    if (static_cast<std::size_t>(pickerShown) > pickerResults.size()) {
        return {};
    }
    return pickerResults[static_cast<std::size_t>(pickerShown) - 1];
}

void ScriptedHost::runStarted(const std::string& sourceFolder) {
    events.push_back("runStarted:" + sourceFolder);
}

void ScriptedHost::pictureShown(const std::string& path) {
    shownPictures.push_back(path);
    // Existence is checked at the moment the picture is shown, not at the end of the run.
    if (!fs::exists(path)) {
        missingPictures.push_back(path);
    }
}

void ScriptedHost::pagesStarted(int count) {
    events.push_back("pagesStarted:" + std::to_string(count));
}

void ScriptedHost::runEnded(const std::string& tocPath) {
    // An empty tocPath means no page is opened, but endCount and the "end" event are recorded on
    // every call.
    if (!tocPath.empty()) {
        openedPage = tocPath;
        events.push_back("open:" + tocPath);
    }
    ++endCount;
    events.push_back("end");
}

} // namespace vistrel::test
