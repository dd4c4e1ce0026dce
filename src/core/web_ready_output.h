#pragma once

namespace vistrel {

class GenerationSettings;
class PictureProcessor;
class RunHost;
struct RunOutputs;

// Turns the pictures a run placed into a web-ready gallery: display copies and thumbnails
// in web/ and thumbs/, and the modern pages and table of contents in place of the classic
// ones. Everything goes into the run's staging area like the rest of the run.
class WebReadyOutput {
public:
    WebReadyOutput(const GenerationSettings& settings, RunHost& host, RunOutputs& outputs,
                   PictureProcessor& processor);

    // Writes it all; returns the number of gallery pages.
    int write();
    // Pictures that could not be decoded: their pages show the original.
    int undecodable() const { return m_undecodable; }

private:
    const GenerationSettings& m_settings;
    RunHost& m_host;
    RunOutputs& m_outputs;
    PictureProcessor& m_processor;
    int m_undecodable = 0;
};

} // namespace vistrel
