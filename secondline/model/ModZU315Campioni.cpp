/*
 * Moves the sample tables between the ECU, the in-memory buffers and a grid of text cells.
 * LeggiCampioni only judges the replies: the hooks bound by CollegaGanciCampioni hand them to
 * DecodificaCampioni, which copies each half into CampioniEcu, so the hooks need binding first.
 * The clears work the same way, with a hook zeroing the buffer. ScriviCampioniCorretti turns the
 * whole grid into bytes before ScriviMeta sends the first half.
 */
#include "secondline/model/ModZU315Campioni.h"

#include <array>

#include "common/ComandoEcu.h"
#include "common/TramaEcu.h"
#include "secondline/link/ModComm.h"

namespace ModZU315 {
namespace {

constexpr size_t META = TabelleSecondaLinea::BYTE_CAMPIONI / 2;
constexpr size_t LUNGHEZZA_RISPOSTA = 127;
constexpr int RIGHE = 15;
constexpr int COLONNE = 16;
constexpr int32_t MINIMO_CELLA = -256;
constexpr int32_t MASSIMO_CELLA = 255;

// The read command of each kind.
constexpr std::array<uint8_t, 4> LETTURA = {CMD_READ_CAMP_BEN, CMD_READ_CAMP_GAS, CMD_READ_CAMP_IST,
                                            CMD_READ_CAMP_RIS};

// A thrown exception counts as an unanswered exchange, so callers here need only test the bool.
bool Scambia(ContestoSecondaLinea& c, uint8_t comando, std::string_view dati = {},
             ModComm::RispostaScambio* r = nullptr) {
  try {
    return ModComm::InviaEAttendiRisposta(
        c, ModBlck::CostruisciTramaEcu(TramaEcu::INIZIO_RICHIESTA, TramaEcu::INDIRIZZO_RICHIESTA, comando, dati), r);
  } catch (...) {
    return false;
  }
}

std::string Zeri() { return std::string(TabelleSecondaLinea::BYTE_CAMPIONI, '\0'); }

// A whole number of the cell: blanks around it, an optional sign, digits.
bool InteroCella(const std::string& testo, int32_t& n) {
  size_t a = 0, b = testo.size();
  while (a < b && testo[a] == ' ') ++a;
  while (b > a && testo[b - 1] == ' ') --b;
  bool negativo = false;
  if (a < b && (testo[a] == '-' || testo[a] == '+')) negativo = testo[a++] == '-';
  // After trimming and the sign, "-" or a cell of blanks leaves no digits and fails. At most six
  // digits are taken, so v stays at or below 999999 and cannot overflow.
  if (a == b || b - a > 6) return false;
  int32_t v = 0;
  for (size_t i = a; i < b; ++i) {
    if (testo[i] < '0' || testo[i] > '9') return false;
    v = v * 10 + (testo[i] - '0');
  }
  n = negativo ? -v : v;
  return true;
}

// Half 0 then half 1 of the 240 bytes.
bool ScriviMeta(ContestoSecondaLinea& c, const std::string& campioni) {
  for (uint8_t meta = 0; meta < 2; ++meta) {
    std::string dati(1, static_cast<char>(meta));
    dati += campioni.substr(meta * META, META);
    const bool risposto = Scambia(c, CMD_WRIT_CAMP_RIS, dati);
    if (meta == 1 || !risposto) return risposto;
  }
  return false;
}

}  // namespace

// Every half is asked for, also after one that failed; the read succeeded only when
// each half came whole in the reply to its own request (a reply naming the other half
// answers another request), so that a table read in part is read again rather than
// shown as read.
bool LeggiCampioni(ContestoSecondaLinea& c, int32_t tipo) {
  bool scelto = false;
  bool tutte = true;
  // k is at once the kind, the index into LETTURA and the index of the read counter, so all three
  // must keep one order. A kind such as 7 matches no k and leaves scelto false.
  for (int32_t k = 0; k < static_cast<int32_t>(LETTURA.size()); ++k) {
    if (tipo != k && tipo != CAMPIONI_TUTTI) continue;
    scelto = true;
    bool intera = true;
    for (char meta : {'\0', '\1'}) {
      // A fresh reply for each half keeps the data of the first from being taken for the second.
      ModComm::RispostaScambio r;
      const bool letta = Scambia(c, LETTURA[k], std::string_view(&meta, 1), &r) &&
                         r.Risposta.size() >= LUNGHEZZA_RISPOSTA && r.Dati.front() == meta;
      // letta is worked out in its own statement first; inside this && a failed half 0 would skip
      // the request for half 1.
      intera = intera && letta;
    }
    if (intera) ++c.TabelleEcu.LettureCampioni[static_cast<size_t>(k)];
    tutte = tutte && intera;
  }
  return scelto && tutte;
}

bool CancellaCampioniBenzina(ContestoSecondaLinea& c) {
  // False can also mean that the first clear was answered and only the history's was not; nothing
  // is undone then.
  return Scambia(c, CMD_CANC_SMPL_BNZ) && Scambia(c, CMD_CANC_ISTO);
}

bool CancellaCampioniGas(ContestoSecondaLinea& c) {
  return Scambia(c, CMD_CANC_SMPL_GAS) && Scambia(c, CMD_CANC_ISTO);
}

bool ScriviCampioniCorretti(ContestoSecondaLinea& c, GrigliaCampioni& griglia, std::string* rifiuto) {
  if (rifiuto) rifiuto->clear();
  std::string campioni;
  campioni.reserve(TabelleSecondaLinea::BYTE_CAMPIONI);
  try {
    for (int r = 1; r <= RIGHE; ++r) {
      for (int k = 1; k <= COLONNE; ++k) {
        std::string testo = griglia.Testo(r, k);
        // A cell of blanks is not empty: it goes on to InteroCella and is refused. A filled-in "0"
        // stays in the grid even if a later cell stops the write.
        if (testo.empty()) {
          testo = "0";
          griglia.ImpostaTesto(r, k, testo);
        }
        int32_t n = 0;
        if (!InteroCella(testo, n) || n < MINIMO_CELLA || n > MASSIMO_CELLA) {
          const std::string motivo = "ScriviCampioniCorretti: row " + std::to_string(r) + ", column " +
                                     std::to_string(k) + " holds \"" + testo +
                                     "\", not a whole number from -256 to 255";
          ModComm::ScriviLogRxTx(c, motivo, "");
          if (rifiuto) *rifiuto = motivo;
          return false;
        }
        // -1 becomes 255 and -256 becomes 0, while 0 to 255 go as they are.
        campioni += static_cast<char>(n < 0 ? n + 256 : n);
      }
    }
  } catch (...) {
    // Nothing has been sent yet, and rifiuto is still empty, which tells this failure from a
    // refused cell.
    return false;
  }
  return ScriviMeta(c, campioni);
}

bool AzzeraCampioniCorretti(ContestoSecondaLinea& c) { return ScriviMeta(c, Zeri()); }

void CollegaGanciCampioni(ContestoSecondaLinea& c) {
  GanciRisposta& g = c.Ganci;
  g.CancellatiCampioniBenzina = [](ContestoSecondaLinea& x, std::string_view) {
    x.TabelleEcu.CampioniEcu[CAMPIONI_BENZINA] = Zeri();
  };
  g.CancellatiCampioniGas = [](ContestoSecondaLinea& x, std::string_view) {
    x.TabelleEcu.CampioniEcu[CAMPIONI_GAS] = Zeri();
  };
  g.CancellatoStorico = [](ContestoSecondaLinea& x, std::string_view) {
    x.TabelleEcu.CampioniEcu[CAMPIONI_STORICO] = Zeri();
  };
  g.ScrittiCampioniCorretti = [](ContestoSecondaLinea& x, std::string_view) {
    if (!x.Richieste.RICH_SCRIVI_CAMPIONI_CORRETTI) x.TabelleEcu.CampioniEcu[CAMPIONI_CORRETTI] = Zeri();
  };
  g.DecodificaCampioni = [](ContestoSecondaLinea& x, std::string_view r) {
    ModComm::DecodificaCampioni(x, r, ModComm::LeggiComandoTrama(r));
  };
}

}  // namespace ModZU315

