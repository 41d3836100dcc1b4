// The synthesis listing and new-method entry (key S): the methods that make
// a chosen product P from a chosen first substrate S1, and the entry of a new
// method for that pair, stored at once and appended to the reaction base.
#ifndef KOMPENDIUM_OPS_SYNTHESIS_METHODS_H_
#define KOMPENDIUM_OPS_SYNTHESIS_METHODS_H_

#include "ui/session.h"

namespace kompendium {

// Lists the methods of (S1, P) until Enter is pressed at the end of a
// listing (any other key asks for a new pair), then asks for the second
// substrate and the comment, inserts the method (for a main S2 also in its
// exchanged form) and appends one record to the reaction base file exactly
// when the method was new. A double quote typed in the comment is kept as an
// apostrophe; a name that holds a double quote is refused before anything is
// inserted or written. A full cell ends the operation after the cell dump
// with nothing written. Leaves MenuKey empty; the prompts abandon the
// operation when nothing is chosen.
void SynthesisMethods(Session& s);

}  // namespace kompendium

#endif  // KOMPENDIUM_OPS_SYNTHESIS_METHODS_H_
