// Any bytes as an album's album.txt, in a folder of the source tree: the walk reads it as the
// text itself reads, the title and cover are single trimmed lines, the description has no
// blank lines around it, and the album's text written out as title, description and cover
// reads back as the same album.
#include "collect/album_tree.h"
#include "common/run_error.h"
#include "fuzz_check.h"
#include "fuzz_files.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool isTrimmedLine(std::string_view line) {
    return line.find('\n') == std::string_view::npos && !line.starts_with(' ') &&
           !line.starts_with('\t') && !line.ends_with(' ') && !line.ends_with('\t') &&
           !line.ends_with('\r');
}

void checkAlbum(const vistrel::AlbumFolder& album) {
    vistrel::fuzzCheck(isTrimmedLine(album.title), "the title is one trimmed line");
    vistrel::fuzzCheck(isTrimmedLine(album.cover), "the cover is one trimmed name");
    vistrel::fuzzCheck(!album.title.starts_with("cover="), "a cover line is no title");
    vistrel::fuzzCheck(!album.title.empty() || album.description.empty(),
                       "a description comes after a title");
    vistrel::fuzzCheck(!album.description.starts_with('\n') && !album.description.ends_with('\n'),
                       "the description has no blank lines around it");
    std::size_t start = 0;
    while (start <= album.description.size()) {
        std::size_t end = album.description.find('\n', start);
        end = end == std::string::npos ? album.description.size() : end;
        const std::string_view line =
            std::string_view(album.description).substr(start, end - start);
        vistrel::fuzzCheck(isTrimmedLine(line), "each description line is trimmed");
        vistrel::fuzzCheck(!line.starts_with("cover="), "a cover line is no description");
        start = end + 1;
    }
}

bool sameText(const vistrel::AlbumFolder& a, const vistrel::AlbumFolder& b) {
    return a.title == b.title && a.description == b.description && a.cover == b.cover;
}

// A picture and an album.txt: the folder is an album, and its text is read by the walk.
struct AlbumSource {
    vistrel::ScratchFolder folder{"album"};
    std::string text = folder.file(vistrel::kAlbumTextName);
    AlbumSource() { vistrel::writeScratch(folder.file("picture.jpg"), "not read"); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const AlbumSource source;
    const std::string text(vistrel::fuzzBytes(data, size));
    vistrel::writeScratch(source.text, text);
    std::vector<vistrel::AlbumFolder> albums;
    try {
        albums = vistrel::listAlbumFolders(source.folder.path(), {"*.jpg"}, {}, "test").albums;
    } catch (const vistrel::RunError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        vistrel::fuzzCheck(false, "a readable folder is walked whatever its album.txt");
    }
    vistrel::fuzzCheck(albums.size() == 1, "the folder is one album");
    const vistrel::AlbumFolder& album = albums.front();
    vistrel::AlbumFolder direct;
    vistrel::applyAlbumText(text, direct);
    vistrel::fuzzCheck(sameText(album, direct), "the walk reads the text as it reads");
    checkAlbum(album);

    std::string written = album.title + "\n\n" + album.description + "\n";
    if (!album.cover.empty()) {
        written += "cover=" + album.cover + "\n";
    }
    vistrel::AlbumFolder back;
    vistrel::applyAlbumText(written, back);
    vistrel::fuzzCheck(sameText(back, album), "the album's text written out reads back equal");
    return 0;
}
