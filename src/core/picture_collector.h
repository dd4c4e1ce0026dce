#pragma once

#include "image_kind.h"

#include <string>
#include <vector>

namespace vistrel {

class GenerationSettings;
class RunHost;

// What a new run's collection leaves for the page phase.
struct CollectionResult {
    std::string extension;
    std::string sourcePattern;
    // The copies' names in the destination folder, in the order they were copied: exactly
    // the pictures the page phase places.
    std::vector<std::string> copiedPictures;
    // One more than the number of copied pictures.
    int nextNumber = 1;
};

// Fills the destination folder of a new run: the fixed images, then every accepted picture
// of the chosen kind under its own name or a numbered new one.
class PictureCollector {
public:
    PictureCollector(GenerationSettings& settings, RunHost& host, std::string appFolder);

    // Needs a chosen picture kind and a non-empty background path.
    CollectionResult collectPictures();

    // prefix, the number zero-filled to four digits (more digits from 10000 on), a point
    // and the extension: test0001.jpg ... test9999.jpg, test10000.jpg.
    static std::string newPictureName(const std::string& prefix, int number,
                                      const std::string& extension);

private:
    void copyFixedImages();

    GenerationSettings& m_settings;
    RunHost& m_host;
    std::string m_appFolder;
};

} // namespace vistrel
