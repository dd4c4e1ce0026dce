/*
 * Writes one formatted record line per picture, album after album in plan order, each record built
 * with its album's gallery path.
 */
#include "project/project_file_writer.h"

namespace vistrel {

void renderProjectFile(const GalleryPlan& plan, OutputSink& sink, const std::string& name) {
    SinkLines file;
    file.open(sink, name);
    for (const AlbumPlan& album : plan.albums) {
        for (const DecidedPicture& picture : album.pictures) {
            file.writeLine(formatProjectRecord(picture.record(album.folder.galleryPath)));
        }
    }
    file.close();
}

} // namespace vistrel
