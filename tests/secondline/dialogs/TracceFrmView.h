#pragma once
// The viewer's test files, written as the tool writes them: traces through the link's
// own trace writer (TracciaRxTxSecondaLinea::Righe) with a recording's opening lines,
// live-data replies built by the shared frame builder, and a root folder with the
// context the viewer works in.

#include <cstdint>
#include <string>
#include <string_view>

#include "secondline/dialogs/LogicaFrmView.h"
#include "tests/secondline/support/PortaFinta.h"
#include "tests/secondline/support/TimerCollegamento.h"
#include "tests/support/CartellaTemporanea.h"
#include "tests/support/MessaggiFinti.h"

namespace TracceFrmView {

// 91 bytes of live data that tell sample k apart: petrol word 1000 + k (cylinder 1),
// gas word 2000 + k, period 1000 + k, pressure 1100 + k, absolute pressure 400 + k,
// lambda 512, temperatures 80 and 30, supply 421, level 150.
std::string DatiTempoReale(int k);
// The ECU's reply to CMD_READ_MEM1 with those data (or the given ones).
std::string RispostaMem1(std::string_view dati, uint8_t esito = 0);
std::string Hex(std::string_view byte);

// A recording's opening lines at `us`: the header, "[K_gm]" and the rpm constant.
std::string Inizio(double us, double costanteGiri = 15'000'000);
// One live-data exchange as the link traces it at `us`: the name line and the request,
// then the reply `risposta` (bytes) 2 ms later; and a reply line alone.
std::string Scambio(double us, std::string_view risposta);
std::string RigaR(double us, std::string_view esadecimale);

// A trace with n exchanges, 10 ms apart from t0 (ms), sample k from DatiTempoReale(k).
std::string Traccia(int n, double t0 = 500'000, double costanteGiri = 15'000'000);
// A trace of exactly `caratteri` characters (its last line cut), exchanges from t0 (ms).
std::string TracciaDiLunghezza(size_t caratteri, double t0 = 500'000);

// The fields in which two live records differ, named; "" when none.
std::string Differenze(const RecTempoReale& a, const RecTempoReale& b);

}  // namespace TracceFrmView

// A root folder with LNG, BIN and SAMPLES, the context on a virtual clock, the viewer.
struct BancoFrmView {
  CartellaTemporanea cartella;
  MessaggiFinti messaggi;
  OrologioVirtuale orologio;
  PortaFinta porta{orologio};
  ContestoSecondaLinea c{cartella.Percorso(), orologio, porta};
  LogicaFrmView v{c};

  BancoFrmView();
  // A file under the root; its path.
  std::string Scrivi(std::string_view nome, std::string_view testo) const { return cartella.Scrivi(nome, testo); }
  // The texts of the boxes shown so far, then forgotten.
  std::vector<std::string> Messaggi();
};
