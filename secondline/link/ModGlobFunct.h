#pragma once
// The second-line tool's own helpers of its ModGlobFunct module, beside the shared
// ones (common/ModGlobFunct.h, included here: the clock and the waits, the file and
// folder tests, the byte/hex converters, LeggiVersioneWindows): the hexadecimal texts
// ECU data frames are assembled from, the byte order of such texts, the decimal texts
// of the table file and combo lists, the trim and the hexadecimal check of the lines
// its files hold, the centring of a window and the samples folder.

#include <string>
#include <string_view>

#include "common/ModGlobFunct.h"

namespace ModGlobFunct {

// Upper-case hexadecimal digits, an even number of them: 0 -> "00", 10 -> "0A",
// 256 -> "0100". A fraction only rounds the lowest digit (halves to even) and never
// carries: 15.5 -> "0F", 14.6 -> "0F". A negative value gives its remainder modulo
// 16 ("0F" for -1). "" when the value is not a finite number.
std::string ConvertiNumeroInEsadecimale(double valore);

// A signed 16-bit value in hexadecimal: 32767 and up "7FFF"; -32767 and below "FFFF";
// 0 "0000"; a positive value without padding (5 -> "5", 300 -> "12C"); a negative one
// in two's complement on four digits (-1 -> "FFFF", -32766 -> "8002"). "" when the
// value is not a finite number.
std::string ConvertiInteroInEsadecimale(double valore);

// The pairs of digits in reverse order ("12AB34" -> "34AB12"); an odd text gets a "0"
// in front first ("A" -> "0A"); "" stays "".
std::string InvertiByteEsadecimali(std::string_view esadecimale);

// A decimal text with "," as separator whatever the locale: blanks around it
// ignored, a "-" anywhere makes it negative, the leftmost "," sets the decimals to the
// number of characters after it ("1,2,3" -> 0.123, "1,5-" -> -0.15). 0 for any other
// character (".", a letter, a blank inside) and for no digits.
double ConvertiTestoInNumero(std::string_view testo);

// The text without the blanks at either end: the characters of `spazi` (a space
// unless told) count as blanks.
std::string_view Rifila(std::string_view testo, std::string_view spazi = " ");
// The same at its end only.
std::string_view RifilaCoda(std::string_view testo, std::string_view spazi = " ");

// True when every character is a hexadecimal digit, in either case ("" too).
bool SoloEsadecimale(std::string_view testo);

// A window's place and size in twips.
struct GeometriaForm {
  double Left = 0;
  double Top = 0;
  double Width = 0;
  double Height = 0;
};

// Centres the window horizontally on a screen of that size (twips) and puts it 450
// twips above the vertical centre, with no clamp at the edges.
void CentraFormSchermo(GeometriaForm& form, double larghezzaSchermo, double altezzaSchermo);

// The local date and time as the tool writes them into its files: "dd/mm/yyyy hh:mm:ss".
std::string DataOraCorrente();

// Creates cartellaRadice + "\SAMPLES" when it is not a folder yet; false when it
// could not be created.
bool CreaCartellaSamples(const std::string& cartellaRadice);

}  // namespace ModGlobFunct
