// Why the knowledge base cannot go on: a data file that is missing or ends
// too early, a value out of range, a record of the wrong shape, a table too
// small. The loaders and the appending of a record throw it with the
// message, one line per element; a front end shows the lines and ends.
#ifndef KOMPENDIUM_KB_KB_ERROR_H_
#define KOMPENDIUM_KB_KB_ERROR_H_

#include <string>
#include <vector>

namespace kompendium {

struct KbError {
  std::vector<std::string> lines;
  // The line of the data file the message names where the fault lies in
  // one (its text that cannot be decoded); 0 otherwise.
  int line = 0;
};

[[noreturn]] inline void FailWith(std::vector<std::string> lines,
                                  int line = 0) {
  throw KbError{std::move(lines), line};
}

}  // namespace kompendium

#endif  // KOMPENDIUM_KB_KB_ERROR_H_
