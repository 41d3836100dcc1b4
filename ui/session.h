// The state that the menu loop and its operations share for the whole run:
// the console, the knowledge base, the menu key, the prompt results, the list
// pager's counter and the route tables. One plain struct, passed by reference.
#ifndef KOMPENDIUM_UI_SESSION_H_
#define KOMPENDIUM_UI_SESSION_H_

#include <array>
#include <cstdint>
#include <string>

#include "kb/knowledge_base.h"
#include "platform/console.h"

namespace kompendium {

// The window of the list chooser as the prompts hand it over.
struct ChooserLayoutValues {
  int16_t rows = 21;
  int16_t width = 35;
  int16_t left = 1;
  int16_t top = 2;
  int16_t count = 0;
};

// The graphics output the terminal was found (or told) to have.
enum class PixelProtocol { kNone, kSixel, kKitty, kIterm2 };

struct Session {
  explicit Session(Console& console) : io(console) {}
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Console& io;
  KnowledgeBase kb;

  // The key shared by the menu loop and the operations.
  std::string MenuKey;
  // One screen line shown at the top of the start screen and above the menu.
  std::string NoticeLine;
  // 1 when the 640x480 mode can be shown, 0 for the 640x350 fallback.
  int16_t VgaPresent = 0;
  int16_t PictureX = 0;
  int16_t PictureY = 0;

  // Prompt layout and results.
  ChooserLayoutValues ChooserLayout;
  SubstanceCode ProductCode = 0;
  std::string ProductName;
  SubstanceCode Substrate1Code = 0;
  std::string Substrate1Name;
  SubstanceCode Substrate2Code = 0;
  std::string Substrate2Name;
  int16_t Substrate2IsAux = 0;

  // The row of the next line of a paged listing.
  int16_t ListLineCounter = 0;

  // The route shown last: row k (1..10) holds the first substrate, the
  // product and the odd slot of step k in columns 1 to 3.
  std::array<std::array<int16_t, 4>, 11> RouteSteps{};
  int16_t RouteFound = 0;
  int16_t LevelLimit = 0;

  // The phrase of the last phrase search.
  std::string Phrase;
};

}  // namespace kompendium

#endif  // KOMPENDIUM_UI_SESSION_H_
