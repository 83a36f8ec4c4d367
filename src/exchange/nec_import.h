// A Yagi from a NEC-2 input deck: straight GW wires (coordinates and radii in
// metres, scaled by any GS card), grouped into elements as wire_design.h
// describes, fed where the EX card's tag (and segment) puts the source.
//
// Cards are read as NEC-2 engines read them: a card with a comma, or whose
// fixed columns do not each hold one number, is read as free fields
// separated by commas or blanks; otherwise the fixed columns of the NEC-2
// card reader (geometry cards: integers in columns 3-5 and 6-10, reals in
// ten-column fields from column 11; program cards: integers in 3-5, 6-10,
// 11-15, 16-20, reals from column 21), where a blank field is 0.
//
// Taken: CM/CE (the first CM text is the label unless the caller gives
// one), GW, GS, GE, EX (one voltage source: types 0 and 5), FR (linear or
// multiplicative steps), SY (symbols), and cards that do not change the
// antenna (GN, GD, RP, NE, NH, XQ, PQ, PT, EK, KH, WG, NX, PL, EN, which
// ends the deck). Refused: loads and networks (LD, TL, NT), wires that are
// not straight lines of their own (GA, GH, GC, GF, SP, SM, SC), copies and
// moves (GM, GR, GX), and any other card.
//
// Symbols: from the first SY card on, a free field that is not a number is
// an expression of the symbols defined so far (nec_symbols.h: the grammar,
// the functions, trigonometry in degrees, the limits), one field each, so
// written without blanks ("-L/2", not "- L / 2"). An integer field's
// expression must give a whole number. A field in the fixed columns is a
// number, as before. An unknown symbol, a division by zero or bad syntax
// refuses the deck at its line, naming the field and what is wrong.
//
// The EX card's tag and segment are looked up whole (never cut to an int)
// among the wires; a tag given to two wires and fed is refused as an
// ambiguous feed (NEC-2 would count its segments across both wires, which a
// deck hardly means), while tag 0, the structure's own numbering, is not.
// Integers in free fields may have up to 15 digits, which a double holds
// exactly.
//
// The band: the lowest and the highest frequency of all FR cards; a deck of
// one frequency gives that frequency +-0.5 percent (kSingleFrequencyHalfBand),
// about the width a Yagi is usually quoted over at VHF and the part of an HF
// band a monoband beam is tuned for. The caller's band replaces either.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <string_view>

#include "exchange/import_error.h"

namespace yagi {

inline constexpr double kSingleFrequencyHalfBand = 0.005;

struct NecImportOptions {
  std::optional<std::string> Label;    // instead of the first CM text
  std::optional<BandMhz> Band;         // instead of the FR cards
  std::optional<BandMhz> DefaultBand;  // where the deck has no FR card
  ImportPrecision Precision = ImportPrecision::DataFile;
};

ImportOutcome ImportNecDeck(std::string_view text, const NecImportOptions& options = {});
ImportOutcome ImportNecDeck(std::istream& in, const NecImportOptions& options = {});

}  // namespace yagi
