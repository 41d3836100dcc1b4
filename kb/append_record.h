// Appending one new method to the reaction base file, in the form the loader
// reads back: the three names in double quotes separated by commas, the
// description in double quotes, the block character, each line ended by
// CR LF.
#ifndef KOMPENDIUM_KB_APPEND_RECORD_H_
#define KOMPENDIUM_KB_APPEND_RECORD_H_

#include <filesystem>
#include <string>
#include <string_view>

namespace kompendium {

// The three lines of one record as they are written. The texts must not
// hold a double quote (the quoted form cannot carry one).
std::string ReactionRecordText(std::string_view s1, std::string_view p,
                               std::string_view s2,
                               std::string_view description);

// Appends the record to `file`, creating the file when it is missing. When
// the file does not end with a line end, CR LF (or the LF that completes a
// final CR) goes first, so the record cannot run into the last one; an old
// end-of-file mark (byte 26) at the end is dropped, since the loader would
// stop reading there. The bytes go out in one write, which is flushed to the
// disk before this returns. A file that cannot be opened, written or synced
// throws a KbError naming the file and the cause, after the file was cut back
// to its old length where that is possible.
void AppendReactionRecord(const std::filesystem::path& file,
                          std::string_view s1, std::string_view p,
                          std::string_view s2, std::string_view description);

}  // namespace kompendium

#endif  // KOMPENDIUM_KB_APPEND_RECORD_H_
