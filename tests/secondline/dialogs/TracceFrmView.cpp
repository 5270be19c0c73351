/*
 * Builds trace text and live-data frames for tests, and compares decoded records. Data flow from
 * the numbered sample bytes through the reply frame and its hex text to trace lines, which follow
 * an opening header. Times given as `us` are microseconds, while `t0` is in milliseconds and is
 * multiplied by 1000 on the way. The bench at the end supplies the folders and collects the
 * message boxes shown.
 */
#include "tests/secondline/dialogs/TracceFrmView.h"

#include "common/CampiSecondaLinea.h"
#include "common/ComandoEcu.h"
#include "common/ModGlobFunct.h"
#include "common/TramaEcu.h"
#include "secondline/link/TracciaRxTxSecondaLinea.h"

namespace TracceFrmView {
namespace {

namespace TR = CampiSecondaLinea::TempoReale;

// Low byte first: 1000 (0x03E8) is stored as E8 03. Bits above the sixteenth are dropped, and `pos
// + 1` must lie inside `b`.
void Parola(std::string& b, size_t pos, int v) {
  b[pos] = static_cast<char>(v & 0xFF);
  b[pos + 1] = static_cast<char>((v >> 8) & 0xFF);
}

}  // namespace

std::string DatiTempoReale(int k) {
  // Everything not set below stays zero, including the times of the other cylinders.
  std::string b(TR::LUNGHEZZA, '\0');
  Parola(b, CampiSecondaLinea::Cilindro(TR::TEMPO_BENZINA, 0, 2), 1000 + k);
  Parola(b, CampiSecondaLinea::Cilindro(TR::TEMPO_GAS, 0, 2), 2000 + k);
  Parola(b, TR::RPM, 1000 + k);
  Parola(b, TR::PRESSIONE_GAS, 1100 + k);
  Parola(b, TR::PRESSIONE_MAPPA, 400 + k);
  Parola(b, TR::TENSIONE_SONDA, 512);
  Parola(b, TR::TEMP_RIDUTTORE, 80);
  Parola(b, TR::TEMP_GAS, 30);
  Parola(b, TR::TENSIONE_ALIMENTAZIONE, 421);
  // 150 does not fit a signed char, so a reader must take this byte as unsigned.
  b[TR::LETTURA_LIVELLO1] = static_cast<char>(150);
  b[TR::CHIAVE] = 1;
  return b;
}

std::string RispostaMem1(std::string_view dati, uint8_t esito) {
  return TramaEcu::CostruisciRisposta(CMD_READ_MEM1, esito, dati);
}

std::string Hex(std::string_view byte) { return ModGlobFunct::ConvertiTestoInEsadecimale(byte); }

std::string Inizio(double us, double costanteGiri) {
  const std::string testa = std::string("O ") + TracciaRxTxSecondaLinea::RILASCIO + " ZU740 01/03/2024 10:00:00";
  // The cast makes the constant print as 15000000, without the decimals to_string gives a double.
  return TracciaRxTxSecondaLinea::Righe(us, "", testa) + "\"[K_gm]\"\r\n " +
         std::to_string(static_cast<int64_t>(costanteGiri)) + " \r\n";
}

std::string Scambio(double us, std::string_view risposta) {
  const std::string richiesta = Hex(ModBlck::CostruisciTramaEcu(0x41, 0x02, CMD_READ_MEM1, ""));
  return TracciaRxTxSecondaLinea::Righe(us, "T ", richiesta) + RigaR(us + 2000, Hex(risposta));
}

std::string RigaR(double us, std::string_view esadecimale) {
  return TracciaRxTxSecondaLinea::Righe(us, "R ", esadecimale);
}

std::string Traccia(int n, double t0, double costanteGiri) {
  std::string t = Inizio(t0 * 1000 - 5000, costanteGiri);
  // With the default t0, sample 3 is asked for at 500,030,000 us and answered at 500,032,000; the
  // header stands 5 ms before sample 0.
  for (int k = 0; k < n; ++k) t += Scambio((t0 + 10.0 * k) * 1000, RispostaMem1(DatiTempoReale(k)));
  return t;
}

// The modulo keeps the largest word at 21999, well within 16 bits, while the times keep rising. A
// length shorter than the header cuts the header itself.
std::string TracciaDiLunghezza(size_t caratteri, double t0) {
  std::string t = Inizio(t0 * 1000 - 5000);
  for (int k = 0; t.size() < caratteri; ++k)
    t += Scambio((t0 + 10.0 * k) * 1000, RispostaMem1(DatiTempoReale(k % 20000)));
  t.resize(caratteri);
  return t;
}

// Comparison is exact and includes TempoCampione, so equal data sampled at different times still
// differ. Array entries are named without their index.
std::string Differenze(const RecTempoReale& a, const RecTempoReale& b) {
  std::string d;
  auto campo = [&](const char* nome, double x, double y) {
    if (x != y) d += std::string(nome) + " " + std::to_string(x) + " != " + std::to_string(y) + "; ";
  };
  for (size_t i = 0; i < 8; ++i) {
    campo("TempoBenzina", a.TempoBenzina[i], b.TempoBenzina[i]);
    campo("TempoGas", a.TempoGas[i], b.TempoGas[i]);
    campo("TempoIniezione3", a.TempoIniezione3[i], b.TempoIniezione3[i]);
    campo("TempoIniezione4", a.TempoIniezione4[i], b.TempoIniezione4[i]);
  }
  campo("Rpm", a.Rpm, b.Rpm);
  campo("PressioneGas", a.PressioneGas, b.PressioneGas);
  campo("Pressione2", a.Pressione2, b.Pressione2);
  campo("TensioneSonda", a.TensioneSonda, b.TensioneSonda);
  campo("Chiave", a.Chiave, b.Chiave);
  campo("Elettrovalvola", a.Elettrovalvola, b.Elettrovalvola);
  campo("Byte74", a.Byte74, b.Byte74);
  campo("LetturaLivello1", a.LetturaLivello1, b.LetturaLivello1);
  campo("LetturaLivello2", a.LetturaLivello2, b.LetturaLivello2);
  campo("TempRiduttore", a.TempRiduttore, b.TempRiduttore);
  campo("TempGas", a.TempGas, b.TempGas);
  campo("TensioneAlimentazione", a.TensioneAlimentazione, b.TensioneAlimentazione);
  campo("ParolaStato", a.ParolaStato, b.ParolaStato);
  campo("PressioneMappa", a.PressioneMappa, b.PressioneMappa);
  campo("Riservato87", a.Riservato87, b.Riservato87);
  campo("ErroriPresenti", a.ErroriPresenti, b.ErroriPresenti);
  campo("Byte90", a.Byte90, b.Byte90);
  campo("TempoCampione", a.TempoCampione, b.TempoCampione);
  return d;
}

}  // namespace TracceFrmView

// Runs after the members are built, so the context and viewer are constructed before these folders
// are requested.
BancoFrmView::BancoFrmView() {
  cartella.Cartella("LNG");
  cartella.Cartella("BIN");
  cartella.Cartella("SAMPLES");
}

// Emptying the list means a second call returns only boxes shown since the first.
std::vector<std::string> BancoFrmView::Messaggi() {
  std::vector<std::string> testi;
  for (const auto& m : messaggi.Mostrati()) testi.push_back(m.Testo);
  messaggi.Svuota();
  return testi;
}
