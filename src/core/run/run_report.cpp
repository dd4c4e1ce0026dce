/*
 * Composes the single closing line of a finished run from a RunReport. It appends the optional
 * rename and metadata parts, then the page count and starting page, then the left-out and
 * originals clauses. The last two clauses come from the run message functions.
 */
#include "run/run_report.h"

#include "common/name_list.h"

namespace vistrel {

std::string runSummary(const RunReport& report) {
    // pictures counts clips too, so 14 placed with 2 clips reads "Done: 12 pictures and 2 video
    // clips".
    std::string line = "Done: " + std::to_string(report.pictures - report.clips) + " pictures";
    if (report.clips > 0) {
        line += " and " + std::to_string(report.clips) +
                (report.clips == 1 ? " video clip" : " video clips");
    }
    if (!report.renamedPictures.empty()) {
        line +=
            " (" + std::to_string(report.renamedPictures.size()) + " published under a new name)";
    }
    if (!report.renamedAlbums.empty()) {
        std::vector<std::string> renames;
        for (const RenamedAlbum& album : report.renamedAlbums) {
            // Each renamed album is named as "folder as published" before the list goes to
            // fewNames.
            renames.push_back(album.folder + " as " + album.published);
        }
        line += " (" + std::to_string(renames.size()) +
                (renames.size() == 1 ? " album" : " albums") +
                " published under a new name: " + fewNames(renames) + ")";
    }
    if (report.metadataFallbacks > 0) {
        line += " (" + std::to_string(report.metadataFallbacks) +
                " with unreadable metadata, captioned from the next source)";
    }
    // Only a web-ready gallery calls its pages album pages, singular for one; otherwise the
    // wording is always "gallery pages; table of contents".
    line += ", " + std::to_string(report.pages) +
            (report.webReady
                 ? (report.pages == 1 ? " album page; gallery: " : " album pages; gallery: ")
                 : " gallery pages; table of contents: ") +
            report.tocPath;
    if (!report.leftOut.empty()) {
        line += "; " + leftOutFilesMessage(report.leftOut, report.maxPixels);
    }
    // Either list of originals being non-empty is enough to add the clause; originalsMessage
    // leaves out the sentence of an empty one.
    if (!report.originalsWithPlace.empty() || !report.originalsWithheld.empty()) {
        line += "; " + originalsMessage(report.originalsWithPlace, report.originalsWithheld);
    }
    return line;
}

} // namespace vistrel
