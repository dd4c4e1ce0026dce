#include "picture_collector.h"

#include "directory_listing.h"
#include "file_operations.h"
#include "generation_settings.h"
#include "path_helpers.h"
#include "run_host.h"

#include <stdexcept>

namespace vistrel {

PictureCollector::PictureCollector(GenerationSettings& settings, RunHost& host,
                                   std::string appFolder)
    : m_settings(settings), m_host(host), m_appFolder(std::move(appFolder)) {}

std::string PictureCollector::newPictureName(const std::string& prefix, int number,
                                             const std::string& extension) {
    std::string digits = std::to_string(number);
    if (digits.size() < 4) {
        digits.insert(0, 4 - digits.size(), '0');
    }
    return prefix + digits + "." + extension;
}

void PictureCollector::copyFixedImages() {
    const std::string& destination = m_settings.dname();
    for (const char* name : {"p2hnext.gif", "p2hprev.gif", "homebutt.gif"}) {
        copyFileReplacing(joinPath(m_appFolder, name), joinPath(destination, name));
    }
}

CollectionResult PictureCollector::collectPictures() {
    const auto kind = chosenImageKind(m_settings);
    if (!kind) {
        throw std::logic_error("collectPictures needs a chosen picture kind");
    }
    CollectionResult result;
    result.extension = imageKindExtension(*kind);
    result.sourcePattern = joinPath(m_settings.sname(), "*." + result.extension);

    // The listing is taken whole before anything is copied, so that copies made into the
    // folder being listed (source and destination the same) are never listed again.
    const std::string source = m_settings.sname();
    const std::vector<std::string> sourceNames = listFiles(source, imageKindWildcards(*kind));

    copyFixedImages();
    const std::string& destination = m_settings.dname();
    // A bare file name is what a reopened project leaves: a picture inside the destination
    // folder, never one of the working directory.
    const std::string& bkgrnd = m_settings.bkgrnd();
    const std::string background =
        bkgrnd.find(kPathSeparator) == std::string::npos ? joinPath(destination, bkgrnd) : bkgrnd;
    copyFileReplacing(background, joinPath(destination, "image2.jpg"));
    // Gallery pages name the background with a capital I, and file names are
    // case-sensitive here and on most web servers.
    copyFileReplacing(background, joinPath(destination, "Image2.jpg"));
    m_host.hideHelpPane();

    result.nextNumber = 1;
    const int listed = static_cast<int>(sourceNames.size());
    int processed = 0;
    for (const std::string& name : sourceNames) {
        const std::string sourcePath = joinPath(source, name);
        bool accepted = true;
        if (m_settings.accrej() == 1) {
            m_host.showPicture(sourcePath);
            accepted = m_host.askYesNo(
                {QuestionId::UsePicture, "Use this picture?", "Image selection", sourcePath});
        }
        if (accepted) {
            const std::string copyName =
                m_settings.keepname() == 0
                    ? newPictureName(m_settings.prefix(), result.nextNumber, result.extension)
                    : name;
            copyFileReplacing(sourcePath, joinPath(m_settings.dname(), copyName));
            result.copiedPictures.push_back(copyName);
            ++result.nextNumber;
        }
        m_host.collectionProgress(++processed, listed);
    }
    return result;
}

} // namespace vistrel
