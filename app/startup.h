// Start-up: the video mode, the configuration, the start screen with the
// parameter report and the picture, the key wait, the tables, the loading of
// the substance lists and the reaction base, the reverse augmentation and the
// summary. The main menu loop takes over afterwards.
#ifndef KOMPENDIUM_APP_STARTUP_H_
#define KOMPENDIUM_APP_STARTUP_H_

#include <array>
#include <string_view>

#include "kb/table_memory.h"
#include "platform/memory_info.h"
#include "ui/session.h"

namespace kompendium {

inline constexpr std::string_view kNoticeLine =
    "KOMPENDIUM v1.4 - planowanie syntez organicznych z bazy metod reakcji";

// The dedication of the start screen, rows 3 to 9.
extern const std::array<std::string_view, 7> kDedicationLines;

// Free memory for the six "Array Space" lines; tests pass fixed figures.
using MemoryMeasure = MemoryFigures (*)();

// The free memory as it stands.
MemoryFigures FreeMemoryNow();

// Runs every step of start-up up to the two empty lines after the summary.
// The 640x480 mode is used when the console shows pixels (VgaPresent 1),
// otherwise the 640x350 mode, whose text the console shows as text, with the
// five lines that replace the picture. ESC at the start screen's key wait,
// and the fatal messages of loading, end the program (ProgramEnd). Right
// after the configuration, a configuration whose tables need more than the
// free memory `room` gives (its tables figure) ends the program with the
// message of CheckTablesFit, before anything is shown or created.
void RunStartup(Session& s, MemoryMeasure measure = FreeMemoryNow,
                MemoryMeasure room = RoomForTables);

}  // namespace kompendium

#endif  // KOMPENDIUM_APP_STARTUP_H_
