#include "exiv2_setup.h"

#include <mutex>
#include <pthread.h>

// Exiv2 0.27 hands out its objects in std::auto_ptr, which C++17 deprecates.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop

namespace vistrel {

namespace {

// Whether Exiv2 warned on this thread, under a thread key rather than in a thread_local: the
// leak checker of the sanitizer builds crashes scanning the static TLS of a module loaded at
// run time.
pthread_key_t warnedKey() {
    static const pthread_key_t key = [] {
        pthread_key_t created{};
        pthread_key_create(&created, nullptr);
        return created;
    }();
    return key;
}

// Any pointer but null marks the thread as warned.
int g_warnedMark = 0;

void noteWarning(int /*level*/, const char* /*message*/) {
    pthread_setspecific(warnedKey(), &g_warnedMark);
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
    pthread_setspecific(warnedKey(), nullptr);
}

bool exiv2Warned() {
    return pthread_getspecific(warnedKey()) != nullptr;
}

} // namespace vistrel
