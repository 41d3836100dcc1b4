// The configuration file CONFIG.SYN: seven label and value pairs that size
// the tables and name the two data files.
#ifndef KOMPENDIUM_KB_CONFIGURATION_H_
#define KOMPENDIUM_KB_CONFIGURATION_H_

#include "kb/knowledge_base.h"

namespace kompendium {

inline constexpr const char kConfigurationFile[] = "CONFIG.SYN";

// Largest values that keep the substance code scheme and the 16-bit slots
// intact: main codes below 10000, 10000 + MaxAux within 16 bits, and twice
// the methods per cell within 16 bits.
inline constexpr int kLargestMaxMain = 9999;
inline constexpr int kLargestMaxAux = 32767 - kAuxBase;
inline constexpr int kLargestMaxDescriptions = 32767;
inline constexpr int kLargestMethodsPerCell = 16383;

// Reads CONFIG.SYN (any case) from kb.Folder into the limits, file names and
// listing switch, and doubles the methods per cell into MaxSlots. A missing
// or short file, a value that is not a 16-bit decimal integer and a limit
// outside its range throw a KbError naming the cause, before any table
// exists.
void ReadConfiguration(KnowledgeBase& kb);

}  // namespace kompendium

#endif  // KOMPENDIUM_KB_CONFIGURATION_H_
