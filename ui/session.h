// The state that the menu loop and its operations share for the whole run:
// the console, the knowledge base, the menu key, the prompt results, the list
// pager's counter and the route shown last. One plain struct, passed by
// reference; each field says who writes it and who reads it.
#ifndef KOMPENDIUM_UI_SESSION_H_
#define KOMPENDIUM_UI_SESSION_H_

#include <string>

#include "kb/knowledge_base.h"
#include "platform/console.h"
#include "route/route_types.h"
#include "ui/insertion_report.h"

namespace kompendium {

// The window of the list chooser as the prompts hand it over.
struct ChooserLayoutValues {
  int rows = 21;
  int width = 35;
  int left = 1;
  int top = 2;
  int count = 0;
};

struct Session {
  explicit Session(Console& console) : io(console) {}
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Console& io;
  // Filled by start-up; read by every operation; changed after start-up only
  // by new-method entry (ops/synthesis_methods) and by blocking
  // (route/block_reaction).
  KnowledgeBase kb;
  // The look for ESC between insertions: used by start-up's loading and by
  // new-method entry, one for the run so that its interval holds across
  // both.
  EscPoll InsertionEscPoll;

  // The key shared by the menu loop and the operations: written by the key
  // waits of the menu (app/main_menu) and of the operations, read by the menu
  // loop's tests after each operation.
  std::string MenuKey;
  // One screen line shown at the top of the start screen and above the menu:
  // written by start-up, read by start-up and the menu bar.
  std::string NoticeLine;
  // True when the 640x480 mode can be shown, false for the 640x350
  // fallback: written and read by start-up.
  bool VgaPresent = false;
  // Where the start picture goes: written by start-up, read by the picture.
  int PictureX = 0;
  int PictureY = 0;

  // Prompt layout and results: the layout is written by every operation
  // before its prompts and read by the prompts (ui/prompts); the results are
  // written by the prompts and read by the operation that asked.
  ChooserLayoutValues ChooserLayout;
  SubstanceCode ProductCode = 0;
  std::string ProductName;
  SubstanceCode Substrate1Code = 0;
  std::string Substrate1Name;
  SubstanceCode Substrate2Code = 0;
  std::string Substrate2Name;
  bool Substrate2IsAux = false;

  // The row of the next line of a paged listing: written by the listings
  // before they start and by the pager (ops/list_pager), which reads it.
  int ListLineCounter = 0;

  // The route shown last, level 1 first; empty after a search that found
  // nothing. Written by the route searches (route/shortest_route,
  // route/route_enumeration), read by blocking (route/block_reaction).
  RouteChain ShownRoute;
  // Whether the last search pass found a route, and the level limit of that
  // pass: written by the route searches; RouteFound is read by the
  // enumeration (blocking is offered only after a route), LevelLimit by
  // nothing after the search (tests look at it).
  bool RouteFound = false;
  int LevelLimit = 0;

  // The phrase of the last phrase search: written and read by the phrase
  // search (ops/phrase_search).
  std::string Phrase;
};

}  // namespace kompendium

#endif  // KOMPENDIUM_UI_SESSION_H_
