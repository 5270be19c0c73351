#pragma once
// The nozzle table "\LNG\TabNoz.txt": the gas nozzle diameters to fit for an injector
// type, a cylinder count, an engine output and an injection kind. The nozzle window
// looks a row up in it.
//
// The file is text split at CR LF; its first line is a heading and is never read,
// empty lines are skipped, every other line is one row in fixed columns (from 1):
//   1-12 injector name, 13-15 cylinders, 16-21 lowest output kW, 22-27 highest
//   output kW, 28-33 injection kind ("HALF", "FULL", in any letter case; anything
//   else 0), 34-39 LPG nozzle and 40-45 CNG nozzle in hundredths of a millimetre.
// Each field is taken from its columns without the blanks around it; one that is not
// a number of its type stays 0 (the name stays as it stands).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "secondline/link/RecTabNoz.h"

namespace ModZU315 {

// The row the table holds when the file gives none: "- - -", 4 cylinders, 0 to 75 kW,
// kind 0, nozzles 175 and 175.
RecTabNoz RigaTabNozDefault();

// Rebuilds the table from the file: the default row alone when the file cannot be
// read or holds no row, else one row per data line in file order. Numbers may use "."
// or `separatore` as decimal point (a fraction rounds, halves to even).
void CaricaTabNoz(std::vector<RecTabNoz>& tabNoz, const std::string& percorso, std::string_view separatore);

}  // namespace ModZU315
