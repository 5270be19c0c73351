/*
 * Supplies the English wording that stands in for an empty dictionary entry, and the code name of
 * a text id. Testo looks at the kept entry first and turns to TestoPredefinito when it is empty.
 * TestoPredefinito and Nome take the same path: Taratura picks out the thirty calibration ids,
 * which are handled by number, and the remaining ids are looked up in one constant table. None of
 * these functions changes any state, so they need no order of calls.
 */
#include "secondline/link/TestiConservati.h"

#include <cstdio>

namespace {

// One row holds both the code name and the wording of an id. Rows are found by Id and not by
// position, so their order need not follow the enumeration; an id left out of the table gets the
// fallback values of TestoPredefinito and Nome.
struct Predefinito {
  IdTesto Id;
  const char* Nome;
  const char* Testo;
};

// The English wording of the shipped dictionary: a kept text falls back on it when a
// dictionary ends before its position.
const Predefinito PREDEFINITI[] = {
    {IdTesto::TitoloProgramma, "TitoloProgramma", "ZU740"},
    {IdTesto::TestoAbilitato, "TestoAbilitato", "Enabled"},
    {IdTesto::TestoDisabilitato, "TestoDisabilitato", "Disabled"},
    {IdTesto::MsgFileFirmwareMancante, "MsgFileFirmwareMancante",
     "The firmware file of this release is missing: the ECU's firmware cannot be checked against it."},
    {IdTesto::MsgFirmwareEcuPiuRecente, "MsgFirmwareEcuPiuRecente", "The ECU's firmware does not fit this release of the program, which cannot update it: please use the release made for it."},
    {IdTesto::MsgFirmwareNotaFinale, "MsgFirmwareNotaFinale",
     "The connected ECU's firmware does not belong to this program."},
    {IdTesto::MsgAggiornamentoEsc, "MsgAggiornamentoEsc", "Press Esc again to close the program; the ECU stays as it is."},
    {IdTesto::TestoReleaseEcu, "TestoReleaseEcu", "ECU firmware:"},
    {IdTesto::TestoReleaseFile, "TestoReleaseFile", "File firmware:"},
    {IdTesto::MsgAggiornamento1, "MsgAggiornamento1", "A new firmware for the ECU is ready to be written.\r\nStop the engine and turn the key off, then press Next.\r\n\r\nDo not disconnect the ECU while the update runs."},
    {IdTesto::MsgAggiornamento2, "MsgAggiornamento2", "Engine stopped and key off: the ECU can be updated.\r\nPress Next to write the new firmware; it takes a few minutes.\r\n\r\nKeep the key off and the cable connected until the end."},
    {IdTesto::MsgAggiornamento3, "MsgAggiornamento3", "The firmware update has ended.\r\n\r\nPress Esc: the tool reads the ECU again."},
    {IdTesto::MsgAggiornamento4, "MsgAggiornamento4", "Communication error with the ECU."},
    {IdTesto::DomandaCmdReset, "DomandaCmdReset", "Reset the model to its default points?"},
    {IdTesto::DomandaCmdResetLine, "DomandaCmdResetLine", "Reset the modeling line to its default?"},
    {IdTesto::MsgFrmInjSet, "MsgFrmInjSet", "This mode needs the engine running on gas: switch to gas first."},
    {IdTesto::DomandaCmbTpyInj, "DomandaCmbTpyInj", "The engine is running or the key is on: stop the engine, turn the key off and press Next again."},
    {IdTesto::MsgTaraturaAttesa, "MsgTaraturaAttesa", "Press Start to begin the automatic calibration."},
    {IdTesto::MsgAvvioVersione118, "MsgAvvioVersione118",
     "This ECU's firmware is served by an older release of the program, which starts now."},
    {IdTesto::DomandaAvvioVersione121, "DomandaAvvioVersione121",
     "This ECU's firmware is older than the firmware of this release.\r\n\r\nYes: update the ECU's firmware "
     "now.\r\nNo: start the older release of the program that serves this firmware.\r\nUpdate the firmware?"},
    {IdTesto::DomandaResetParametri, "DomandaResetParametri", "Reset every parameter to its default value?"},
    {IdTesto::TestoGasVuotoAttivo, "TestoGasVuotoAttivo", "Active"},
    {IdTesto::TestoCmbSwtchDrect0, "TestoCmbSwtchDrect0", "Accelerating"},
    {IdTesto::TestoCmbSwtchDrect1, "TestoCmbSwtchDrect1", "Decelerating"},
    {IdTesto::MsgValoreNonValido, "MsgValoreNonValido", "The value is not valid."},
    {IdTesto::DomandaCmdPlay, "DomandaCmdPlay", "The file exists already: overwrite it?"},
};

// The calibration messages the dictionary fills (by their numbers).
const char* TestoTaratura(int n) {
  // The case numbers are the ones in the id names, 1 for MsgTaratura01 up to 30 for MsgTaratura30,
  // so moving a text to another number shows it for another message.
  switch (n) {
    case 1: return "Calibration: reading the ECU's settings...";
    case 2: return "Calibration: the engine runs on petrol, keep it idling.";
    case 3: return "Calibration: measuring the petrol injection times at idle...";
    case 4: return "Calibration: switching to gas...";
    case 5: return "Calibration: measuring the gas injection times at idle...";
    case 6: return "Calibration: bring the engine to the rpm shown, then hold it.";
    case 7: return "Calibration: measuring at the higher rpm...";
    case 8: return "Calibration: let the engine back to idle.";
    case 9: return "Calibration: computing the model...";
    case 10: return "Calibration: writing the model to the ECU...";
    case 11: return "Calibration complete: press Yes to apply it.";
    case 12: return "Calibration cancelled.";
    case 13: return "Calibration stopped: the engine speed is not steady.";
    case 14: return "Calibration stopped: the engine switched back to petrol.";
    case 15: return "Calibration stopped: the ECU does not answer.";
    case 16: return "Calibration stopped: the reducer is not warm yet.";
    case 17: return "Turn the ignition key on to start the calibration.";
    case 18: return "The ECU is in emergency mode: the calibration cannot start.";
    case 19: return "Start the engine and let it idle.";
    case 21: return "Calibration: wait for the engine to settle...";
    case 24: return "Calibration stopped: the gas pressure is too low.";
    case 25: return "Calibration stopped: the injection times are out of range.";
    case 26: return "Calibration: checking the gas pressure...";
    case 27: return "Calibration: checking the lambda probe...";
    case 28: return "Calibration: checking the temperatures...";
    case 29: return "Calibration: saving the result...";
    case 30: return "Press Start to begin, the engine idling on petrol.";
    // Numbers 20, 22 and 23 end here: they are valid calibration ids without a wording, so they
    // give an empty text although Nome still names them.
    default: return "";
  }
}

// Relies on the thirty calibration ids being consecutive in the enumeration. MsgTaratura01 gives
// 1; its neighbour MsgTaraturaAttesa gives 0 and MsgAvvioVersione118 gives 31, and both are
// refused. n is overwritten in either case, so it has a meaning for the caller only when the
// result is true.
bool Taratura(IdTesto id, int& n) {
  n = static_cast<int>(id) - static_cast<int>(IdTesto::MsgTaratura01) + 1;
  return n >= 1 && n <= 30;
}

}  // namespace

