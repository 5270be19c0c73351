/*
 * Turns block 19 and the PID table into grid rows, and the installer's choice back into block 19,
 * a write list and a selection file. AggiornaPidSupportati sets the support, slot and monitor
 * marks that the row filters and switch pictures read, so it runs before a filling that is to show
 * the ECU's state. CostruisciListaPidMonitorati goes the other way, from marks to slots, and
 * corrects the marks it cannot honour. The public fillings differ only in the widths, filter and
 * flags they hand to Riempi. FormattaValorePid turns raw data bytes into a state text, a trouble
 * code or a scaled number.
 */
#include "main/session/GrigliaPid.h"

#include <array>
#include <cmath>

#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "common/platform/File.h"
#include "main/link/CodiciDtc.h"

namespace ModTester {
namespace {

// The fixed slots: slot k holds PID SLOT_FISSI[k]; slot 6 is never used.
constexpr std::array<int32_t, 8> SLOT_FISSI = {0x03, 0x06, 0x07, 0x08, 0x09, 0x04, -1, 0x01};

// The -1 of the unused slot can never match, because a byte widens to 0..255. PID 0x08 gives slot
// 3, PID 0x02 gives -1.
int32_t SlotFisso(uint8_t pid) {
  for (size_t k = 0; k < SLOT_FISSI.size(); ++k)
    if (SLOT_FISSI[k] == pid) return static_cast<int32_t>(k);
  return -1;
}

// Returns a reference, so a column outside the record's names needs a string that outlives the
// call: the static empty one.
const std::string& Nome(const RecPid& r, int32_t colonna) {
  static const std::string vuoto;
  return colonna >= 0 && static_cast<size_t>(colonna) < r.Nomi.size() ? r.Nomi[static_cast<size_t>(colonna)] : vuoto;
}

// The marks hold -1 for yes and 0 for no, so a comparison with 1 or true would fail.
bool Supportato(const RecPid& r) { return r.Supportato == -1; }
bool MonitoratoInSlot(const RecPid& r) { return r.Supportato == -1 && r.Monitorato == -1 && r.Slot >= 0; }

// A PID that is not fixed shows as on only when it also holds a slot.
ImmagineCella Interruttore(const RecPid& r) {
  if (VerificaPidFisso(r)) return r.Monitorato == -1 ? ImmagineCella::AccesoFisso : ImmagineCella::SpentoFisso;
  return r.Monitorato == -1 && r.Slot >= 0 ? ImmagineCella::Acceso : ImmagineCella::Spento;
}

// Adds one row for each record that passes the filter, so row numbers and table indexes drift
// apart; column 3, given width 0 by the callers, keeps the index as text. Widths are thousandths
// of the grid: 9000 twips at 750 give 6750.
void Riempi(GrigliaTester& g, const TabellaPid& tabella, int32_t colonna, const TitoliGriglia& titoli,
            const std::array<int32_t, 4>& millesimi, bool(filtro)(const RecPid&), bool alberi, bool interruttori) {
  // Read before the grid is emptied and refilled. The smaller end is the top row of the selection,
  // whichever way it was made.
  const int32_t ricordata = interruttori ? std::min(g.RigaCorrente(), g.RigaFineSelezione()) : 0;
  g.Svuota();
  g.Ridisegno(false);
  g.ImpostaColonne(4);
  for (int32_t c = 0; c < 4; ++c)
    g.LarghezzaColonna(
        c, Numeri::InteroPari32(static_cast<double>(g.Larghezza()) * millesimi[static_cast<size_t>(c)] / 1000.0));
  g.ImpostaRighe(1);
  g.Testo(0, 0, titoli.Pid, AllineamentoCella::Sinistra);
  g.Testo(0, 1, titoli.Descrizione, AllineamentoCella::Sinistra);
  g.Testo(0, 2, "", AllineamentoCella::Sinistra);
  if (!interruttori) g.Testo(0, 3, "", AllineamentoCella::Sinistra);
  int32_t r = 0;
  for (size_t i = 0; i < tabella.size(); ++i) {
    const RecPid& p = tabella[i];
    if (!filtro(p)) continue;
    ++r;
    g.ImpostaRighe(r + 1);
    // Leaves the current row on the last record added, which the closing selection falls back on.
    g.Seleziona(r, 0, r, 0);
    g.Testo(r, 0, std::to_string(p.Pid) + " ", AllineamentoCella::Destra);
    if (alberi && p.Doppione == 1) g.Immagine(r, 0, ImmagineCella::AlberoChiuso, AllineamentoCella::Sinistra);
    if (alberi && p.Doppione == 2) g.Immagine(r, 0, ImmagineCella::AlberoAperto, AllineamentoCella::Sinistra);
    g.Testo(r, 1, " " + Nome(p, colonna), AllineamentoCella::Sinistra);
    const bool nascosta = alberi && p.Doppione == 3;
    if (interruttori) {
      g.Testo(r, 2, "", AllineamentoCella::Centro);
      if (!nascosta) g.Immagine(r, 2, Interruttore(p), AllineamentoCella::Centro);
    } else {
      g.Testo(r, 2, "", AllineamentoCella::Sinistra);
    }
    g.Testo(r, 3, std::to_string(i), AllineamentoCella::Sinistra);
    if (nascosta) g.NascondiRiga(r);
  }
  g.Ridisegno(true);
  if (interruttori) {
    // The new list may be shorter than the old one, and row 0 is the header: with 5 rows in all, 1
    // to 4 are kept.
    const int32_t riga = ricordata >= 1 && ricordata < g.NumeroRighe() ? ricordata : g.RigaCorrente();
    g.Seleziona(riga, 0, riga, 2);
  } else {
    g.Seleziona(g.RigaCorrente(), 0, g.RigaCorrente(), 3);
  }
}

// A condition that cannot be read never holds.
bool CondizioneVera(std::string_view condizione, int64_t grezzo) {
  const std::optional<CondizioneStato> c = LeggiCondizione(condizione);
  if (!c) return false;
  // Only the low 16 bits of the masked value take part in the comparison.
  const int16_t m = static_cast<int16_t>(grezzo & c->Maschera);
  return c->Uguale ? c->Valore == m : c->Valore != m;
}

int HexCifra(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

void AggiornaPidSupportati(const RecBloccoEcu& blocco19, TabellaPid& tabella) {
  for (RecPid& r : tabella) {
    const int32_t n = r.Pid;
    r.Supportato = 0;
    if (n >= 1) {
      // PID 0x15 is 21, so k = 2 and bit = 0x80 >> 4 = 0x08 in element 22.
      const int32_t k = (n - 1) / 8;
      const int32_t bit = 0x80 >> ((n - 1) % 8);
      if ((blocco19.Valore(PRIMO_ELEMENTO_SUPPORTATI + k) & bit) != 0) r.Supportato = -1;
    }
    r.Slot = -1;
    r.Monitorato = 0;
    // An unsupported PID stays unmonitored even when its number still stands in a slot.
    if (r.Supportato != -1) continue;
    for (int32_t j = 0; j < SLOT_MONITORATI; ++j) {
      if (blocco19.Valore(j) == n) {
        r.Slot = j;
        r.Monitorato = -1;
        break;
      }
    }
  }
}

bool VerificaPidFisso(const RecPid& pid) {
  // Tested apart because SlotFisso goes by the number alone and would make every record of the
  // group fixed.
  if (pid.Pid == 0x01) return pid.Doppione == 1 || pid.Doppione == 2;
  return SlotFisso(pid.Pid) >= 0;
}

bool VerificaSlotDisponibile(const RecBloccoEcu& blocco19, const RecPid& pid) {
  if (VerificaPidFisso(pid)) return true;
  for (int32_t j = PRIMO_SLOT_INSTALLATORE; j < SLOT_MONITORATI; ++j) {
    const int32_t v = blocco19.Valore(j);
    if (v == pid.Pid || v == 0) return true;
  }
  return false;
}

void CostruisciListaPidMonitorati(RecBloccoEcu& blocco19, TabellaPid& tabella, ListaScrittura& lista) {
  // Clearing first means that the duplicate check below sees only what this pass has placed.
  for (int32_t j = 0; j < SLOT_MONITORATI; ++j) blocco19.ImpostaValore(j, 0);
  int32_t libero = PRIMO_SLOT_INSTALLATORE;
  bool posto = false;
  for (RecPid& r : tabella) {
    if (!(r.Monitorato == -1 && r.Supportato == -1)) {
      r.Monitorato = 0;
      r.Slot = -1;
      continue;
    }
    if (const int32_t fisso = SlotFisso(r.Pid); fisso >= 0) {
      blocco19.ImpostaValore(fisso, r.Pid);
      r.Slot = fisso;
      posto = true;
      continue;
    }
    // Records of one group share the PID number and so the slot: 0x0C, 0x0D, 0x0C in table order
    // get slots 8, 9 and 8.
    int32_t gia = -1;
    for (int32_t j = PRIMO_SLOT_INSTALLATORE; j < SLOT_MONITORATI && gia < 0; ++j)
      if (blocco19.Valore(j) == r.Pid) gia = j;
    if (gia >= 0) {
      r.Slot = gia;
    } else if (libero < SLOT_MONITORATI) {
      blocco19.ImpostaValore(libero, r.Pid);
      r.Monitorato = -1;
      r.Slot = libero++;
      posto = true;
    } else {
      r.Monitorato = 0;
      r.Slot = -1;
    }
  }
  lista.clear();
  // Free slots are listed too, with value 0, so that a PID taken off the list is overwritten as
  // well.
  for (int32_t j = 0; j < SLOT_MONITORATI; ++j) lista.push_back({blocco19.Valore(j), j, 0});
  if (!posto) lista[7] = {1, 7, 0};
}

// The number written is the record's table index, not its PID, so the file fits only a table in
// the same order.
bool ScriviSelezionePid(std::string_view percorso, const TabellaPid& tabella) {
  std::string testo;
  for (size_t i = 0; i < tabella.size(); ++i)
    if (tabella[i].Monitorato == -1 && tabella[i].Supportato == -1) testo += " " + std::to_string(i) + " \r\n";
  return Piattaforma::ScriviFileAtomico(percorso, testo);
}

void RiempiGrigliaSelezione(GrigliaTester& griglia, const TabellaPid& tabella, int32_t colonnaLingua,
                            const TitoliGriglia& titoli) {
  Riempi(griglia, tabella, colonnaLingua, titoli, {100, 750, 100, 0}, Supportato, true, true);
}

void RiempiGrigliaMonitorati(GrigliaTester& griglia, const TabellaPid& tabella, int32_t colonnaLingua,
                             const TitoliGriglia& titoli) {
  Riempi(griglia, tabella, colonnaLingua, titoli, {100, 600, 260, 0}, MonitoratoInSlot, true, false);
}

void RiempiGrigliaPid(GrigliaTester& griglia, const TabellaPid& tabella, int32_t colonnaLingua,
                      const TitoliGriglia& titoli) {
  Riempi(griglia, tabella, colonnaLingua, titoli, {100, 600, 300, 0}, Supportato, false, false);
}

std::string FormattaValorePid(std::string_view valore, int32_t indice, const TabellaPid& tabella,
                              int32_t colonnaLingua) {
  if (indice < 0 || static_cast<size_t>(indice) >= tabella.size()) return {};
  const RecPid& p = tabella[static_cast<size_t>(indice)];
  double fattore = 1;
  // The characters between the comma and the "_" give the decimals: in "0,00_V" they stand at 1
  // and 4, so the factor is 10 to the power 2.
  const size_t virgola = p.Unita.find(',');
  const size_t trattino = p.Unita.find('_');
  if (virgola != std::string::npos && trattino != std::string::npos && trattino > virgola)
    fattore = std::pow(10.0, static_cast<double>(trattino - virgola - 1));
  if (p.Rappresentazione == RAP_DTC) return DecodificaDtcValore(valore, 3);

  // Data byte i (A, B, C, D) stands at character 3, 4, 1, 2 of the text.
  constexpr std::array<size_t, 4> POSTO = {2, 3, 0, 1};
  int64_t grezzo = 0;
  for (size_t i = 0; i < valore.size() && i < POSTO.size(); ++i) {
    int m = 0;
    // The mask's first two characters are skipped, then two hex digits serve each data byte. A
    // missing or malformed pair counts as mask 0.
    if (p.Maschera.size() >= 2 * i + 4) {
      const int alto = HexCifra(p.Maschera[2 * i + 2]), basso = HexCifra(p.Maschera[2 * i + 3]);
      if (alto >= 0 && basso >= 0) m = alto * 16 + basso;
    }
    // A byte masked out entirely is skipped without shifting what has been gathered so far.
    if (m == 0 || POSTO[i] >= valore.size()) continue;
    const int d = static_cast<uint8_t>(valore[POSTO[i]]);
    // Bytes join with the first one highest, each moved down to its mask's lowest bit: mask 0x0C
    // on 0x0B leaves 0x08, shifted by 2 to 2.
    grezzo = grezzo * 256 + ((m & d) >> TrovaPrimoBitAttivo(static_cast<uint8_t>(m)));
  }
  if (p.Rappresentazione == RAP_BIT) {
    // The first state whose condition holds wins, so the order of Stati matters.
    for (const RecStatoPid& s : p.Stati) {
      if (!CondizioneVera(s.Condizione, grezzo)) continue;
      return colonnaLingua >= 0 && static_cast<size_t>(colonnaLingua) < s.Testi.size()
                 ? s.Testi[static_cast<size_t>(colonnaLingua)]
                 : std::string();
    }
    return {};
  }
  // Rounds at the last decimal shown: gain 0.01, raw 1234, offset 0 and factor 10 give 123.4,
  // rounded to 123 and shown as 12.3.
  const double x = Numeri::ArrotondaPari(
      (static_cast<double>(p.Guadagno) * static_cast<double>(grezzo) + static_cast<double>(p.Offset)) * fattore);
  return Numeri::TestoBreve(x / fattore, ModGlobFunct::SeparatoreDecimale());
}

std::string LeggiUnitaPid(int32_t indice, const TabellaPid& tabella) {
  if (indice < 0 || static_cast<size_t>(indice) >= tabella.size()) return {};
  const std::string& u = tabella[static_cast<size_t>(indice)].Unita;
  const size_t t = u.find('_');
  if (t == std::string::npos) return {};
  // The unit ends at a second "_" if there is one: "0,0_V_x" gives "V".
  std::string unita = u.substr(
      t + 1, u.find('_', t + 1) == std::string::npos ? std::string::npos : u.find('_', t + 1) - t - 1);
  return unita == "#" ? " " : unita;
}

std::string DecodificaDtcValore(std::string_view valore, size_t posizione) {
  // Both characters must exist: in a four-character text position 3 is the last that passes.
  if (posizione < 1 || posizione + 1 > valore.size()) return {};
  return DecodificaCodiceDtc(static_cast<uint8_t>(valore[posizione - 1]), static_cast<uint8_t>(valore[posizione]));
}

int32_t TrovaPrimoBitAttivo(uint8_t b) {
  for (int32_t i = 0; i < 8; ++i)
    if ((b >> i) & 1) return i;
  return 8;
}

}  // namespace ModTester
