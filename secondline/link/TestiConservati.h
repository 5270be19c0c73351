#pragma once
// The message texts the second-line tool keeps from its dictionary for the whole run:
// the main window's caption pass (TestiFrmZU315) fills them at the window's load and
// at each change of language, and the windows and pages show them. Each has a
// built-in English text that stands in while the dictionary has not given one.

#include <array>
#include <cstddef>
#include <string>

enum class IdTesto : int {
  TitoloProgramma,
  TestoAbilitato,
  TestoDisabilitato,
  MsgFileFirmwareMancante,
  MsgFirmwareEcuPiuRecente,
  MsgFirmwareNotaFinale,
  MsgAggiornamentoEsc,
  TestoReleaseEcu,
  TestoReleaseFile,
  MsgAggiornamento1,
  MsgAggiornamento2,
  MsgAggiornamento3,
  MsgAggiornamento4,
  DomandaCmdReset,
  DomandaCmdResetLine,
  MsgFrmInjSet,
  DomandaCmbTpyInj,
  MsgTaraturaAttesa,
  // MsgTaratura01 .. MsgTaratura30 follow one another (see MsgTaratura).
  MsgTaratura01,
  MsgTaratura30 = MsgTaratura01 + 29,
  MsgAvvioVersione118,
  DomandaAvvioVersione121,
  DomandaResetParametri,
  TestoGasVuotoAttivo,
  TestoCmbSwtchDrect0,
  TestoCmbSwtchDrect1,
  MsgValoreNonValido,
  DomandaCmdPlay,
  Numero
};

inline constexpr size_t NUMERO_TESTI = static_cast<size_t>(IdTesto::Numero);

// MsgTaratura01 .. MsgTaratura30 by their number (1..30).
constexpr IdTesto MsgTaratura(int n) { return static_cast<IdTesto>(static_cast<int>(IdTesto::MsgTaratura01) + n - 1); }

struct TestiConservati {
  // Empty until the first caption pass.
  std::array<std::string, NUMERO_TESTI> Voci;

  const std::string& operator[](IdTesto id) const { return Voci[static_cast<size_t>(id)]; }
  std::string& operator[](IdTesto id) { return Voci[static_cast<size_t>(id)]; }

  // The text, or its built-in one while the dictionary has given none.
  std::string Testo(IdTesto id) const;
};

namespace TestiConservatiZU740 {
// The built-in English text of a kept text ("" for the calibration messages no
// dictionary position fills).
const char* TestoPredefinito(IdTesto id);
// The code's name of a kept text ("MsgTaratura17").
std::string Nome(IdTesto id);
}  // namespace TestiConservatiZU740
