#include "exiv2_setup.h"

#include <mutex>

// Exiv2 0.27 hands out its objects in std::auto_ptr, which C++17 deprecates.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop

namespace vistrel {

namespace {

thread_local bool t_warned = false;

void noteWarning(int /*level*/, const char* /*message*/) {
    t_warned = true;
}

} // namespace

void setUpExiv2() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Damaged files are expected input here; the run reports them in its own words.
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::warn);
        Exiv2::LogMsg::setHandler(noteWarning);
        Exiv2::XmpParser::initialize();
        // Off by default in Exiv2 0.27: without it HEIC and AVIF files are unknown to it.
        Exiv2::enableBMFF(true);
    });
}

void clearExiv2Warnings() {
    t_warned = false;
}

bool exiv2Warned() {
    return t_warned;
}

} // namespace vistrel
