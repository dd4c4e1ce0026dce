/*
 * Tests that ProgressSteps turns a run's events into one progress line that only moves forward.
 * Each event is passed through feed to the ProgressSteps call for its kind. One test checks that
 * the step and count rise through a full web-ready run. The other checks the line's text after
 * short event sequences, including events dropped for coming late, for counting lower, or for
 * running past a clip's estimate.
 */
#include "run/progress_steps.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace vistrel {
namespace {

// One event of a run, as the host receives it.
struct Event {
    // Each kind goes to its own ProgressSteps call; done and total mean different things for each.
    enum Kind { Collection, Clip, WebCopies, PagesStarted, Placed, PagesWritten } kind;
    int done = 0;
    int total = 0;
    // A clip's frames done and all its frames.
    long long frames = 0;
    long long totalFrames = 0;
};

// Returns what the ProgressSteps call returns; the forward test checks only the events for which
// this is true.
bool feed(ProgressSteps& steps, const Event& event) {
    switch (event.kind) {
    case Event::Collection:
        return steps.collectionProgress(event.done, event.total);
    case Event::Clip:
        return steps.clipProgress(event.done, event.total, event.frames, event.totalFrames);
    case Event::WebCopies:
        return steps.webCopiesMade(event.done, event.total);
    case Event::PagesStarted:
        return steps.pagesStarted(event.total);
    case Event::Placed:
        return steps.picturePlaced(event.done);
    case Event::PagesWritten:
        return steps.pagesWritten(event.done, event.total);
    }
    // Reached only by a kind outside the enumerators.
    return false;
}

// What a web-ready run of 150 camera pictures sends: the pictures read quickly, then web
// copies made by several workers that report as they finish (not in order), then the
// pictures placed and the pages written.
std::vector<Event> webReadyRunOf150() {
    std::vector<Event> events;
    for (int i = 1; i <= 150; ++i) {
        events.push_back({Event::Collection, i, 150});
    }
    // Reports come in pairs with the higher count first, so every second event counts lower than
    // the one before it.
    for (int i = 1; i <= 150; i += 2) {
        // Two workers: the second's count can arrive before the first's.
        events.push_back({Event::WebCopies, std::min(i + 1, 150), 150});
        events.push_back({Event::WebCopies, i, 150});
    }
    // Placing's total is the 150 pictures.
    events.push_back({Event::PagesStarted, 0, 150});
    for (int i = 1; i <= 150; ++i) {
        events.push_back({Event::Placed, i, 0});
        // A page counts as written after every twelfth placement: twelve pages by picture 144, and
        // the thirteenth after the last picture.
        if (i % 12 == 0) {
            events.push_back({Event::PagesWritten, i / 12, 13});
        }
    }
    events.push_back({Event::PagesWritten, 13, 13});
    return events;
}

TEST(ProgressStepsTest, AWebReadyRunMovesOnlyForwardThroughNamedSteps) {
    // true makes this a web-ready run, whose first step reads the pictures instead of copying
    // them.
    ProgressSteps steps(true);
    std::vector<std::string> names;
    // The pair orders by step first, then by count, so ASSERT_LT fails on any accepted event that
    // does not move the line forward.
    std::pair<ProgressStep, int> last{ProgressStep::None, 0};
    for (const Event& event : webReadyRunOf150()) {
        if (!feed(steps, event)) {
            continue;
        }
        const std::pair<ProgressStep, int> now{steps.step(), steps.done()};
        ASSERT_LT(last, now) << steps.text();
        ASSERT_LE(steps.done(), steps.total()) << steps.text();
        last = now;
        // Step names are recorded once each time the step changes, to check the order the steps
        // came in.
        if (names.empty() || names.back() != steps.stepName()) {
            names.push_back(steps.stepName());
        }
    }
    const std::vector<std::string> expected = {"Reading pictures", "Making web copies",
                                               "Placing pictures", "Writing pages"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(steps.text(), "Writing pages 13 of 13");
}

// Each case names a rule, the events fed to fresh steps, and the line they must leave; 100 of 250
// frames shows as 40%, and 130 of an estimated 120 is held at 100%.
TEST(ProgressStepsTest, TheLineAfterEachSequence) {
    struct Case {
        const char* what;
        bool webReady;
        std::vector<Event> events;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"nothing yet", false, {}, ""},
        {"classic copying", false, {{Event::Collection, 23, 150}}, "Copying pictures 23 of 150"},
        {"web-ready reading", true, {{Event::Collection, 3, 10}}, "Reading pictures 3 of 10"},
        {"a later step starts again at one",
         true,
         {{Event::Collection, 150, 150}, {Event::WebCopies, 2, 150}},
         "Making web copies 2 of 150"},
        {"an earlier step's late event is dropped",
         true,
         {{Event::WebCopies, 5, 150}, {Event::Collection, 150, 150}},
         "Making web copies 5 of 150"},
        {"a lower count of the same step is dropped",
         true,
         {{Event::WebCopies, 7, 150}, {Event::WebCopies, 6, 150}},
         "Making web copies 7 of 150"},
        {"a clip's frames move the line within the clip",
         true,
         {{Event::Collection, 9, 9}, {Event::Clip, 2, 3, 0, 250}, {Event::Clip, 2, 3, 100, 250}},
         "Making video clips 2 of 3, 40%"},
        {"the next clip starts again at no frames",
         true,
         {{Event::Clip, 1, 3, 250, 250}, {Event::Clip, 2, 3, 0, 100}},
         "Making video clips 2 of 3, 0%"},
        {"fewer frames of the same clip are dropped",
         true,
         {{Event::Clip, 1, 3, 50, 100}, {Event::Clip, 1, 3, 20, 100}},
         "Making video clips 1 of 3, 50%"},
        {"an earlier clip's frames are dropped",
         true,
         {{Event::Clip, 2, 3, 10, 100}, {Event::Clip, 1, 3, 90, 100}},
         "Making video clips 2 of 3, 10%"},
        {"a frame count past its estimate stops at the whole clip",
         true,
         {{Event::Clip, 1, 1, 130, 120}},
         "Making video clips 1 of 1, 100%"},
        {"the posters' and pictures' copies come after the clips",
         true,
         {{Event::Clip, 3, 3, 100, 100}, {Event::WebCopies, 1, 8}},
         "Making web copies 1 of 8"},
        {"placing counts up to the pages' count",
         false,
         {{Event::PagesStarted, 0, 12}, {Event::Placed, 4, 0}},
         "Placing pictures 4 of 12"},
        {"placing before the count is known counts to itself",
         false,
         {{Event::Placed, 3, 0}},
         "Placing pictures 3 of 3"},
        {"placing after writing is dropped",
         false,
         {{Event::PagesStarted, 0, 12}, {Event::PagesWritten, 1, 2}, {Event::Placed, 12, 0}},
         "Writing pages 1 of 2"},
    };
    // Fresh steps per case, so no earlier case's progress can hide a dropped event.
    for (const Case& c : cases) {
        ProgressSteps steps(c.webReady);
        for (const Event& event : c.events) {
            feed(steps, event);
        }
        EXPECT_EQ(steps.text(), c.text) << c.what;
    }
}

} // namespace
} // namespace vistrel
