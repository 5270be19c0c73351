/*
 * Turns raw block values, sample texts and control sizes into the values the adaptive map page
 * shows, and the user's choices into write lists it can request. The functions keep no globals:
 * results depend on the arguments, and the one piece of lasting state is the StatoSuono that the
 * caller hands to PassoSuono on each pass. Mode reading and mode writing share one table,
 * BitDiVoce, so the two directions agree. Sample texts are unpacked through ModMappette::Byte240
 * before being counted or indexed. An input that gives no usable answer comes back as an empty
 * optional or -1, which the caller must test before using the result.
 */
#include "main/pages/adaptive/LogicaMappaAdattativa.h"

#include <algorithm>
#include <cmath>

#include "common/ElementiBlocchi/Configurazione.h"
#include "common/ElementiBlocchi/ObdTempi.h"
#include "common/ElementiBlocchi/Servizio.h"
#include "common/ElementiBlocchi/TempoReale.h"
#include "common/Numeri.h"
#include "main/pages/adaptive/ModMappette.h"

namespace LogicaMappaAdattativa {

namespace S = ElementiBlocchi::Stato;

namespace {

constexpr uint32_t ROSSO = 0xFF, GIALLO = 0xFFFF, VERDE = 0xFF00, CIANO = 0xFFFF00, BIANCO = 0xFFFFFF;

// Red is the low byte and blue the high one, the order the colour constants above also follow:
// Rgb(255, 255, 0) is 0xFFFF, yellow.
uint32_t Rgb(int32_t r, int32_t g, int32_t b) {
  return static_cast<uint32_t>(r) + 256u * static_cast<uint32_t>(g) + 65536u * static_cast<uint32_t>(b);
}

int32_t Arrotonda(double v) { return Numeri::InteroPari32(v); }

// Empty pieces are kept: "a||b" gives three pieces and an empty text gives one empty piece, so the
// result has at least one element.
std::vector<std::string> Dividi(std::string_view testo) {
  std::vector<std::string> pezzi;
  size_t inizio = 0;
  while (true) {
    const size_t fine = testo.find('|', inizio);
    pezzi.emplace_back(testo.substr(inizio, fine == std::string_view::npos ? std::string_view::npos : fine - inizio));
    if (fine == std::string_view::npos) break;
    inizio = fine + 1;
  }
  return pezzi;
}

}  // namespace

// ---- Adaptivity mode ------------------------------------------------------------------

std::optional<int> VoceModo(int32_t elemento2, int32_t elemento5) {
  // Searching BitDiVoce backwards avoids a second table. Entry 4 matches all bits clear; a
  // combination no entry writes, such as the monitor bit alone, gives no entry.
  const BitModo bit{Acceso(ADATTIVITA_MAP, elemento2), Acceso(MAPPA_ADATTATIVA, elemento5),
                    Acceso(MONITOR_MAP, elemento5)};
  for (int voce = 0; voce <= 4; ++voce)
    if (BitDiVoce(voce) == bit) return voce;
  return std::nullopt;
}

// The optional is tested first because entry 0 is a valid pressed mode, distinct from no entry.
bool ModoPremuto(std::optional<int> voce) { return voce && (*voce == 0 || *voce == 2 || *voce == 3); }

BitModo BitDiVoce(int indice) {
  switch (indice) {
    case 0: return {true, false, false};
    case 1: return {false, true, false};
    case 2: return {true, true, false};
    case 3: return {true, true, true};
    default: return {};
  }
}

// All three bits are written even when clear, so nothing of the previous mode survives: going from
// entry 3 to entry 0 must also clear the map and monitor bits.
ListaScrittura ListaModo(int indice) {
  const BitModo b = BitDiVoce(indice);
  return {{b.Attiva ? 1 : 0, S::FLAG, S::BIT_ADATTIVITA_MAP},
          {b.Mappa ? 1 : 0, S::FLAG_ADATTIVITA, S::BIT_MAPPA_ADATTATIVA},
          {b.Monitor ? 1 : 0, S::FLAG_ADATTIVITA, S::BIT_MONITOR_MAP}};
}

ListaScrittura ListaAttivazione(bool premuto) {
  return {{premuto ? 1 : 0, S::FLAG, S::BIT_ADATTIVITA_MAP},
          {S::BIT_MAPPA_ADATTATIVA, S::FLAG_ADATTIVITA, S::BIT_MAPPA_ADATTATIVA},
          {0, S::FLAG_ADATTIVITA, S::BIT_MONITOR_MAP}};
}

// ---- Block 2's boxes and what the page reads from the blocks ------------------------------

bool Acceso(const BitStato& bit, int32_t valore) { return (valore & bit.Maschera) != 0; }

ListaScrittura ListaBit(const BitStato& bit, bool acceso) { return {{acceso ? 1 : 0, bit.Elemento, bit.Maschera}}; }

bool ModificaVietata(int32_t flag, int32_t flagAdattivita) {
  return Acceso(ADATTIVITA_MAP, flag) && Acceso(MAPPA_ADATTATIVA, flagAdattivita);
}

bool AdattivitaVietata(int32_t opzioni15) { return (opzioni15 & ElementiBlocchi::Servizio::BIT_VALVETRONIC) != 0; }

bool MotoreAcceso(int32_t flag01) { return (flag01 & ElementiBlocchi::TempoReale::BIT_CHIAVE) != 0; }

bool InBenzina(int32_t carburante) { return carburante == S::BENZINA; }

bool TempoGasValido(int32_t flag01, int32_t carburante) { return MotoreAcceso(flag01) && carburante == S::GAS; }

bool MappaARetta(uint8_t tipoMappa) { return (tipoMappa & 0x04) != 0; }

// ---- Stability time and target -----------------------------------------------------------

uint8_t NuovoTempoStabilita(uint8_t byte12, int32_t passo, int32_t minimo, int32_t massimo) {
  int32_t v = int32_t{byte12} + passo;
  // Written out instead of std::clamp, which is undefined when minimo exceeds massimo; here a
  // value under minimo becomes minimo and any other is capped at massimo.
  v = v < minimo ? minimo : std::min(v, massimo);  // ModArchivioDatiInstallatore.LimitaValore
  return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

uint8_t NuovoTarget(uint8_t byte13, int32_t passo, int32_t minimo, int32_t massimo) {
  // The byte is read as signed before the step, so moving across zero works: with wide enough
  // bounds, 254 is -2, a step of -1 gives -3, and 253 is returned.
  int32_t v = ModMappette::ConSegno(byte13) + passo;
  v = v < minimo ? minimo : std::min(v, massimo);
  v = std::clamp(v, ModMappette::VALORE_MIN, ModMappette::VALORE_MAX);
  if (v < 0) v += 256;
  return static_cast<uint8_t>(v);
}

// Pieces that are not numbers are skipped rather than ending the scan: "10|x|-5|40" gives -5 and
// 40. The decimal separator is fixed to a point, whatever the locale.
std::optional<std::pair<int32_t, int32_t>> TrovailMinMax(std::string_view elenco) {
  std::optional<std::pair<int32_t, int32_t>> esito;
  for (const std::string& pezzo : Dividi(elenco)) {
    const std::optional<double> n = Numeri::LeggiNumero(pezzo, ".");
    const std::optional<int32_t> intero = n ? Numeri::InteroNelCampo(*n, Numeri::Regola::Pari) : std::nullopt;
    if (!intero) continue;  // no number, or none of 32 bits
    const int32_t v = *intero;
    if (!esito)
      esito = std::pair{v, v};
    else
      esito = std::pair{std::min(esito->first, v), std::max(esito->second, v)};
  }
  return esito;
}

// ---- Combos ------------------------------------------------------------------------------

int AssegnaValoreAllaCombo(const std::vector<std::string>& voci, int32_t fattore, int32_t valoreIndiceZero,
                           bool abilitaZero, int32_t valore, std::string_view separatore) {
  if (abilitaZero && valore == valoreIndiceZero) return voci.empty() ? -1 : 0;
  // With abilitaZero, entry 0 is left out of the numeric search, since its text need not be a
  // number and would end the search at once.
  for (size_t i = abilitaZero ? 1 : 0; i < voci.size(); ++i) {
    const std::optional<double> n = Numeri::LeggiNumero(voci[i], separatore);
    if (!n) return -1;
    // The comparison stays in double, so a large product needs no conversion to 32 bits. With
    // fattore 10, the entry "2.5" matches a stored 25.
    if (Numeri::ArrotondaPari(*n * fattore) == static_cast<double>(valore)) return static_cast<int>(i);
  }
  return -1;
}

int32_t ValoreOreAdat(int indice, int32_t voce) { return indice > 0 ? voce : 65535; }

// ---- What the settings write ------------------------------------------------------------------

namespace C = ElementiBlocchi::Configurazione;
namespace O = ElementiBlocchi::ObdTempi;

ListaScrittura ListaValoreMassimo(int32_t valore) { return {{valore, C::MASSIMA_CORREZIONE, 0}}; }

ListaScrittura ListaTolleranza(int32_t valore) { return {{valore, C::MINIMA_DIFFERENZA, 0}}; }

ListaScrittura ListaRitardoAnello(int32_t valore) { return {{valore, O::RITARDO_ANELLO, 0}}; }

ListaScrittura ListaAgente(int32_t valore) { return {{valore, O::AGENTE, 0}}; }

ListaScrittura ListaOreAdattamento(int indice, int32_t voce) {
  return {{ValoreOreAdat(indice, voce), O::ORE, 0}, {65535, O::ORE_RESIDUE, 0}};
}

// All or nothing: the first bad row drops the rows already collected, so a partial set of limits
// is never returned. A missing text counts as bad, and texts beyond RIGHE_SALTI are ignored.
ListaSalti ListaLimitiSalto(const std::vector<std::string>& testi, std::string_view separatore) {
  ListaScrittura l;
  for (int i = 0; i < O::RIGHE_SALTI; ++i) {
    const auto n = static_cast<size_t>(i) < testi.size()
                       ? Numeri::LeggiNumero(testi[static_cast<size_t>(i)], separatore)
                       : std::nullopt;
    // The range is tested before rounding, so 255.4 is refused although it would round to 255.
    if (!n || *n < 0 || *n > 255) return {std::nullopt, i};
    l.push_back({Numeri::InteroPari32(*n), O::SALTI + i, 0});
  }
  return {std::move(l), -1};
}

std::array<int32_t, 20> ParametriAttivazione(std::array<int32_t, 20> predefiniti) {
  // A target of -3 becomes 253; a value outside -128..-1 passes through unchanged.
  if (predefiniti[16] < 0 && predefiniti[16] >= -128) predefiniti[16] += 256;  // the target as its byte
  return predefiniti;
}

// ---- Grid ---------------------------------------------------------------------------------

std::vector<std::string> IntestazioniRpm(int colonne) {
  std::vector<std::string> t(static_cast<size_t>(std::max(colonne, 1)));
  int32_t valore = 256;
  for (int c = 1; c < colonne; ++c) {
    valore += valore < 2560 ? 256 : 512;
    t[static_cast<size_t>(c)] = std::to_string(valore);
  }
  if (colonne > 1) t[1] = "0";
  return t;
}

// At least one element is allocated even for zero rows, because element 0 is cleared
// unconditionally. Row 2 reads twice passoRigaMap, since the multiplier is the grid row itself.
std::vector<std::string> IntestazioniMap(int righe, int32_t passoRigaMap) {
  std::vector<std::string> t(static_cast<size_t>(std::max(righe, 1)));
  for (int d = 0; d < righe; ++d) t[static_cast<size_t>(d)] = std::to_string(d * passoRigaMap);
  t[0].clear();
  if (righe > 1) t[1] = "0";
  return t;
}

uint32_t ColoreCampioni(uint8_t benzina, uint8_t gas) {
  if (benzina > 0) return gas > 0 ? VERDE : GIALLO;
  return gas > 0 ? CIANO : BIANCO;
}

// The lowest value becomes white and the highest a light blue, red and green falling from 255 to
// 180. In a range of 0 to 100, 50 gives 217.5, rounded to 218. The starting extremes of -1 and 300
// presume values lying between them.
std::vector<uint32_t> ColoriGradiente(const std::vector<std::optional<double>>& valori) {
  double massimo = -1, minimo = 300;
  for (const auto& v : valori) {
    if (!v) continue;
    if (*v > massimo) massimo = *v;
    if (*v < minimo) minimo = *v;
  }
  // Equal values would divide by zero; a span of 1 paints them all white instead.
  if (massimo == minimo) massimo = minimo + 1;
  std::vector<uint32_t> colori;
  colori.reserve(valori.size());
  uint32_t precedente = BIANCO;
  for (const auto& v : valori) {
    if (v) {
      const double s = Numeri::Singolo((*v - minimo) / (massimo - minimo) * 75.0);
      const int32_t rg = Arrotonda(255.0 - s);
      precedente = Rgb(rg, rg, 255);
    }
    colori.push_back(precedente);
  }
  return colori;
}

// ---- Coverage bar -------------------------------------------------------------------------

Barra CalcolaBarra(std::string_view campioni, int32_t soglia1, int32_t soglia2, int32_t perRiga, int32_t quanteRighe) {
  const auto b = ModMappette::Byte240(campioni);
  Barra barra;
  for (int r = 0; r < ModMappette::RIGHE; ++r) {
    int32_t n = 0;
    for (int c = 0; c < ModMappette::COLONNE; ++c) n += b[static_cast<size_t>(r * ModMappette::COLONNE + c)] != 0;
    barra.Campioni += n;
    if (n >= perRiga) ++barra.Righe;
  }
  const double pct = quanteRighe > 0 ? 100.0 / quanteRighe * barra.Righe : 0.0;
  // More rows than quanteRighe may qualify, hence the cap at 100. The colour below uses this
  // rounded figure, so it agrees with the caption; a percentage equal to a threshold still takes
  // the lower colour.
  barra.Percento = std::clamp(Numeri::ArrotondaDecimali(pct, 1), 0.0, 100.0);
  barra.Colore = barra.Percento <= soglia1 ? ROSSO : (barra.Percento <= soglia2 ? GIALLO : VERDE);
  return barra;
}

std::string TestoBarra(const Barra& b, std::string_view separatore) {
  return Numeri::TestoBreve(b.Percento, separatore) + " %" + " (" + std::to_string(b.Campioni) + "/" + "240" + ")";
}

// ---- Flags ---------------------------------------------------------------------------------

Spie ColoriFlag(int32_t flagMap) {
  const int32_t f = flagMap & 0xFF;
  Spie s;
  for (int k = 0; k < 4; ++k) s.Flag[static_cast<size_t>(k)] = (f >> k) & 1 ? BIANCO : 0;
  if (!(f & 0x01))
    s.Stabilita = ROSSO;
  else if (!(f & 0x02) || !(f & 0x04))
    s.Stabilita = GIALLO;
  else
    s.Stabilita = VERDE;
  return s;
}

// ---- Indicators -----------------------------------------------------------------------------

namespace {

// x is the pointer's left edge and h half its width, so these limits keep the pointer's centre on
// the bar while its sides may overhang by h.
int32_t LimitaPuntatore(int32_t x, Orizzontale barra, int32_t h) {
  if (barra.Left - h > x) x = Arrotonda(barra.Left - h);
  if (barra.Left + barra.Width - h < x) x = Arrotonda(barra.Left + barra.Width - h);
  return x;
}

}  // namespace

// With the bar at 100 and 2000 wide, a pointer of 100, maxV 50, targ 10 and toll 5, k is 20: the
// pointer starts at 1250, and the band at 1200 with width 200, both centred on 1300. The band is
// placed from the limited pointer, so it stays centred on it at the ends.
std::optional<Barretta> ImpostaBarretta(double puntaWidth, Orizzontale barra, int32_t targ, int32_t toll,
                                        int32_t maxV) {
  if (maxV == 0) return std::nullopt;
  const float k = static_cast<float>(barra.Width / (2.0 * maxV));
  const int32_t h = Arrotonda(puntaWidth) / 2;
  int32_t x = Arrotonda(barra.Left + (Arrotonda(barra.Width) / 2) + double{k} * targ) - h;
  x = LimitaPuntatore(x, barra, h);
  int32_t w = Arrotonda(double{k} * 2 * toll);
  if (w > barra.Width) w = Arrotonda(barra.Width);
  return Barretta{x, x + h - w / 2, w};
}

// The scale is reversed, so a smaller targ lies further right. With the bar at 100 and 1000 wide,
// range 10..60, targ 20 and a pointer of 100, the left edge is 20 * 40 + 100 - 50 = 850.
std::optional<int32_t> ImpostaLepreELumaca(double puntaWidth, Orizzontale barra, int32_t targ, int32_t minV,
                                           int32_t maxV) {
  if (maxV == minV) return std::nullopt;
  const float k = static_cast<float>(barra.Width / (maxV - minV));
  const int32_t h = Arrotonda(puntaWidth) / 2;
  const int32_t x = Arrotonda(double{k} * (maxV - targ) + barra.Left) - h;
  return LimitaPuntatore(x, barra, h);
}

// ---- Cursors ---------------------------------------------------------------------------------

std::pair<int32_t, int32_t> CursoreRetta(double tBenzinaMs, double tGasMs, double w, double h, double a, double b,
                                         double fondoX, double fondoY) {
  double x = Numeri::Singolo(w / fondoX * tBenzinaMs - a);
  double y = Numeri::Singolo(h - h / fondoY * tGasMs - b);
  x = std::clamp(x, -a, w - a);
  y = std::clamp(y, -b, h - b);
  return {Arrotonda(x), Arrotonda(y)};
}

// Two table steps share one raster cell, while the byte index keeps full resolution with 23 bytes
// per x. Point (5, 9) gives cell (2, 4) and byte 124.
CursoreMappa CursoreMappaSmall(int32_t tabX, int32_t tabY) {
  const int32_t x = std::clamp(tabX, 0, 23);
  const int32_t y = std::clamp(tabY, 0, 22);
  return {std::min(x / 2, 11), std::min(y / 2, 11), x * 23 + y};
}

// ---- Sounds ------------------------------------------------------------------------------------

std::vector<Suono> PassoSuono(StatoSuono& stato, const IngressiSuono& in) {
  std::vector<Suono> suoni;
  if (!in.Audio || !in.MotoreAcceso) return suoni;
  const std::string_view s = in.InBenzina ? in.Benzina : in.Gas;
  const auto b = ModMappette::Byte240(s);
  const uint8_t campione = b[static_cast<size_t>(std::clamp(in.Cella, 0, ModMappette::CELLE - 1))];
  if (s != stato.UltimiCampioniSuonati) {
    stato.UltimiCampioniSuonati = std::string(s);
    if (!s.empty() && stato.UltimaCellaSuonata == std::to_string(in.Cella) && stato.UltimoCampioneCella == "0" &&
        campione != 0)
      suoni.push_back(Suono::CampioneOk);
  }
  // This test follows the sample sound, which is therefore still returned if the flags have just
  // dropped. Leaving here, or at the petrol lock below, keeps the remembered cell and sample as
  // they were.
  if ((in.FlagMap & 0x07) != 0x07) return suoni;
  if (in.BenzinaBloccata && in.InBenzina) return suoni;
  if (campione == 0) suoni.push_back(Suono::Campionamento);
  stato.UltimaCellaSuonata = std::to_string(in.Cella);
  stato.UltimoCampioneCella = std::to_string(campione);
  return suoni;
}

// ---- Resize ---------------------------------------------------------------------------------

Ridimensionamento Ridimensiona(double larghezza0, double altezza0, double larghezza, double altezza,
                               double grigliaW0, double grigliaH0, double font0) {
  Ridimensionamento r;
  const double rw = Numeri::Singolo(larghezza / larghezza0);
  const double rh = Numeri::Singolo(altezza / altezza0);
  r.Rapporto = rw;
  r.GrigliaW = grigliaW0 * rw;
  r.GrigliaH = grigliaH0 * rh;
  r.Colonna = Arrotonda(Arrotonda(r.GrigliaW - 240) / 17.0);
  r.Riga = Arrotonda(Arrotonda(r.GrigliaH - 225) / 16.0);
  r.CursoreW = r.Colonna - 105 + 150;
  r.CursoreH = r.Riga - 105 + 150;
  r.FontGriglia = Arrotonda(font0 * rw);
  r.FontIntestazioni = r.FontGriglia - 2;
  return r;
}

}  // namespace LogicaMappaAdattativa
