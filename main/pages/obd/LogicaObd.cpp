/*
 * Holds the decisions behind the OBD settings as free functions without any user interface: what
 * the stored block elements mean for the controls, and which element writes a user's choice leads
 * to. Readers such as PosizioneAbilitazione and SceltaTipoCancellazione have counterparts such as
 * ScritturaAbilitazione and ScritturaTipoCancellazione, and each pair must keep the same numbering
 * of positions. The functions send nothing themselves; they return write lists, changed copies of
 * the configuration bytes or message numbers for the caller to act on. An empty optional means the
 * input did not fit and there is nothing to write.
 */
#include "main/pages/obd/LogicaObd.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "common/ElementiBlocchi/Configurazione.h"
#include "common/ElementiBlocchi/ObdData.h"
#include "common/ElementiBlocchi/ObdErr.h"
#include "common/ElementiBlocchi/ObdTempi.h"
#include "common/ElementiBlocchi/Servizio.h"
#include "common/ElementiBlocchi/Stato.h"
#include "common/ElementiBlocchi/TempoReale.h"
#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "main/link/ModelloEcu.h"

namespace LogicaObd {

namespace {

namespace Cfg = ElementiBlocchi::Configurazione;
namespace Obd = ElementiBlocchi::ObdData;
namespace ObdErr = ElementiBlocchi::ObdErr;
namespace St = ElementiBlocchi::Stato;
namespace Tempi = ElementiBlocchi::ObdTempi;

// The fields come back as views into riga, so they are copied into strings that can outlive it.
std::vector<std::string> Dividi(const std::string& riga) {
  const std::vector<std::string_view> voci = ModGlobFunct::DividiCampi(riga, '|');
  return {voci.begin(), voci.end()};
}

// Accepts a whole decimal number only: spaces in front and spaces, tabs or a carriage return
// behind are dropped, and anything else left over rejects the text. "12\r" gives 12, while "12a",
// "+12", an empty text or a number beyond 32 bits give nothing.
std::optional<int32_t> Intero(std::string testo) {
  while (!testo.empty() && (testo.back() == ' ' || testo.back() == '\r' || testo.back() == '\t')) testo.pop_back();
  size_t i = 0;
  while (i < testo.size() && testo[i] == ' ') ++i;
  int32_t v = 0;
  const char* fine = testo.data() + testo.size();
  auto r = std::from_chars(testo.data() + i, fine, v);
  if (i == testo.size() || r.ec != std::errc{} || r.ptr != fine) return std::nullopt;
  return v;
}

// A block outside the table reads as 0, so callers cannot tell it from an element that holds 0.
int32_t Elemento(const ModelloEcu& m, int32_t blocco, int32_t elemento) {
  if (blocco < 0 || blocco >= static_cast<int32_t>(m.TabellaBlocchi.size())) return 0;
  return m.TabellaBlocchi[static_cast<size_t>(blocco)].Valore(elemento);
}

}  // namespace

// Only the first line equal to the key counts, and the line after it holds name and code pairs.
// "A|3|B|x|C" yields just A with code 3: the pair with an unreadable code is skipped and the name
// without a code is ignored. The GENERIC entry keeps the list from ever being empty.
std::vector<VoceProtocolloObd> LeggiElencoProtocolliObd(const std::vector<std::string>& righe) {
  std::vector<VoceProtocolloObd> elenco;
  for (size_t i = 0; i < righe.size(); ++i) {
    if (righe[i] != CHIAVE_INIT_OBD) continue;
    if (i + 1 < righe.size() && !righe[i + 1].empty()) {
      const auto voci = Dividi(righe[i + 1]);
      for (size_t j = 0; j + 1 < voci.size(); j += 2) {
        if (auto codice = Intero(voci[j + 1])) elenco.push_back({voci[j], *codice});
      }
    }
    break;
  }
  if (elenco.empty()) elenco.push_back({"GENERIC", 1});
  return elenco;
}

// The two limits cut the bands into thirds. With 8 bands, 2.67 and 5.33 round to 3 and 5, which
// leaves the middle range one band shorter than the others.
int32_t SogliaRpmL() { return Numeri::InteroPari32(static_cast<double>(BANDE_RPM) / 3.0); }
int32_t SogliaRpmH() { return Numeri::InteroPari32(2.0 * BANDE_RPM / 3.0); }

// A band is 512 rpm wide and the text names its upper edge, rounded to hundreds: band 0 gives
// 5.12, shown as 500, and band 2 gives 15.36, shown as 1500.
std::string TestoSogliaRpm(int32_t banda) {
  const int64_t centinaia = Numeri::InteroPari32((banda + 1) * 512.0 / 100.0);
  return std::to_string(centinaia * 100) + " (RPM)";
}

// Packs the state into one number for SceltaTipoCancellazione: 1 for the lamp switch-off being on,
// 2 for its being supported, and 4 and 8 for the two type bits, which are read only in selective
// mode. On and supported with type 1 gives 1 + 2 + 4 = 7.
int32_t StatoTipoCancellazione(const ModelloEcu& modello, bool selettiva) {
  int32_t v = 0;
  if (Elemento(modello, BLOCCO_OBD_DATA, Obd::SPEGNI_SPIA) == 1) v += 1;
  if (Elemento(modello, BLOCCO_OBD_DATA, Obd::PID_SUPPORTATI) & Obd::BIT_SPEGNI_SPIA) v += 2;
  if (selettiva) {
    const int32_t e = Elemento(modello, BLOCCO_OBD_ERR, ObdErr::OPZIONI);
    if (e & ObdErr::BIT_TIPO_1) v += 4;
    if (e & ObdErr::BIT_TIPO_2) v += 8;
  }
  return v;
}

// The selective cases follow from those sums. A type bit selects position 2 (bit 4) or 1 (bit 8),
// except in 6 and 10, where the switch-off is supported but not on and position 0 wins. From 12
// upwards both type bits are set, which matches no position and gives -1.
TipoCancellazione SceltaTipoCancellazione(int32_t stato, bool selettiva) {
  if (selettiva) {
    switch (stato) {
      case 0:
      case 1:
        return {0, false};
      case 2:
      case 3:
      case 6:
      case 10:
        return {0, true};
      case 4:
      case 5:
      case 7:
        return {2, true};
      case 8:
      case 9:
      case 11:
        return {1, true};
      default:
        return {-1, true};
    }
  }
  switch (stato) {
    case 0:
      return {0, false};
    case 2:
      return {0, true};
    default:  // 1, 3: the lamp switch-off is on
      return {1, true};
  }
}

// The adaptivity bit alone means 2; with the reading bit too, the active flag of config50 decides
// between 1 and 3. The reading bit alone fits no position and gives -1.
int32_t PosizioneAbilitazione(int32_t statoBlocco2, int32_t config50) {
  const bool adattivita = (statoBlocco2 & St::BIT_OPZIONE_ADATTIVITA) != 0;
  const bool lettura = (statoBlocco2 & St::BIT_ADATTIVITA_OBD) != 0;
  if (!adattivita && !lettura) return 0;
  if (adattivita && !lettura) return 2;
  if (adattivita && lettura) return (config50 & Cfg::BIT_OBD_ATTIVO) ? 1 : 3;
  return -1;
}

int32_t PosizioneProtocollo(const std::vector<VoceProtocolloObd>& elenco, int32_t codice) {
  for (size_t i = 0; i < elenco.size(); ++i)
    if (elenco[i].Codice == codice) return static_cast<int32_t>(i);
  return -1;
}

int32_t PosizioneGestione(int32_t modo) { return modo >= 0 && modo <= 2 ? modo : -1; }

bool RichiedeProtocolloGenerico(int32_t statoBlocco2, int32_t collaudo6, int32_t protocollo) {
  return (statoBlocco2 & St::BIT_EMULAZIONE_LAMBDA) != 0 && collaudo6 == 8 && protocollo != PROTOCOLLO_GENERICO;
}

// The inverse of PosizioneAbilitazione for positions 0 to 3: 1 sets all three flags, 2 only the
// adaptivity option, 3 the option and OBD reading without the active flag, and 0 none. Missing
// hours are written as NESSUN_LIMITE, and the remaining hours are reset in the same list.
ScrittureAbilitazione ScritturaAbilitazione(bool modificata, int32_t posizione, int32_t massimaCorrezione,
                                            int32_t minimaDifferenza, std::optional<int32_t> ore) {
  const int32_t p = modificata ? posizione : -1;
  ScrittureAbilitazione s;
  s.Blocco3 = {{minimaDifferenza, Cfg::MINIMA_DIFFERENZA, 0},
               {massimaCorrezione, Cfg::MASSIMA_CORREZIONE, 0},
               {p == 1 ? 1 : 0, Cfg::FLAG, Cfg::BIT_OBD_ATTIVO}};
  s.Blocco2 = {{(p == 1 || p == 3) ? 1 : 0, St::FLAG, St::BIT_ADATTIVITA_OBD},
               {0, St::FLAG, St::BIT_ADATTIVITA_MAP},
               {(p >= 1 && p <= 3) ? 1 : 0, St::FLAG, St::BIT_OPZIONE_ADATTIVITA}};
  s.Obd = {{ore.value_or(NESSUN_LIMITE), Tempi::ORE, 0}, {NESSUN_LIMITE, Tempi::ORE_RESIDUE, 0}};
  return s;
}

// Position 1 replaces the caller's maximum correction with a fixed 15; the other positions write
// it through unchanged. Positions other than 1 and 2 are stored as 0.
ScrittureGestione ScritturaGestione(int32_t posizione, int32_t massimaCorrezione) {
  ScrittureGestione s;
  s.Obd = {{(posizione == 1 || posizione == 2) ? posizione : 0, Tempi::GESTIONE, 0}};
  s.Blocco3 = {{posizione == 1 ? 15 : massimaCorrezione, Cfg::MASSIMA_CORREZIONE, 0}};
  return s;
}

// 8 and 9 are the standard OBD PIDs of the second bank's short and long trims. Writing 0 removes
// them, and SecondoBancoSpuntato later reads a non-zero short trim PID as ticked.
ListaScrittura ScritturaSecondoBanco(bool offerto, bool spuntato) {
  const bool acceso = offerto && spuntato;
  return {{acceso ? 8 : 0, ElementiBlocchi::ObdData::PID_TRIM_BREVE_2, 0},
          {acceso ? 9 : 0, ElementiBlocchi::ObdData::PID_TRIM_LUNGO_2, 0}};
}

namespace {

// Takes the array by value, so the caller's configuration stays as it was and can still be
// compared or kept if the write is dropped.
ByteConfigurazione ConByte(ByteConfigurazione c, size_t indice, uint8_t valore) {
  c[indice] = valore;
  return c;
}

}  // namespace

ListaScrittura ScritturaSpegniSpia(bool acceso) { return {{acceso ? 1 : 0, Obd::SPEGNI_SPIA, 0}}; }

ListaScrittura ScritturaProtocollo(int32_t codice) { return {{codice, Obd::PROTOCOLLO, 0}}; }

std::optional<ListaScrittura> ScritturaProtocolloScelto(const std::vector<VoceProtocolloObd>& elenco, int32_t posizione) {
  if (posizione < 0 || posizione >= static_cast<int32_t>(elenco.size())) return std::nullopt;
  return ScritturaProtocollo(elenco[static_cast<size_t>(posizione)].Codice);
}

ListaScrittura ScritturaMappaStatica(bool spuntata) {
  return {{spuntata ? 1 : 0, St::FLAG, St::BIT_OPZIONE_ADATTIVITA}, {0, St::FLAG, St::BIT_ADATTIVITA_MAP}};
}

ListaScrittura ScritturaRichiestaMil() { return {{St::BIT_DIAGNOSI, St::FLAG, St::BIT_DIAGNOSI}}; }

std::optional<ListaScrittura> ScritturaMassimaCorrezione(double voce, Numeri::Campo campo) {
  const auto v = Numeri::InteroNelCampo(voce, Numeri::Regola::Pari, campo);
  if (!v) return std::nullopt;
  return ListaScrittura{{*v, Cfg::MASSIMA_CORREZIONE, 0}};
}

std::optional<ListaScrittura> ScritturaMinimaDifferenza(double voce, Numeri::Campo campo) {
  const auto v = Numeri::InteroNelCampo(voce, Numeri::Regola::Pari, campo);
  if (!v) return std::nullopt;
  return ListaScrittura{{*v, Cfg::MINIMA_DIFFERENZA, 0}};
}

// Unlike the other numeric entries, this one cuts off the fraction (Tronca) instead of rounding
// it.
std::optional<ListaScrittura> ScritturaRitardoAnelloChiuso(double voce, Numeri::Campo campo) {
  const auto v = Numeri::InteroNelCampo(voce, Numeri::Regola::Tronca, campo, 3);
  if (!v) return std::nullopt;
  return ListaScrittura{{*v, Tempi::RITARDO_ANELLO, 0}};
}

// Position 0 or below means no limit, and voce is then not looked at, so an unusable entry cannot
// block the write. Either way the remaining hours are reset with the new limit.
std::optional<ListaScrittura> ScritturaOreAdattamento(int32_t posizione, double voce, Numeri::Campo campo) {
  int32_t ore = NESSUN_LIMITE;
  if (posizione > 0) {
    const auto v = Numeri::InteroNelCampo(voce, Numeri::Regola::Pari, campo);
    if (!v) return std::nullopt;
    ore = *v;
  }
  return ListaScrittura{{ore, Tempi::ORE, 0}, {NESSUN_LIMITE, Tempi::ORE_RESIDUE, 0}};
}

std::optional<ByteConfigurazione> ConfigPeriodoAcquisizione(const ByteConfigurazione& config, double voce) {
  const auto v = Numeri::InteroNelCampo(voce, Numeri::Regola::Pari, {0, 255});
  if (!v) return std::nullopt;
  return ConByte(config, CFG_PERIODO, static_cast<uint8_t>(*v));
}

// The list position itself is the stored byte, hence the limit of 255. Position 0 stores the same
// value that SoglieMinimoImpostate treats as not set.
std::optional<ByteConfigurazione> ConfigSogliaVuoto(const ByteConfigurazione& config, int32_t posizione) {
  if (posizione < 0 || posizione > 255) return std::nullopt;
  return ConByte(config, CFG_SOGLIA_VUOTO, static_cast<uint8_t>(posizione));
}

std::optional<ByteConfigurazione> ConfigSogliaGiri(const ByteConfigurazione& config, int32_t posizione) {
  if (posizione < 0 || posizione > 255) return std::nullopt;
  return ConByte(config, CFG_SOGLIA_GIRI, static_cast<uint8_t>(posizione));
}

ByteConfigurazione ConfigSenzaSoglieMinimo(const ByteConfigurazione& config) {
  return ConByte(ConByte(config, CFG_SOGLIA_VUOTO, 0), CFG_SOGLIA_GIRI, 0);
}

std::optional<ByteConfigurazione> ConfigTarget(const ByteConfigurazione& config, double voce) {
  const auto t = Numeri::InteroNelCampo(voce, Numeri::Regola::Pari, {-128, 127});
  if (!t) return std::nullopt;  // no signed byte holds it
  const int32_t v = *t;
  // A negative target is stored in two's complement: -5 becomes 251, which MediaConSegno's rule
  // turns back into -5.
  return ConByte(config, CFG_TARGET, static_cast<uint8_t>(v < 0 ? v + 256 : v));
}

// Checks neither the code nor the slot; AggiungiErrore first rules out zero, duplicates and a full
// table.
ListaScrittura ScritturaAggiungiErrore(uint16_t codice, int32_t slot) { return {{codice, slot, 0}}; }

ListaScrittura ScritturaTogliErrore(int32_t slot) { return {{0, slot, 0}}; }

ListaScrittura ScritturaCancellazioneChiaveOff(bool spuntata) {
  return {{spuntata ? ObdErr::BIT_CHIAVE_OFF : 0, ObdErr::OPZIONI, ObdErr::BIT_CHIAVE_OFF}};
}

ListaScrittura ScritturaCancellazioneChiaveOn(bool spuntata) {
  return {{spuntata ? ObdErr::BIT_CHIAVE_ON : 0, ObdErr::OPZIONI, ObdErr::BIT_CHIAVE_ON}};
}

// The lamp switch-off in block 12 is touched only when it has to change: position 0 turns it off,
// another position turns it on if it is offered and not yet on. Otherwise Blocco12 and Codice keep
// their defaults, while the type bits are written in every case.
ScrittureTipoCancellazioneObd ScritturaTipoCancellazioneObd(int32_t posizione, bool spegniSpiaOfferto,
                                                            bool spegniSpiaAcceso) {
  ScrittureTipoCancellazioneObd s;
  if (posizione == 0 || (spegniSpiaOfferto && !spegniSpiaAcceso)) {
    s.Blocco12 = ScritturaSpegniSpia(posizione != 0);
    s.Codice = CP_SCRIVI_DATI_OBD_ERRORI_SELETTIVI;
  }
  s.Errori = ScritturaTipoCancellazione(posizione);
  return s;
}

}  // namespace LogicaObd

