// Key T: chains from S1 to P listed one by one, all chains of one reaction,
// then of two, up to nine, at most 333 in one run, with blocking by N.
#ifndef KOMPENDIUM_ROUTE_ROUTE_ENUMERATION_H_
#define KOMPENDIUM_ROUTE_ROUTE_ENUMERATION_H_

#include "ui/session.h"

namespace kompendium {

inline constexpr int kEnumerationLevels = 9;
inline constexpr int kEnumerationChainLimit = 333;

// The operation. Each distinct chain is shown once per run, in search order
// within its level; after a block the level goes on with the chains not yet
// shown that the table still allows. ESC or Backspace at a chain's key wait
// ends it; the last key read stays in MenuKey.
void EnumerateRoutes(Session& s);

// The listing part of the operation, from the cursor, for Substrate1Code
// and ProductCode (the prompts done and the screen cleared).
void ListRoutes(Session& s);

}  // namespace kompendium

#endif  // KOMPENDIUM_ROUTE_ROUTE_ENUMERATION_H_
