// Pieces of text shared by the method listings: the column mark before a
// description, substance names as the listings show them, and the
// description of a stored pair.
#ifndef KOMPENDIUM_OPS_METHOD_TEXT_H_
#define KOMPENDIUM_OPS_METHOD_TEXT_H_

#include <string>
#include <string_view>

#include "ui/session.h"

namespace kompendium {

// The light shade block (code page 437 code 177) printed right before a
// description in the one-line listings.
inline constexpr std::string_view kColumnMark = "\u2592";

// A substance name as the listings show it: main substances upper-cased
// (KnowledgeBase::UpperName), auxiliary substances as stored.
std::string ListedName(const KnowledgeBase& kb, int code);

// The description with number `number`. The numbers in the reaction table
// are valid by construction; one outside the table ends the program with a
// message naming it.
std::string_view MethodDescription(Session& s, int number);

// The column mark at the cursor, then as much of the description with
// number `number` as reaches column 78, and the line end.
void PrintMarkedDescription(Session& s, int number);

}  // namespace kompendium

#endif  // KOMPENDIUM_OPS_METHOD_TEXT_H_