#include "main/session/ModEvoObd.h"

namespace LogicaObd {

// The raw byte is centred on 128: 128 gives 0, 160 gives 25, 0 gives -100 and 255 gives 99.2 after
// rounding to one decimal.
std::string TestoCorrezione(int32_t grezzo, std::string_view separatore) {
  const float v = static_cast<float>(grezzo) / 128.0f * 100.0f - 100.0f;
  return Numeri::TestoBreve(Numeri::ArrotondaDecimali(static_cast<double>(v), 1), separatore);
}

// The lowest set bit wins, so 6 (bits 1 and 2) gives 3. If none of bits 0 to 4 is set the result
// is 7.
int VoceStatoCarburante(int32_t stato) {
  for (int b = 0; b <= 4; ++b)
    if (stato & (1 << b)) return 2 + b;
  return 7;
}

int32_t MediaConSegno(int32_t grezzo) {
  const int32_t b = grezzo & 0xFF;
  return b > 127 ? b - 256 : b;
}

std::string TestoIdentitaObd(int32_t numeroEcu, int32_t protocollo, const int32_t (&indirizzo)[4]) {
  static const char* const cifre = "0123456789ABCDEF";
  std::string t = "NUM ECU: " + std::to_string(numeroEcu) + "\r\nINIT: " +
                  ModEvoObd::DescriviProtocolloObd(static_cast<uint8_t>(protocollo & 0xFF)) + "\r\nADR: ";
  for (int32_t b : indirizzo) {
    t += cifre[(b >> 4) & 0xF];
    t += cifre[b & 0xF];
  }
  return t;
}

namespace {
// Height per unit of correction, with h0 spanning -massima to +massima. A zero maximum gives 0
// instead of a division by zero, which collapses the band and keeps the point at mid-height.
double Fattore(double h0, int32_t massima) { return massima == 0 ? 0.0 : static_cast<double>(static_cast<float>(h0 / (2.0 * massima))); }
int32_t N(double x) { return Numeri::InteroPari32(x); }
}  // namespace

// With top0 100, h0 300, massima 15 and minima 3 the factor is 10, the band is 60 high and its top
// is 100 + 150 - 30 = 220, centred on 250. A minimum above the maximum is cut to it, so the band
// cannot outgrow the scale.
ScalaMedia DisegnaScalaMedia(double top0, double h0, int32_t massima, int32_t minima) {
  const double k = Fattore(h0, massima);
  ScalaMedia s;
  s.AltezzaBanda = N(k * 2.0 * std::min(massima, minima));
  s.TopBanda = N(top0) + N(h0) / 2 - s.AltezzaBanda / 2;
  return s;
}

// On that same scale a point 20 high with value 5 lands at 250 - 50 - 10 = 190, larger values
// lying higher. Value 15 would give 90 and is held at 100, so the point stays inside the scale. A
// missing value starts from 0, which the same limit lifts to top0 when that is positive.
int32_t PosizionePuntoMedia(double top0, double h0, double hp, int32_t massima, std::optional<int32_t> valore) {
  const double k = Fattore(h0, massima);
  int32_t y = valore ? N(top0 + N(h0) / 2 - k * *valore) - N(hp) / 2 : 0;
  if (y < top0) y = N(top0);
  else if (y > top0 + h0 - hp) y = N(top0 + h0 - hp);
  return y;
}

}  // namespace LogicaObd