// The index is not checked, so id must be a real text and not the closing Numero. The result is a
// string of its own, which stays as it is when a later caption pass changes the entry.
std::string TestiConservati::Testo(IdTesto id) const {
  const std::string& t = (*this)[id];
  // Emptiness is the only sign of a missing translation: an entry the dictionary leaves blank on
  // purpose also shows the English text.
  return t.empty() ? TestiConservatiZU740::TestoPredefinito(id) : t;
}

namespace TestiConservatiZU740 {

// Returns string literals, so the pointer stays valid for the whole run and is not null; Testo
// depends on that when it builds a string from it.
const char* TestoPredefinito(IdTesto id) {
  int n = 0;
  // The calibration ids have no rows in the table, so they must be taken out before the search.
  if (Taratura(id, n)) return TestoTaratura(n);
  for (const Predefinito& p : PREDEFINITI)
    if (p.Id == id) return p.Testo;
  return "";
}

std::string Nome(IdTesto id) {
  int n = 0;
  if (Taratura(id, n)) {
    char nome[16];
    // n is 1 to 30 here, so the name has 11 letters, two digits and the closing zero: 14 of the 16
    // bytes. Number 7 becomes "MsgTaratura07", as in the enumeration's way of writing.
    std::snprintf(nome, sizeof nome, "MsgTaratura%02d", n);
    return nome;
  }
  for (const Predefinito& p : PREDEFINITI)
    if (p.Id == id) return p.Nome;
  // Reached by an id that is neither a calibration message nor in the table, such as Numero.
  return "?";
}

}  // namespace TestiConservatiZU740
