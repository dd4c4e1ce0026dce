#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>

namespace vistrel {

// Runs work(index) for every index below count on up to threads threads (0: one per core),
// taking indexes in order. threadEnd runs on each of those threads as it ends.
// progress(done, total) runs on the calling thread once for each finished index, done
// counting up from 1. The first exception thrown by work or progress stops the handing out
// of indexes; it is rethrown once every thread has ended.
void runInParallel(std::size_t count, int threads, const std::function<void(std::size_t)>& work,
                   const std::function<void()>& threadEnd,
                   const std::function<void(int done, int total)>& progress);

// Memory that jobs running side by side share, so that their sum stays within a total
// however many threads there are. A job learns what it needs in steps (a file's size, then
// what its header says), so it reserves while holding the budget's admission: one job at a
// time, which waits only on jobs already running, never on another that waits too.
class MemoryBudget {
public:
    explicit MemoryBudget(std::uint64_t total) : m_total(total) {}

    std::uint64_t total() const { return m_total; }

    // Held while a job reserves; see above.
    std::unique_lock<std::mutex> admission() { return std::unique_lock(m_admission); }

    // One job's share, given back when it ends.
    class Reservation {
    public:
        explicit Reservation(MemoryBudget& budget) : m_budget(budget) {}
        ~Reservation();
        Reservation(const Reservation&) = delete;
        Reservation& operator=(const Reservation&) = delete;

        // Waits until this share can grow to bytes beside the others' shares; a share
        // beyond the total waits until it is the only one. Never shrinks.
        void growTo(std::uint64_t bytes);
        std::uint64_t bytes() const { return m_bytes; }

    private:
        MemoryBudget& m_budget;
        std::uint64_t m_bytes = 0;
    };

private:
    const std::uint64_t m_total;
    std::mutex m_admission;
    std::mutex m_mutex;
    std::condition_variable m_released;
    std::uint64_t m_held = 0;
};

} // namespace vistrel
