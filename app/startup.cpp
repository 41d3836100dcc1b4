#include "app/startup.h"

#include <algorithm>
#include <new>
#include <optional>
#include <stdexcept>

#include "kb/array_blocks.h"
#include "kb/parallel_parts.h"
#include "kb/table_memory.h"
#include "platform/program_end.h"
#include "ui/console_loading.h"
#include "ui/key_waits.h"
#include "ui/picture.h"

namespace kompendium {

const std::array<std::string_view, 7> kDedicationLines = {
    "Program powstal dla chemikow, ktorzy planuja syntezy organiczne oraz "
    "szukaja",
    "drogi od prostych surowcow do produktu. Baza wiedzy programu zbiera "
    "metody:",
    "pierwszy substrat, drugi substrat lub reagent, produkt i opis "
    "postepowania.",
    "Kazda metode widac od strony obu substratow, a procedura THINK sklada z "
    "nich",
    "cale ciagi reakcji. Nowe metody, wpisane z klawiatury, od razu ida do "
    "bazy !",
    "Program dedykujemy wszystkim, ktorzy uczyli nas chemii organicznej, i "
    "ktorzy",
    "dodawali wiary, ze kazda synteza zaczyna sie od jednego pomyslu !",
};

namespace {

void SelectVideoMode(Session& s) {
  // The 640x480 mode counts as present when the console can show its pixels.
  if (s.io.ShowsPixels()) {
    s.VgaPresent = true;
    s.io.display().SetMode(VideoMode::kVga640x480);
  } else {
    s.VgaPresent = false;
    s.io.display().SetMode(VideoMode::kEga640x350);
  }
}

void PrintStartScreen(Session& s) {
  TextScreen& screen = s.io.screen();
  screen.SetColor(15);
  screen.Locate(1, 1);
  screen.PrintLine(s.NoticeLine);
  screen.PrintLine();
  for (std::string_view line : kDedicationLines) screen.PrintLine(line);
  screen.PrintLine(
      "   Nowa wersja programu v1.4 KOMPENDIUM zna ponad 1000 reakcji "
      "organicznych,");
  screen.PrintLine(
      " nawet takich, ktore z pozoru nie zachodza, jak reakcje Friedela - "
      "Craftsa z");
  screen.PrintLine(
      " dienami, karbonylowanie lub aminowanie alkenow czy rozne przemiany "
      "alkanow.");
  screen.PrintLine(
      " W polaczeniu z procedura THINK daje mozliwosci wygenerowania wielu "
      "niezwy-");
  screen.PrintLine(
      " klych sciezek reakcji i moze byc narzedziem w szukaniu nieodkrytych "
      "drog.");
  screen.PrintLine();
  screen.PrintLine();
  PrintParameterReport(s.kb, screen);
  screen.PrintLine("                      Wcisnij dowolny klawisz.");
}

void ShowPictureOrItsReplacement(Session& s) {
  if (s.VgaPresent) {
    s.PictureX = 470;
    s.PictureY = 250;
    ShowPicture(s);
    return;
  }
  TextScreen& screen = s.io.screen();
  static constexpr std::array<std::string_view, 5> kReplacement = {
      "Wyswietlenie", "fotografii", "niemozliwe.", "bo to nie ", "VGA !"};
  int row = 17;
  for (std::string_view line : kReplacement) {
    screen.Locate(row++, 60);
    screen.PrintLine(line);
  }
}

void PrintMemory(TextScreen& screen, std::string_view tables_label,
                 std::string_view strings_label, const MemoryFigures& free) {
  screen.Print(tables_label);
  // (A figure not known is shown as 0.)
  screen.PrintNumber(
      static_cast<long>(std::max<int64_t>(0, free.tables_bytes)));
  screen.NewLine();
  screen.Print(strings_label);
  screen.PrintNumber(static_cast<long>(free.strings_bytes));
  screen.NewLine();
}

void PrintCountLine(TextScreen& screen, std::string_view before, long count,
                    std::string_view after) {
  screen.Print(before);
  screen.SetColor(15);
  screen.PrintNumber(count);
  screen.SetColor(7);
  screen.PrintLine(after);
}

// A table too large for the memory ends the program with a message.
template <typename F>
void CreateOrEnd(TextScreen& screen, F&& create) {
  try {
    create();
  } catch (const std::bad_alloc&) {
    EndWithMessage(screen, {"Za malo pamieci na tablice bazy wiedzy."});
  } catch (const std::length_error&) {
    EndWithMessage(screen, {"Za malo pamieci na tablice bazy wiedzy."});
  }
}

}  // namespace

MemoryFigures FreeMemoryNow() { return MeasureFreeMemory(); }

void RunStartup(Session& s, MemoryMeasure measure, MemoryMeasure room) {
  KnowledgeBase& kb = s.kb;

  // Video mode and configuration.
  s.NoticeLine = std::string(kNoticeLine);
  SelectVideoMode(s);
  ReadConfiguration(kb, s.io);
  // A configuration whose tables cannot fit is refused before anything is
  // shown or created.
  EndOnKbError(s.io.screen(), [&] { CheckTablesFit(kb, room().tables_bytes); });
  // The loading's threads start now, while the start screen waits for its
  // key: starting a dozen takes a millisecond or more, during which their
  // stacks being mapped hold up every other thread's fresh pages, and the
  // loading after the key then finds them waiting. (They were counted in
  // the room above.)
  StartPartThreads();

  // Start screen.
  PrintStartScreen(s);
  ShowPictureOrItsReplacement(s);
  WaitKeyOrQuit(s.io, s.MenuKey);
  // Back to text: the screen is cleared, the palette and colours are the
  // defaults, and any image is gone.
  s.io.display().SetMode(VideoMode::kText);
  TextScreen& screen = s.io.screen();

  // Tables.
  CreateOrEnd(screen, [&] { kb.CreateStringTables(); });
  PrintMemory(screen, "Array Space przed deklaracja tablicy reakcji:",
              "Array Space dla strings (opisow, etc.)      :", measure());
  CreateOrEnd(screen, [&] { kb.CreateReactionTables(); });
  s.ShownRoute.clear();
  s.RouteFound = false;
  PrintMemory(screen, "Array Space po    deklaracji tablicy reakcji:",
              "Array Space dla strings (opisow, etc.)      :", measure());

  // Loading. The large arrays one stage drops are kept for the next.
  std::optional<KeptArrayBlocks> kept_blocks(std::in_place);
  LoadSubstanceLists(kb, s.io);
  screen.PrintLine("Trwa czytanie, ladowanie i kontrola bazy wiedzy...");
  kb.QuietDuplicates = false;
  kb.DescriptionToUse = -1;
  LoadReactionBase(kb, s.io, s.InsertionEscPoll);
  screen.PrintLine("Wprowadzanie danych zrodlowych zakonczone.");
  PrintCountLine(screen, "Wprowadzono ", kb.DescriptionCount,
                 " reakcji bazowych.");
  kb.BaseMethodCount = kb.DescriptionCount;
  screen.PrintLine("Przeszukiwanie w druga strone.");
  ReverseAugmentation(kb, s.io, s.InsertionEscPoll);
  kept_blocks.reset();

  // Summary.
  PrintCountLine(
      screen, "Sumaryczna ilosc metod w bazie: ", kb.TotalMethodCount,
      kb.TotalMethodCount > 999 ? "   WERSJA KOMPENDIUM 1.4. WITA !"
                                : "v.Kompendium 1.4. Baza mniejsza od 1000.");
  screen.PrintLine("Modernizacja danych zakonczona.");
  PrintMemory(screen, "Array Space po wczytaniu wszystkich danych  :",
              "Array Space dla danych typu strings         :", measure());
  screen.PrintLine();
  screen.PrintLine();
}

}  // namespace kompendium
