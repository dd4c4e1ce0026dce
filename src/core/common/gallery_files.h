#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

// Every file a gallery holds, named in one place. PREFIX is the gallery's file prefix.
namespace vistrel::galleryFiles {

// The ending of a project's name, which the batch command's help names.
inline constexpr char kProjectExtension[] = ".pdx";
// PREFIX.pdx: the project, whose records lay the gallery out again.
inline std::string project(std::string_view prefix) {
    return std::string(prefix) + kProjectExtension;
}
// The wildcard that lists a folder's projects, whatever their prefix.
inline std::string projectWildcard() {
    return project("*");
}
// PREFIX.options: the choices the records do not hold; absent for a gallery of the defaults.
inline std::string options(std::string_view prefix) {
    return std::string(prefix) + ".options";
}
// .PREFIX.webcopies: what the web copies were made of, so that they are not made again.
inline std::string copiesCache(std::string_view prefix) {
    return "." + std::string(prefix) + ".webcopies";
}
// .PREFIX.published: the files the last run published, which the next may remove.
inline std::string manifest(std::string_view prefix) {
    return "." + std::string(prefix) + ".published";
}
// PREFIXn.htm: gallery page n; page 0 is the table of contents.
inline std::string page(std::string_view prefix, int number) {
    return std::string(prefix) + std::to_string(number) + ".htm";
}
inline std::string tableOfContents(std::string_view prefix) {
    return page(prefix, 0);
}
// PICTURE.htm: a web-ready picture's own page, named after the picture's file ("a.jpg.htm"),
// which ends in no number and so is never a gallery page's name.
inline std::string picturePage(std::string_view pictureName) {
    return std::string(pictureName) + ".htm";
}
// PREFIXalbum.js: the list of a web-ready album's pictures that its pages' viewer walks.
inline std::string albumScript(std::string_view prefix) {
    return std::string(prefix) + "album.js";
}

// The background, under the two spellings the pages use, and the navigation buttons.
inline constexpr char kBackground[] = "image2.jpg";
inline constexpr char kPageBackground[] = "Image2.jpg";
inline constexpr std::array<const char*, 3> kNavigationImages = {"p2hnext.gif", "p2hprev.gif",
                                                                 "homebutt.gif"};
inline constexpr std::array<const char*, 5> kFixedImages = {
    kBackground, kPageBackground, "p2hnext.gif", "p2hprev.gif", "homebutt.gif"};

// A web-ready gallery's list of its pages for search engines, at its top, when it has a web
// address.
inline constexpr char kSitemap[] = "sitemap.xml";

// The run's own: the lock a run holds on its gallery, and the folder it writes in until it
// has written everything.
inline constexpr char kLockFile[] = ".vistrel.lock";
inline constexpr char kStagingFolder[] = ".vistrel-staging";

// The folders of the web-ready copies.
inline constexpr char kDisplayFolder[] = "web";
inline constexpr char kThumbFolder[] = "thumbs";
inline constexpr char kThumb2xFolder[] = "thumbs2x";

// True when a folder of this name inside a gallery folder would stand where the program puts,
// or may one day put, a file or folder of its own: the copies' folders, the fixed images,
// the project, options and sitemap, any page (NAME.htm) and any generated picture name
// (PREFIX0001.jpg). Compared without regard to case, as a web server on such a file system
// would. The rule does not depend on how many pictures or pages a gallery has, so an album's
// folder keeps its name from run to run.
bool isOwnName(std::string_view name, std::string_view prefix);
// What the gallery keeps under such a name, for a message ("a page"); empty for another name.
std::string_view ownNameKind(std::string_view name, std::string_view prefix);

// The name an album's folder is published under: its own, or for one that isOwnName, its
// name with "-album" (then "-album-2", ...) added, the first that taken says is free.
std::string albumFolderName(const std::string& name, std::string_view prefix,
                            const std::function<bool(const std::string&)>& taken);

// The suffixed name's own part: "x" for "x-album" or "x-album-3"; empty for any other name.
std::string unsuffixedAlbumName(std::string_view published);

} // namespace vistrel::galleryFiles

namespace vistrel {

// True for the name of a file inside the gallery ("test1.htm", "web/a.jpg"): relative,
// without "." or ".." parts, and not the run's own lock or staging folder.
bool isGalleryFileName(const std::string& name);

} // namespace vistrel
