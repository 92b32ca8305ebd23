#pragma once

// The list and voucher print components in the language exchange of their forms: the
// exchanger (common/controls/lggexchanger.h) sets their report title and the captions of their
// items, and the template writer (common/controls/alang.h) writes the same texts.
//
// Keys, after the component's name and "_": "R…" the report title; a number n (from 1) the
// caption (kind 4) and font of other item n; for the voucher print also "C" and n, the caption
// of column item n (its columns have no font of their own). A number outside the items sets
// nothing.

namespace common {

// Registers both components with the exchange and the writer; called by their constructors,
// so that every form holding one takes part. Idempotent.
void JoinPrintLanguageExchange();

}  // namespace common