namespace LogicaObd {

// Both bits are written each time, so choosing one type clears the other and any position but 1
// and 2 clears both.
ListaScrittura ScritturaTipoCancellazione(int32_t posizione) {
  return {{posizione == 2 ? 1 : 0, ObdErr::OPZIONI, ObdErr::BIT_TIPO_1},
          {posizione == 1 ? 8 : 0, ObdErr::OPZIONI, ObdErr::BIT_TIPO_2}};
}

}  // namespace LogicaObd

namespace LogicaObd {

namespace {
namespace Sv = ElementiBlocchi::Servizio;
namespace Tr = ElementiBlocchi::TempoReale;
}  // namespace

bool SpegniSpiaOfferto(int32_t pidSupportati) { return (pidSupportati & Obd::BIT_SPEGNI_SPIA) != 0; }

bool SecondoBancoOfferto(int32_t pidSupportati) { return (pidSupportati & Obd::BIT_SECONDA_BANCA) != 0; }

bool SpegniSpiaSpuntata(int32_t spegniSpia) { return spegniSpia != 0; }

// Stricter than SpegniSpiaSpuntata: a stored 2 shows as ticked but does not count as on.
// StatoTipoCancellazione uses this same test for 1.
bool SpegniSpiaAcceso(int32_t spegniSpia) { return spegniSpia == 1; }

// A flag already stored as non-zero is not refused, even without support.
bool SpegniSpiaRifiutato(int32_t pidSupportati, int32_t spegniSpia) {
  return !SpegniSpiaOfferto(pidSupportati) && spegniSpia == 0;
}

bool SecondoBancoSpuntato(int32_t pidSupportati, int32_t pidTrimBreve2) {
  return SecondoBancoOfferto(pidSupportati) && pidTrimBreve2 != 0;
}

bool AdattivitaVietata(int32_t opzioni15) { return (opzioni15 & Sv::BIT_VALVETRONIC) != 0; }

// Returns the masked bit itself, not 0 or 1, so it must be tested against zero.
int32_t BitMappaStatica(int32_t statoBlocco2) { return statoBlocco2 & St::BIT_OPZIONE_ADATTIVITA; }

bool SoglieMinimoImpostate(const ByteConfigurazione& config) {
  return config[CFG_SOGLIA_GIRI] != 0 || config[CFG_SOGLIA_VUOTO] != 0;
}

bool ObdAttivo(int32_t statoBlocco2) { return (statoBlocco2 & St::BIT_ADATTIVITA_OBD) != 0; }

bool DatiObdPresenti(int32_t statoBlocco2, int32_t centralineObd) {
  return ObdAttivo(statoBlocco2) && centralineObd >= 1;
}

bool PidStatoCarburanteLetto(int32_t pid) { return pid >= 0; }

// PID 0 is not monitored, although PidStatoCarburanteLetto accepts it.
bool PidMonitorato(int32_t pid) { return pid >= 1; }

// The mask brings a sign-extended byte back to 0..255 before the conversion: -96 becomes 160 and
// shows as 25.
std::string TestoTrim(int32_t elemento, std::string_view separatore) {
  return TestoCorrezione(elemento & 0xFF, separatore);
}

// The two values are never true together. While the lambda emulation bit is set and OBD is off,
// both are false.
PulsantiRicercaObd PulsantiRicerca(int32_t statoBlocco2) {
  const bool attiva = ObdAttivo(statoBlocco2);
  return {!attiva && (statoBlocco2 & St::BIT_EMULAZIONE_LAMBDA) == 0, attiva};
}

// The OBD bit is tested first, so a diagnosis bit left set while OBD is off does not show the lamp
// as lit.
StatoMil Mil(int32_t statoBlocco2) {
  if (!ObdAttivo(statoBlocco2)) return StatoMil::Disabilitata;
  return (statoBlocco2 & St::BIT_DIAGNOSI) != 0 ? StatoMil::Accesa : StatoMil::Spenta;
}

bool MilAmmessa(int32_t richiestaCarburante, int32_t flag01) {
  return richiestaCarburante != 0 && (flag01 & Tr::BIT_CHIAVE) != 0;
}

bool ChiaveOffVietata(int32_t opzioni3) { return (opzioni3 & Cfg::BIT_NO_FILO_RPM) != 0; }

int32_t BitChiaveOn(int32_t opzioni) { return opzioni & ObdErr::BIT_CHIAVE_ON; }

int32_t BitChiaveOff(int32_t opzioni) { return opzioni & ObdErr::BIT_CHIAVE_OFF; }

// Returns the element number of the first match, not its index in the vector, and ignores entries
// past ULTIMO_SLOT_DTC. Searching for 0 finds the first free slot, which is why callers must treat
// a zero code apart.
int32_t SlotConCodice(const std::vector<int32_t>& slot, int32_t cercato) {
  for (size_t i = 0; i < slot.size() && PRIMO_SLOT_DTC + static_cast<int32_t>(i) <= ULTIMO_SLOT_DTC; ++i)
    if (slot[i] == cercato) return PRIMO_SLOT_DTC + static_cast<int32_t>(i);
  return -1;
}

// A zero code is turned away first because it would match a free slot. The duplicate test precedes
// the search for space, so a known code gives 49 even when the table is full.
EsitoErrore AggiungiErrore(std::optional<uint16_t> codice, const std::vector<int32_t>& slot) {
  if (!codice || *codice == 0) return {48, {}};
  if (SlotConCodice(slot, *codice) >= 0) return {49, {}};
  const int32_t libero = SlotConCodice(slot, 0);
  if (libero < 0) return {50, {}};
  return {0, ScritturaAggiungiErrore(*codice, libero)};
}

EsitoErrore TogliErrore(bool scelto, std::optional<uint16_t> codice, const std::vector<int32_t>& slot) {
  if (!scelto) return {53, {}};
  if (!codice) return {52, {}};
  const int32_t e = SlotConCodice(slot, *codice);
  // Without the zero test, code 0 would find a free slot and count as a successful removal.
  if (e < 0 || *codice == 0) return {53, {}};
  return {0, ScritturaTogliErrore(e)};
}

// The high byte goes first: 0x0301 is decoded from 0x03 and 0x01.
std::string TestoSlotDtc(int32_t valore) {
  return DecodificaCodiceDtc(static_cast<uint8_t>((valore >> 8) & 0xFF), static_cast<uint8_t>(valore & 0xFF));
}

}  // namespace LogicaObd
