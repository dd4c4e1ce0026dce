#pragma once

#include <cstddef>
#include <functional>

namespace vistrel {

// Runs work(index) for every index below count on up to threads threads (0: one per core),
// taking indexes in order. threadEnd runs on each of those threads as it ends.
// progress(done, total) runs on the calling thread once for each finished index, done
// counting up from 1. The first exception thrown by work or progress stops the handing out
// of indexes; it is rethrown once every thread has ended.
void runInParallel(std::size_t count, int threads, const std::function<void(std::size_t)>& work,
                   const std::function<void()>& threadEnd,
                   const std::function<void(int done, int total)>& progress);

} // namespace vistrel
