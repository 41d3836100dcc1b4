#include "kb/parallel_parts.h"

#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/memory_info.h"

namespace kompendium {

namespace {

// How long a thread looks again before it sleeps. The loading posts its
// jobs one right after another, and a thread put to sleep takes tens of
// microseconds to wake (more in a virtual machine), so that a dozen waking
// threads cost a job of a small base more than its work; a millisecond of
// looking covers the gaps between the jobs of one loading.
constexpr std::chrono::microseconds kSpin{1000};

// A hint to the processor that the thread is waiting in a loop.
inline void PauseInLoop() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// One call's parts, on the calling thread's stack: each thread that takes
// part in it makes the next claim (ClaimedPart's) until none is left.
struct Job {
  size_t parts = 0;
  size_t groups = 1;  // runs of neighbouring parts, one for each thread
  void* context = nullptr;
  void (*run)(void*, size_t) = nullptr;
  std::atomic<size_t> next{0};
};

// Waits until `value` no longer holds `old`: looking again for up to kSpin,
// then asleep.
template <typename T>
void AwaitChange(const std::atomic<T>& value, T old) {
  const auto until = std::chrono::steady_clock::now() + kSpin;
  for (int i = 1;; ++i) {
    if (value.load(std::memory_order_acquire) != old) return;
    PauseInLoop();
    if (i % 64 == 0 && std::chrono::steady_clock::now() >= until) break;
  }
  value.wait(old);
}

void TakeParts(Job& job) {
  const size_t claims = PartClaims(job.parts, job.groups);
  for (;;) {
    const size_t c = job.next.fetch_add(1, std::memory_order_relaxed);
    if (c >= claims) return;
    const size_t i = ClaimedPart(c, job.parts, job.groups);
    if (i < job.parts) job.run(job.context, i);
  }
}

// Threads that wait for jobs, one job at a time. Never destroyed: its
// threads wait to the end of the process. They wait on atomics (AwaitChange:
// a short look, then a futex), not on a mutex, so that a dozen threads woken
// at once do not queue for one lock while the calling thread waits for them.
class Pool {
 public:
  // Starts the first thread, which starts the others, each new thread
  // starting up to two more: starting a thread takes a tenth of a
  // millisecond, so a dozen are running after four such steps instead of a
  // dozen, and the calling thread has other work meanwhile.
  explicit Pool(size_t threads) {
    if (threads > 0) Start(threads - 1);
  }

  // Runs the job with the waiting threads; false, with nothing run, when
  // there are none or they are serving another job.
  bool Run(Job& job) {
    bool idle = false;
    if (threads_.load() == 0 || !busy_.compare_exchange_strong(idle, true)) {
      return false;
    }
    job_.store(&job);
    generation_.fetch_add(1);
    // As many threads as there are parts beside the calling thread's.
    const size_t wake = std::min(job.parts - 1, threads_.load());
    if (wake == threads_.load()) {
      generation_.notify_all();
    } else {
      for (size_t t = 0; t < wake; ++t) generation_.notify_one();
    }
    TakeParts(job);
    // Every part is taken. A thread counts itself in `inside_` before it
    // looks for the job, so once the job is withdrawn and none is inside,
    // none will touch it again.
    job_.store(nullptr);
    for (uint32_t inside = inside_.load(); inside != 0;
         inside = inside_.load()) {
      AwaitChange(inside_, inside);
    }
    busy_.store(false);
    return true;
  }

 private:
  // A thread that sees to it that `more` threads are started besides itself
  // (half of them by each of the two it starts), then serves.
  bool Start(size_t more) {
    try {
      std::thread([this, more] {
        if (more == 1) {
          Start(0);
        } else if (more > 1) {
          const size_t rest = more - 2;
          if (Start(rest - rest / 2)) Start(rest / 2);
        }
        Serve();
      }).detach();
    } catch (const std::system_error&) {
      return false;  // fewer threads than asked for
    }
    threads_.fetch_add(1);
    return true;
  }

