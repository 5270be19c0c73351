#pragma once
// The rules of the nozzle size window (FrmNozzle), without widgets: the lists it
// offers from the nozzle table and the look-up of the LPG and CNG nozzle for an
// injector, a cylinder count, an injection kind and an engine output. It reads and
// writes no ECU data.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "secondline/model/ModZU315TabNoz.h"

namespace LogicaFrmNozzle {

// Lines after "[FrmNozzle]": 1 caption, 2 to 7 the labels (injector, output,
// cylinders, injection, LPG nozzle, CNG nozzle), 8 the button, 9 to 11 the injection
// kinds 0, 1, 2.
inline constexpr size_t TESTI = 11;
inline constexpr std::array<const char*, 5> CILINDRI = {"3", "4", "5", "6", "8"};
inline constexpr int CILINDRI_INIZIALE = 1;  // "4"
inline constexpr int SEQUENZA_INIZIALE = 2;
inline constexpr const char* POTENZA_INIZIALE = "90";
inline constexpr const char* NESSUNO = "- - -";

// The injector names: row 0's, then every other row's name not empty and not yet
// listed, in table order (compared exactly).
std::vector<std::string> NomiIniettori(const std::vector<RecTabNoz>& tabella);

// The output text made valid before a look-up: not a number -> "90", above 999 ->
// "999", below 1 -> "1"; otherwise as it stands.
std::string CorreggiPotenza(const std::string& testo, std::string_view separatore);

// The first row for the injector, cylinders, kind and an output inside its range
// (ends included); nullptr when none.
const RecTabNoz* Cerca(const std::vector<RecTabNoz>& tabella, const std::string& iniettore, int cilindri, int sequenza,
                       double potenza);

// A nozzle in hundredths of a millimetre in millimetres, shortest form (150 -> "1,5").
std::string TestoUgello(int32_t centesimi, std::string_view separatore);

struct Risultato {
  std::string Potenza;  // the output text after its correction
  std::string Gpl = NESSUNO;
  std::string Cng = NESSUNO;
};
// The look-up of the window's inputs: the cylinders as their list text.
Risultato CalcolaUgello(const std::vector<RecTabNoz>& tabella, const std::string& iniettore,
                        const std::string& cilindri, int sequenza, const std::string& potenza,
                        std::string_view separatore);

}  // namespace LogicaFrmNozzle
