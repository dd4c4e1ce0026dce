/*
 * Spreads indexed jobs over a pool of threads and lets jobs share a memory budget. Workers take
 * indexes from a JobBoard under its mutex and record there each finish, failure and thread end,
 * waking the calling thread, which waits in report and passes finished counts to progress. The
 * first failure stops the handing out; the pool's jthreads join as their block ends, and only then
 * is the stored exception rethrown. Reservations change the budget's held total under its mutex
 * and wake waiters when they give bytes back.
 */
#include "parallel_jobs.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace vistrel {

namespace {

// What the threads share: the next index to take, and what has finished.
class JobBoard {
public:
    explicit JobBoard(std::size_t count) : m_count(count) {}

    // The next index to work on, or false once all are taken or the run has failed.
    bool take(std::size_t& index) {
        std::lock_guard lock(m_mutex);
        // After a failure no new index is handed out, but indexes already taken run to their end.
        if (m_failure || m_next == m_count) {
            return false;
        }
        index = m_next++;
        return true;
    }

    void finished() {
        {
            std::lock_guard lock(m_mutex);
            ++m_done;
        }
        // Only report waits on m_changed, so waking one waiter is enough.
        m_changed.notify_one();
    }

    void fail(std::exception_ptr failure) {
        {
            std::lock_guard lock(m_mutex);
            // Only the first failure is kept; later ones are dropped.
            if (!m_failure) {
                m_failure = std::move(failure);
            }
        }
        m_changed.notify_one();
    }

    void threadEnded() {
        {
            std::lock_guard lock(m_mutex);
            ++m_endedThreads;
        }
        m_changed.notify_one();
    }

    // Reports each finished index until all threads have ended or one failed.
    void report(std::size_t threads, const std::function<void(int, int)>& progress) {
        std::unique_lock lock(m_mutex);
        std::size_t reported = 0;
        for (;;) {
            m_changed.wait(
                lock, [&] { return m_failure || m_done > reported || m_endedThreads == threads; });
            // Once every thread has ended, nothing more can finish.
            if (m_failure || m_done == reported) {
                return;
            }
            const std::size_t done = m_done;
            // Unlocked while progress runs so workers are not held up, and so fail, which takes
            // the mutex, can be called from the catch.
            lock.unlock();
            try {
                while (reported < done) {
                    ++reported;
                    if (progress) {
                        progress(static_cast<int>(reported), static_cast<int>(m_count));
                    }
                }
            } catch (...) {
                fail(std::current_exception());
                return;
            }
            lock.lock();
        }
    }

    std::exception_ptr failure() {
        std::lock_guard lock(m_mutex);
        return m_failure;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    const std::size_t m_count;
    std::size_t m_next = 0;
    std::size_t m_done = 0;
    std::size_t m_endedThreads = 0;
    std::exception_ptr m_failure;
};

} // namespace

void runInParallel(std::size_t count, int threads, const std::function<void(std::size_t)>& work,
                   const std::function<void()>& threadEnd,
                   const std::function<void(int done, int total)>& progress) {
    if (count == 0) {
        return;
    }
    // hardware_concurrency may return 0, so at least one thread is used.
    const std::size_t cores = std::max(1U, std::thread::hardware_concurrency());
    const std::size_t wanted = threads > 0 ? static_cast<std::size_t>(threads) : cores;
    // No more threads than jobs: 3 jobs with threads 0 on 8 cores gives 3 threads.
    const std::size_t threadCount = std::min(wanted, count);
    JobBoard board(count);
    {
        std::vector<std::jthread> pool;
        for (std::size_t i = 0; i < threadCount; ++i) {
            // Captures by reference; board and work outlive the threads because the pool joins
            // them at the end of this block.
            pool.emplace_back([&] {
                std::size_t index = 0;
                while (board.take(index)) {
                    try {
                        work(index);
                        board.finished();
                    } catch (...) {
                        // The loop then calls take again, which now returns false, so the thread
                        // ends.
                        board.fail(std::current_exception());
                    }
                }
                if (threadEnd) {
                    threadEnd();
                }
                board.threadEnded();
            });
        }
        // Returns on failure while workers may still run; leaving the block joins them before the
        // failure is read.
        board.report(threadCount, progress);
    }
    if (const std::exception_ptr failure = board.failure()) {
        std::rethrow_exception(failure);
    }
}

MemoryBudget::Reservation::~Reservation() {
    {
        std::lock_guard lock(m_budget.m_mutex);
        m_budget.m_held -= m_bytes;
    }
    // Several growTo calls may be waiting, so all are woken.
    m_budget.m_released.notify_all();
}

void MemoryBudget::Reservation::growTo(std::uint64_t bytes) {
    if (bytes <= m_bytes) {
        return;
    }
    std::unique_lock lock(m_budget.m_mutex);
    m_budget.m_released.wait(lock, [&] {
        // others is what the other shares hold: with total 100, held 70 and this share 20, others
        // is 50, so growTo(60) waits as 110 exceeds 100; with others at 0 any size passes.
        const std::uint64_t others = m_budget.m_held - m_bytes;
        return others == 0 || others + bytes <= m_budget.m_total;
    });
    // Only the difference is added, as the old share is already counted in m_held.
    m_budget.m_held += bytes - m_bytes;
    m_bytes = bytes;
}

} // namespace vistrel