  // From the first job on: a thread started late still joins the job that
  // is running, if any. Until the first job it sleeps (a pool started with
  // the loading of a small base may never get one, and looking for it would
  // only burn CPU); between jobs it looks again first (AwaitChange).
  void Serve() {
    uint32_t seen = 0;
    generation_.wait(seen);
    for (;;) {
      seen = generation_.load();
      inside_.fetch_add(1);
      if (Job* job = job_.load()) TakeParts(*job);
      if (inside_.fetch_sub(1) == 1) inside_.notify_all();
      AwaitChange(generation_, seen);
    }
  }

  std::atomic<size_t> threads_{0};
  std::atomic<bool> busy_{false};
  std::atomic<Job*> job_{nullptr};
  std::atomic<uint32_t> generation_{0};  // counts the jobs posted
  std::atomic<uint32_t> inside_{0};      // threads that may see job_
};

// The pool of this process, started on first use. A child made by fork has
// none of its parent's threads, so it starts its own (the parent's pool is
// left as it is: its threads are not there to clean up).
std::mutex pool_starting;
Pool* pool = nullptr;
pid_t pool_owner = 0;

// Whether an address-space limit (ulimit -v) holds. Under one the threads
// allocate from the arena of the first one: the C library would reserve one
// of its own for each (64 MB on a 64-bit system, mostly never used), and
// those reserves would count against the limit. The parts allocate little,
// a few arrays each, so sharing costs next to nothing.
bool AddressSpaceLimited() {
  struct rlimit limit;
  return ::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
}

// The stack size a thread started without attributes gets.
int64_t DefaultStackBytes() {
  pthread_attr_t attr;
  size_t bytes = 0;
  if (pthread_getattr_default_np(&attr) == 0) {
    pthread_attr_getstacksize(&attr, &bytes);
    pthread_attr_destroy(&attr);
  }
  return bytes > 0 ? static_cast<int64_t>(bytes) : int64_t{8} << 20;
}

// The threads to start beside the calling one: one for each usable core
// but the caller's, and under an address-space limit no more than whose
// stacks take an eighth of the room left, so that a base that fits without
// them is not refused for them and loads, on fewer threads.
size_t PoolThreads() {
  const size_t threads = PartThreads() - 1;
  if (!AddressSpaceLimited()) return threads;
  const int64_t room = MeasureFreeMemory().tables_bytes;
  if (room < 0) return threads;
  return std::min(threads, static_cast<size_t>(room / 8 / DefaultStackBytes()));
}

Pool& ProcessPool() {
  const pid_t self = ::getpid();
  std::lock_guard<std::mutex> lock(pool_starting);
  if (pool == nullptr || pool_owner != self) {
    if (AddressSpaceLimited()) mallopt(M_ARENA_MAX, 1);
    pool = new Pool(PoolThreads());
    pool_owner = self;
  }
  return *pool;
}

}  // namespace

int64_t PartThreadsAddressSpaceToCome() {
  if (PartThreads() <= 1) return 0;
  {
    std::lock_guard<std::mutex> lock(pool_starting);
    if (pool != nullptr && pool_owner == ::getpid()) return 0;
  }
  const int64_t arena_bytes = AddressSpaceLimited() ? 0
                              : sizeof(void*) == 8  ? int64_t{64} << 20
                                                    : int64_t{1} << 20;
  return static_cast<int64_t>(PoolThreads()) *
         (DefaultStackBytes() + arena_bytes);
}

void StartPartThreads() {
  if (PartThreads() > 1) ProcessPool();
}

void RunPartsOf(size_t parts, void* context, void (*run)(void*, size_t)) {
  Job job;
  job.parts = parts;
  job.groups = std::clamp<size_t>(PartThreads(), 1, std::max<size_t>(parts, 1));
  job.context = context;
  job.run = run;
  if (parts > 1 && PartThreads() > 1 && ProcessPool().Run(job)) return;
  TakeParts(job);
}

}  // namespace kompendium