namespace ModComm {

void DecodificaCampioni(ContestoSecondaLinea& c, std::string_view trama, uint8_t) {
  using ModZU315::LUNGHEZZA_RISPOSTA;
  using ModZU315::META;
  if (trama.size() < LUNGHEZZA_RISPOSTA) return;
  int tipo = -1;
  switch (LeggiComandoTrama(trama)) {
    case CMD_READ_CAMP_GAS: tipo = CAMPIONI_GAS; break;
    case CMD_READ_CAMP_BEN: tipo = CAMPIONI_BENZINA; break;
    case CMD_READ_CAMP_IST: tipo = CAMPIONI_STORICO; break;
    case CMD_READ_CAMP_RIS: tipo = CAMPIONI_CORRETTI; break;
    default: return;
  }
  const uint8_t meta = TramaEcu::Byte(trama, 6);
  if (meta > 1) return;
  std::string& buffer = c.TabelleEcu.CampioniEcu[static_cast<size_t>(tipo)];
  // Sizing first lets half 1 arrive before half 0: replace at position 120 would throw on an empty
  // buffer.
  buffer.resize(TabelleSecondaLinea::BYTE_CAMPIONI, '\0');
  // Offset 6 counted from 0 is byte 7 of the frame, just after the half number. Half 1 fills
  // positions 120 to 239 and leaves half 0 alone.
  buffer.replace(meta * META, META, trama.substr(6, META));
}

}  // namespace ModComm
