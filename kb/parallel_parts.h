// Work split into parts that run at once: the passes of loading a large
// base over its text and its names are independent part by part, and a
// machine of today has many cores.
//
// The number of parts is the caller's (so a result never depends on the
// machine); the threads are the usable cores', each taking every n-th
// part.
#ifndef KOMPENDIUM_KB_PARALLEL_PARTS_H_
#define KOMPENDIUM_KB_PARALLEL_PARTS_H_

#include <algorithm>
#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/usable_cores.h"

namespace kompendium {

// The threads that parts run on at most: one for each usable core.
inline size_t PartThreads() {
  static const size_t threads = std::clamp<size_t>(UsableCores(), 1, 64);
  return threads;
}

// How many parts `size` units of work make with at least `min_per_part`
// units in each: 1 for small work, at most four parts per thread.
inline size_t PartCount(size_t size, size_t min_per_part) {
  const size_t parts = size / std::max<size_t>(1, min_per_part);
  return std::clamp<size_t>(parts, 1, 4 * PartThreads());
}

// The first unit of part `i` of `parts` over `size` units (the end of the
// last part for i == parts).
inline size_t PartBegin(size_t size, size_t parts, size_t i) {
  return static_cast<size_t>(static_cast<unsigned __int128>(size) * i / parts);
}

// Runs work(i) for every part i in 0..parts-1 and returns when all have
// ended. The calling thread takes part 0 and every n-th after it; when no
// thread can be started, it takes them all. An exception thrown by a part
// is thrown again once all have ended (the lowest part's first).
template <typename Work>
void RunParts(size_t parts, Work work) {
  const size_t threads = std::min(parts, PartThreads());
  std::vector<std::exception_ptr> errors(parts);
  auto run = [&](size_t first, size_t step) {
    for (size_t i = first; i < parts; i += step) {
      try {
        work(i);
      } catch (...) {
        errors[i] = std::current_exception();
      }
    }
  };
  std::vector<std::thread> started;
  started.reserve(threads);
  for (size_t t = 1; t < threads; ++t) {
    try {
      started.emplace_back(run, t, threads);
    } catch (const std::system_error&) {
      // Fewer threads than asked for: the parts of the missing ones run
      // here, after the calling thread's own.
      break;
    }
  }
  run(0, threads);
  for (size_t t = started.size() + 1; t < threads; ++t) run(t, threads);
  for (std::thread& thread : started) thread.join();
  for (const std::exception_ptr& error : errors) {
    if (error) std::rethrow_exception(error);
  }
}

}  // namespace kompendium

#endif  // KOMPENDIUM_KB_PARALLEL_PARTS_H_
