#include "batch_host.h"

#include "run/run_messages.h"

#include <ostream>
#include <spawn.h>

extern char** environ;

namespace vistrel {

BatchHost::BatchHost(std::ostream& err, Options options)
    : m_err(err), m_options(options), m_steps(options.webReady) {}

bool BatchHost::askYesNo(const Question& question) {
    switch (question.id) {
    case QuestionId::OverwriteProject:
        if (!m_options.overwrite) {
            m_declinedProject = question.file;
        }
        return m_options.overwrite;
    case QuestionId::UsePicture:
    case QuestionId::UseDefaultCaptions:
    case QuestionId::UseDefaultHyperlinks:
        break;
    }
    // Without a user every picture is taken and every stored caption and link kept.
    return true;
}

void BatchHost::showMessage(const std::string& text, const std::string& title) {
    endBar();
    // The closing line says what was left out; once is enough.
    if (title == kLeftOutFilesTitle || title == kOriginalsTitle) {
        return;
    }
    m_err << "vistrel: " << (title.empty() ? "" : title + ": ") << text << '\n';
}

void BatchHost::drawBar(bool moved) {
    const int done = m_steps.done();
    const int total = m_steps.total();
    if (!moved || !m_options.showProgress || total <= 0) {
        return;
    }
    if (m_steps.step() != m_barStep) {
        endBar();
        m_barStep = m_steps.step();
    }
    const std::string label = m_steps.stepName();
    constexpr int kWidth = 30;
    // A clip's frames move the bar within its share.
    const long long hundredths = m_steps.step() == ProgressStep::MakingClips
                                     ? (done - 1) * 100LL + m_steps.percentOfItem()
                                     : done * 100LL;
    const int filled = static_cast<int>(hundredths * kWidth / (total * 100LL));
    m_err << '\r' << label << " [" << std::string(static_cast<std::size_t>(filled), '#')
          << std::string(static_cast<std::size_t>(kWidth - filled), ' ') << "] " << done << '/'
          << total << std::flush;
    m_barOpen = true;
    if (done >= total &&
        (m_steps.step() != ProgressStep::MakingClips || m_steps.percentOfItem() >= 100)) {
        endBar();
    }
}

void BatchHost::endBar() {
    if (m_barOpen) {
        m_err << '\n';
        m_barOpen = false;
    }
}

void BatchHost::runEnded(const std::string& tocPath) {
    endBar();
    if (!m_options.openResult || tocPath.empty()) {
        return;
    }
    // The path goes to xdg-open as one argument of its own, never through a shell.
    std::string program = "xdg-open";
    std::string argument = tocPath;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        m_err << "vistrel: cannot open a browser; the table of contents is " << tocPath << '\n';
    }
}

} // namespace vistrel
