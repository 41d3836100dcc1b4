// Work split into parts that run at once: the passes of loading a large
// base over its text and its names are independent part by part, and a
// machine of today has many cores.
//
// The number of parts is the caller's (so a result never depends on the
// machine); the threads are the usable cores'. They are started once and
// wait between calls, since starting a dozen threads costs about a
// millisecond, as much as a whole pass over a base at the format's limits.
#ifndef KOMPENDIUM_KB_PARALLEL_PARTS_H_
#define KOMPENDIUM_KB_PARALLEL_PARTS_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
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

// The part that claim `claim` (counted from 0) of a call takes: the
// order in which threads take the `parts` parts. The parts are cut into
// `groups` runs of neighbours (one for each thread, 1 or more), and claim
// c takes part c / groups of run c % groups, so that the parts running at
// once lie a run apart. Returns `parts` for a claim that takes none (the
// missing last part of a shorter run); the claims past the last part's are
// from PartClaims(parts, groups) on.
//
// Why: threads filling one fresh array part by part touch its pages for the
// first time, and the system maps each page under a lock shared by 2 MB of
// neighbouring address space. Neighbouring parts at once queue for it;
// loading a base of a million records took a tenth longer so.
inline size_t ClaimedPart(size_t claim, size_t parts, size_t groups) {
  const size_t run = claim % groups;
  const size_t part = PartBegin(parts, groups, run) + claim / groups;
  return part < PartBegin(parts, groups, run + 1) ? part : parts;
}
inline size_t PartClaims(size_t parts, size_t groups) {
  return groups * ((parts + groups - 1) / groups);
}

// The address space the threads take once started, when they are not
// running yet (0 when they are, or when there are none): a stack each, and
// without an address-space limit the arena the C library's allocator
// reserves for each thread that allocates (64 MB on a 64-bit system; under
// a limit they share one, and only as many threads start as take an eighth
// of the room left). It counts against an address-space limit (ulimit -v),
// so that a base whose tables fit before the threads start does not fail
// half-way once they have.
int64_t PartThreadsAddressSpaceToCome();

// Starts the threads now, if they are not running, so that the first call
// of RunPartsOf finds them waiting: the start-up calls it before its start
// screen waits for a key, the loading of a command first of all (its first
// passes, the configuration and the tables, run meanwhile).
void StartPartThreads();

// Runs run(context, i) once for every part i in 0..parts-1, in no order
// (ClaimedPart's), and returns when all have ended; `run` must not throw.
// The calling thread takes parts too. The waiting threads take the rest;
// while they serve another call (from another thread, or from inside a
// part), or when none could be started, the calling thread takes them all.
// A child process made by fork starts threads of its own.
void RunPartsOf(size_t parts, void* context, void (*run)(void*, size_t));

// Runs work(i) for every part i in 0..parts-1, as RunPartsOf does. An
// exception thrown by a part is thrown again once all have ended (the
// lowest part's first).
template <typename Work>
void RunParts(size_t parts, Work work) {
  std::vector<std::exception_ptr> errors(parts);
  auto one = [&](size_t i) {
    try {
      work(i);
    } catch (...) {
      errors[i] = std::current_exception();
    }
  };
  RunPartsOf(parts, &one, [](void* context, size_t i) {
    (*static_cast<decltype(one)*>(context))(i);
  });
  for (const std::exception_ptr& error : errors) {
    if (error) std::rethrow_exception(error);
  }
}

// Runs each(i, part) for every unit i in 0..size-1, the units split into
// `parts` runs of neighbours (PartBegin's) that run at once, as RunParts
// does; `part` is the run that unit i belongs to.
template <typename Each>
void RunPartsOver(size_t size, size_t parts, Each each) {
  RunParts(parts, [&](size_t part) {
    const size_t end = PartBegin(size, parts, part + 1);
    for (size_t i = PartBegin(size, parts, part); i < end; ++i) each(i, part);
  });
}

}  // namespace kompendium

#endif  // KOMPENDIUM_KB_PARALLEL_PARTS_H_
