// The configuration file CONFIG.SYN: seven label and value pairs that size
// the tables and name the two data files.
#ifndef KOMPENDIUM_KB_CONFIGURATION_H_
#define KOMPENDIUM_KB_CONFIGURATION_H_

#include "kb/knowledge_base.h"

namespace kompendium {

inline constexpr const char kConfigurationFile[] = "CONFIG.SYN";

// Largest values that keep the 32-bit codes intact: every auxiliary code
// (AuxBaseFor(MaxMain) + MaxAux, at most 2 * 10^9) and twice the methods per
// cell within 32 bits. Below these only memory limits a base: start-up
// estimates the tables' needs before it creates them (table_memory.h).
inline constexpr int kLargestMaxMain = 999999999;
inline constexpr int kLargestMaxAux = 1000000000;
inline constexpr int kLargestMaxDescriptions = 2147483646;
inline constexpr int kLargestMethodsPerCell = 1073741823;

// The limits of the 16-bit codes (main codes below 10000, every code and
// twice the methods per cell within 16 bits): a base within them keeps the
// codes 10000 + k and loads wherever the codes are 16 bits wide.
inline constexpr int kSixteenBitMaxMain = 9999;
inline constexpr int kSixteenBitMaxAux = 32767 - kAuxBase;
inline constexpr int kSixteenBitMaxDescriptions = 32767;
inline constexpr int kSixteenBitMethodsPerCell = 16383;

// Reads CONFIG.SYN (any case) from kb.Folder into the limits, file names and
// listing switch, and doubles the methods per cell into MaxSlots. A missing
// or short file, a value that is not a 32-bit decimal integer and a limit
// outside its range throw a KbError naming the cause, before any table
// exists.
void ReadConfiguration(KnowledgeBase& kb);

}  // namespace kompendium

#endif  // KOMPENDIUM_KB_CONFIGURATION_H_
