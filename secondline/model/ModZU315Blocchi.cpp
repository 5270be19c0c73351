// The live data and blocks 2, 3 and 7: field converters, decoders, encoders with
// their merge of the edit records, the rpm constant and the version checks.

#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>

#include "common/CampiSecondaLinea.h"
#include "common/ComandoEcu.h"
#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "secondline/link/ModComm.h"
#include "secondline/link/ModGlobFunct.h"
#include "secondline/model/ModZU315.h"

namespace ModZU315 {
namespace {

namespace TR = CampiSecondaLinea::TempoReale;
namespace B2 = CampiSecondaLinea::Blocco2;
namespace B3 = CampiSecondaLinea::Blocco3;
namespace B7 = CampiSecondaLinea::Blocco7;
using CampiSecondaLinea::Cilindro;

// The reply's data as hexadecimal text, and its fields by byte position.
class Campi {
 public:
  explicit Campi(std::string_view risposta)
      : esa_(ModGlobFunct::ConvertiTestoInEsadecimale(ModComm::EstraiDatiRisposta(risposta))) {}
  size_t Byte() const { return esa_.size() / 2; }
  std::string_view Testo(size_t pos, size_t n) const {
    if (pos * 2 >= esa_.size()) return {};
    return std::string_view(esa_).substr(pos * 2, n * 2);
  }
  uint8_t UB(size_t pos) const { return ConvertiHexInByte(Testo(pos, 1)); }
  int16_t SB(size_t pos) const { return ConvertiHexInByteSegno(Testo(pos, 1)); }
  int32_t UW(size_t pos) const { return ConvertiHexInWord(Testo(pos, 2)); }
  int16_t SW(size_t pos) const { return ConvertiHexInWordSegno(Testo(pos, 2)); }

 private:
  std::string esa_;
};

// The last n digits, or the text padded with zeros in front to n digits: every field
// goes out at its own width whatever the converter gave.
std::string Larghezza(const std::string& esa, size_t n) {
  if (esa.size() >= n) return esa.substr(esa.size() - n);
  return std::string(n - esa.size(), '0') + esa;
}

// A count: the value over its step, rounded to a whole number (halves to even); 0
// when it cannot be computed.
double Conteggio(double valore, double passo) {
  const double q = valore / passo;
  return std::isfinite(q) ? Numeri::ArrotondaPari(q) : 0;
}

// Byte fields.
std::string ByteValore(double v) { return Larghezza(ConvertiValoreInEsadecimale(v), 2); }
std::string ByteNumero(double v) { return Larghezza(ModGlobFunct::ConvertiNumeroInEsadecimale(Numeri::ArrotondaPari(v)), 2); }
std::string ByteIntero(double v) { return Larghezza(ModGlobFunct::ConvertiInteroInEsadecimale(Numeri::ArrotondaPari(v)), 2); }
// Word fields, low byte first.
std::string Parola(const std::string& esa) { return ModGlobFunct::InvertiByteEsadecimali(Larghezza(esa, 4)); }
std::string ParolaValore(double v) { return Parola(ConvertiValoreInEsadecimale(v)); }
std::string ParolaNumero(double v) { return Parola(ModGlobFunct::ConvertiNumeroInEsadecimale(Numeri::ArrotondaPari(v))); }
std::string ParolaIntero(double v) { return Parola(ModGlobFunct::ConvertiInteroInEsadecimale(Numeri::ArrotondaPari(v))); }
// The low 16 bits of a whole number, low byte first.
std::string Parola16(int32_t v) {
  const auto u = static_cast<uint16_t>(v);
  return Larghezza(ModGlobFunct::ConvertiTestoInEsadecimale(std::string{static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)}), 4);
}

std::string Dati(const std::string& esa) { return ModGlobFunct::ConvertiEsadecimaleInTesto(esa); }

}  // namespace

// ---- converters ---------------------------------------------------------------------

uint8_t ConvertiHexInByte(std::string_view testo) {
  if (testo.empty() || !ModGlobFunct::SoloEsadecimale(testo)) return 0;
  std::string t = std::string(testo) + "00";
  return static_cast<uint8_t>(std::stoi(t.substr(0, 2), nullptr, 16));
}

int16_t ConvertiHexInByteSegno(std::string_view testo) {
  const int v = ConvertiHexInByte(testo);
  return static_cast<int16_t>(v >= 128 ? v - 256 : v);
}

int32_t ConvertiHexInWord(std::string_view testo) {
  if (testo.empty() || !ModGlobFunct::SoloEsadecimale(testo)) return 0;
  std::string t = std::string(testo) + "0000";
  const int basso = std::stoi(t.substr(0, 2), nullptr, 16);
  const int alto = std::stoi(t.substr(2, 2), nullptr, 16);
  return basso + 256 * alto;
}

int16_t ConvertiHexInWordSegno(std::string_view testo) {
  const int32_t v = ConvertiHexInWord(testo);
  return static_cast<int16_t>(v >= 32768 ? v - 65536 : v);
}

std::string ConvertiValoreInEsadecimale(double valore) {
  if (!std::isfinite(valore) || valore > 2147483647.0 || valore < -2147483647.0) return "0";
  const auto v = static_cast<uint32_t>(static_cast<int64_t>(Numeri::ArrotondaPari(valore)));
  const std::string b{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                      static_cast<char>(v)};
  return ModGlobFunct::ConvertiTestoInEsadecimale(b);
}

uint8_t ConvertiSegnatoInByte(int32_t valore) {
  if (valore < -127 || valore > 127) return 0;
  return static_cast<uint8_t>(valore < 0 ? valore + 256 : valore);
}

int16_t ConvertiByteInSegnato(uint8_t valore) { return static_cast<int16_t>(valore >= 128 ? valore - 256 : valore); }

// ---- blocks -------------------------------------------------------------------------

double CalcolaCostanteGiri(const ContestoSecondaLinea& c) {
  return CalcolaCostanteGiri(c.Dati.Blocco3.Bobine, c.Dati.Blocco3.Cilindri);
}

double CalcolaCostanteGiri(int32_t a, int32_t b) {
  if (a > 8 || b > 8 || b == 0) return 1;
  return Numeri::Singolo(static_cast<double>(a * 240000000) / static_cast<double>(b * 16));
}

bool DecodificaMem1(ContestoSecondaLinea& c, std::string_view risposta) {
  if (Campi(risposta).Byte() < TR::LUNGHEZZA) return false;
  RecTempoReale& t = c.Dati.TempoReale;
  t.TempoCampione = c.Orologio.Microsecondi() / 1000;
  DecodificaCampiMem1(c.Tabelle, c.Dati.CostanteGiri, risposta, t);
  return true;
}

void DecodificaCampiMem1(const TabelleConfigScale& s, double costanteGiri, std::string_view risposta,
                         RecTempoReale& t) {
  const Campi f(risposta);
  for (size_t e = 0; e < CampiSecondaLinea::CILINDRI_MAX; ++e) {
    t.TempoBenzina[e] = f.SW(Cilindro(TR::TEMPO_BENZINA, e, 2)) * s.PassoIniezione;
    t.TempoGas[e] = f.UW(Cilindro(TR::TEMPO_GAS, e, 2)) * s.PassoIniezione;
    t.TempoIniezione3[e] = f.UW(Cilindro(TR::TEMPO_INIEZIONE3, e, 2)) * s.PassoIniezione;
    t.TempoIniezione4[e] = f.SW(Cilindro(TR::TEMPO_INIEZIONE4, e, 2)) * s.PassoIniezione;
  }
  const int32_t periodo = f.UW(TR::RPM);
  t.Rpm = periodo > 0 ? costanteGiri / periodo : 0;
  t.PressioneGas = f.UW(TR::PRESSIONE_GAS) * s.PassoPressione;
  t.Pressione2 = f.UW(TR::PRESSIONE2) * s.PassoPressione2;
  t.TensioneSonda = static_cast<float>(f.UW(TR::TENSIONE_SONDA) * TabelleConfigScale::PASSO_TENSIONE_SONDA);
  t.Chiave = f.UB(TR::CHIAVE);
  t.Elettrovalvola = f.UB(TR::ELETTROVALVOLA);
  t.Byte74 = f.UB(TR::BYTE74);
  t.LetturaLivello1 = f.UB(TR::LETTURA_LIVELLO1) * 4;
  t.LetturaLivello2 = f.UB(TR::LETTURA_LIVELLO2) * 4;
  t.TempRiduttore = f.SW(TR::TEMP_RIDUTTORE) * s.PassoTemperatura;
  t.TempGas = f.SW(TR::TEMP_GAS) * s.PassoTemperatura2;
  t.TensioneAlimentazione = f.UW(TR::TENSIONE_ALIMENTAZIONE) * s.PassoAlimentazione;
  t.ParolaStato = f.UW(TR::PAROLA_STATO);
  t.PressioneMappa = f.UW(TR::PRESSIONE_MAPPA) * s.PassoPressione2;
  t.Riservato87 = 0;
  t.ErroriPresenti = f.UB(TR::ERRORI_PRESENTI);
  t.Byte90 = f.UB(TR::BYTE90);
}

bool DecodificaBlocco2(ContestoSecondaLinea& c, std::string_view risposta) {
  const Campi f(risposta);
  if (f.Byte() < B2::LUNGHEZZA) return false;
  RecBlocco2& b = c.Dati.Blocco2;
  b.Risposta = std::string(risposta);
  b.CarburanteRichiesto = f.UB(B2::CARBURANTE_RICHIESTO);
  b.CarburanteAttuale = f.UB(B2::CARBURANTE_ATTUALE);
  b.ModoEcu = f.UB(B2::MODO_ECU);
  b.OreGas = f.UW(B2::ORE_GAS);
  b.OreProssimoService = f.UW(B2::ORE_PROSSIMO_SERVICE);
  b.OreBenzina = f.UW(B2::ORE_BENZINA);
  b.PrimoControllo = f.UB(B2::PRIMO_CONTROLLO);
  b.NumeroControlli = f.UB(B2::NUMERO_CONTROLLI);
  b.OpzioniBlocco2 = f.UB(B2::OPZIONI);
  b.IntervalloManutenzione = f.UB(B2::INTERVALLO_MANUTENZIONE);
  b.Byte13Blocco2 = f.UB(B2::BYTE13);
  return true;
}

bool DecodificaBlocco3(ContestoSecondaLinea& c, std::string_view risposta) {
  const Campi f(risposta);
  if (f.Byte() < B3::LUNGHEZZA) return false;
  const TabelleConfigScale& s = c.Tabelle;
  DatiZU315& d = c.Dati;
  RecBlocco3& b = d.Blocco3;
  b.Risposta = std::string(risposta);
  d.Blocco3Precedente = b;

  // A coil or cylinder count the ECU cannot mean is put right and written back.
  auto conteggio = [&](size_t pos, int16_t& campo, int16_t& modifica) {
    campo = f.UB(pos);
    if (campo < 1 || campo > 8) {
      campo = 4;
      modifica = 4;
      c.Richieste.RitardoScritturaBlocco3 = 1.0;
    }
  };
  conteggio(B3::BOBINE, b.Bobine, d.ModificheBlocco3.Bobine);
  conteggio(B3::CILINDRI, b.Cilindri, d.ModificheBlocco3.Cilindri);
  d.CostanteGiri = CalcolaCostanteGiri(c);

  b.TempCommutazione = f.UW(B3::TEMP_COMMUTAZIONE) * s.PassoTemperatura;
  const int32_t periodo = f.UW(B3::RPM_COMMUTAZIONE);
  b.RpmCommutazione = periodo == 65535 || periodo == 0 ? 0 : Numeri::ArrotondaPari(d.CostanteGiri / periodo);
  b.TipoIniettore = f.UB(B3::TIPO_INIETTORE);
  b.OpzioniBlocco3 = f.UB(B3::OPZIONI);
  b.TempoIniettore = f.UW(B3::TEMPO_INIETTORE) * s.PassoIniezione;
  b.TempoPwm1 = f.UB(B3::TEMPO_PWM1) * s.PassoPwm;
  b.Target = f.SB(B3::TARGET);
  b.TempoPwm2 = f.UB(B3::TEMPO_PWM2) * s.PassoPwm;
  b.TempoAttesa = f.UB(B3::TEMPO_ATTESA);
  for (size_t e = 0; e < CampiSecondaLinea::CILINDRI_MAX; ++e) {
    b.StatoIniettori[e] = f.UB(Cilindro(B3::STATO_INIETTORI, e, 1));
    b.OffsetIniettori[e] = f.SW(Cilindro(B3::OFFSET_INIETTORI, e, 2)) * s.PassoIniezione;
  }
  b.TipoSensoreLivello = f.UB(B3::TIPO_SENSORE_LIVELLO);
  b.Byte39Blocco3 = f.UB(B3::BYTE39);
  for (size_t i = 0; i < B3::NUMERO_SOGLIE; ++i) {
    // A threshold above 32,767 does not fit the record: the element keeps its value.
    const int32_t v = f.UW(B3::SOGLIE_LIVELLO + 2 * i);
    if (v <= INT16_MAX) b.SoglieLivello[i] = static_cast<int16_t>(v);
  }
  b.MinimoApertura = f.UB(B3::MINIMO_APERTURA);
  b.IsteresiDecelerazione = f.UB(B3::ISTERESI_DECELERAZIONE) * 100;
  b.SequenzaCommutazione = f.UB(B3::SEQUENZA_COMMUTAZIONE);
  b.RitardoCommutazione = f.UW(B3::RITARDO_COMMUTAZIONE) * s.PassoTimer;
  b.MinDiffCorrezione = f.UB(B3::MIN_DIFF_CORREZIONE);
  b.MaxValCorrezione = f.UB(B3::MAX_VAL_CORREZIONE);
  b.ForzaCommutazione = f.UW(B3::FORZA_COMMUTAZIONE) * s.PassoTimer;
  b.TipoSondaLambda = f.UB(B3::TIPO_SONDA_LAMBDA);
  b.PressioneFineGas = f.UW(B3::PRESSIONE_FINE_GAS) * s.PassoPressione;
  b.RitardoFineGas = f.UW(B3::RITARDO_FINE_GAS) * s.PassoTimer;
  b.AbilMinPotenza = f.UB(B3::ABIL_MIN_POTENZA) == 1 ? 1 : 0;
  b.GasVuoto = f.UB(B3::GAS_VUOTO);
  b.SogliaMaxPotenza = f.UB(B3::SOGLIA_MAX_POTENZA) * 100;
  b.SogliaMinPotenzaL = f.UB(B3::SOGLIA_MIN_POTENZA_L) * 100;
  b.SogliaMinPotenzaH = f.UB(B3::SOGLIA_MIN_POTENZA_H) * 100;
  b.TipoSensoreTemp = f.UB(B3::TIPO_SENSORE_TEMP);
  b.TipoSensorePressione = f.UB(B3::TIPO_SENSORE_PRESSIONE);
  b.BadBit = f.UB(B3::BAD_BIT);

  d.Blocco3Cambiato = ConfrontaBlocco3(b, d.Blocco3Precedente);
  return true;
}

bool ConfrontaBlocco3(const RecBlocco3& a, const RecBlocco3& b) {
  return a.Bobine != b.Bobine || a.Cilindri != b.Cilindri || a.TempCommutazione != b.TempCommutazione ||
         a.RpmCommutazione != b.RpmCommutazione || a.TipoIniettore != b.TipoIniettore ||
         a.OpzioniBlocco3 != b.OpzioniBlocco3 || a.TempoIniettore != b.TempoIniettore || a.TempoPwm1 != b.TempoPwm1 ||
         a.Target != b.Target || a.TempoPwm2 != b.TempoPwm2 || a.TempoAttesa != b.TempoAttesa ||
         a.StatoIniettori != b.StatoIniettori || a.OffsetIniettori != b.OffsetIniettori ||
         a.TipoSensoreLivello != b.TipoSensoreLivello || a.Byte39Blocco3 != b.Byte39Blocco3 ||
         a.SoglieLivello != b.SoglieLivello || a.MinimoApertura != b.MinimoApertura ||
         a.IsteresiDecelerazione != b.IsteresiDecelerazione || a.SequenzaCommutazione != b.SequenzaCommutazione ||
         a.RitardoCommutazione != b.RitardoCommutazione || a.MinDiffCorrezione != b.MinDiffCorrezione ||
         a.MaxValCorrezione != b.MaxValCorrezione || a.ForzaCommutazione != b.ForzaCommutazione ||
         a.TipoSondaLambda != b.TipoSondaLambda || a.PressioneFineGas != b.PressioneFineGas ||
         a.RitardoFineGas != b.RitardoFineGas || a.AbilMinPotenza != b.AbilMinPotenza || a.GasVuoto != b.GasVuoto ||
         a.SogliaMaxPotenza != b.SogliaMaxPotenza || a.SogliaMinPotenzaL != b.SogliaMinPotenzaL ||
         a.SogliaMinPotenzaH != b.SogliaMinPotenzaH || a.TipoSensoreTemp != b.TipoSensoreTemp ||
         a.TipoSensorePressione != b.TipoSensorePressione || a.BadBit != b.BadBit;
}

std::string CodificaBlocco2(ContestoSecondaLinea& c, RecBlocco2& b, RecBlocco2& m) {
  namespace N = NessunaModifica;
  std::string esa;
  if (m.CarburanteRichiesto != N::BYTE) {
    b.CarburanteRichiesto = m.CarburanteRichiesto;
    m.CarburanteRichiesto = N::BYTE;
  }
  esa += ByteValore(b.CarburanteRichiesto);
  esa += ByteValore(b.CarburanteAttuale);
  esa += ByteNumero(b.ModoEcu);
  for (auto [campo, modifica] : {std::pair{&b.OreGas, &m.OreGas}, std::pair{&b.OreProssimoService, &m.OreProssimoService},
                                 std::pair{&b.OreBenzina, &m.OreBenzina}}) {
    if (*modifica != N::ORE) {
      *campo = *modifica;
      *modifica = N::ORE;
    }
    esa += Parola16(*campo);
  }
  auto byteOre = [&](uint8_t& campo, uint8_t& modifica) {
    if (modifica != N::ORE) {
      campo = modifica;
      modifica = N::ORE;
    }
    esa += Larghezza(ModGlobFunct::ConvertiTestoInEsadecimale(std::string(1, static_cast<char>(campo))), 2);
  };
  byteOre(b.PrimoControllo, m.PrimoControllo);
  byteOre(b.NumeroControlli, m.NumeroControlli);
  const bool sospensione = c.Dati.SospensioneAdattivitaInCoda && (m.OpzioniBlocco2 & B2::BIT_SEMPRE_1) != 0;
  c.Dati.SospensioneAdattivitaInCoda = false;
  if (m.OpzioniBlocco2 != 0) {
    b.OpzioniBlocco2 ^= m.OpzioniBlocco2;
    m.OpzioniBlocco2 = 0;
  }
  b.OpzioniBlocco2 = static_cast<uint8_t>(b.OpzioniBlocco2 & ~B2::BIT_SEMPRE_0);
  if (!sospensione) b.OpzioniBlocco2 |= B2::BIT_SEMPRE_1;
  esa += ByteValore(b.OpzioniBlocco2);
  byteOre(b.IntervalloManutenzione, m.IntervalloManutenzione);
  esa += ByteValore(b.Byte13Blocco2);
  return Dati(esa);
}

std::string CodificaBlocco3(ContestoSecondaLinea& c, RecBlocco3& b, RecBlocco3& m) {
  namespace N = NessunaModifica;
  const TabelleConfigScale& s = c.Tabelle;
  DatiZU315& d = c.Dati;
  std::string esa;

  // A new coil or cylinder count changes the rpm constant: the switch-over rpm is
  // merged again below and goes out as the period of the new engine layout.
  auto conteggio = [&](int16_t& campo, int16_t& modifica, bool cilindri) {
    if (modifica >= 0) {
      campo = modifica;
      modifica = static_cast<int16_t>(N::INTERO);
      d.CostanteGiri = CalcolaCostanteGiri(c);
      m.RpmCommutazione = b.RpmCommutazione;
      if (cilindri) d.RicaricaPagineBlocco3 = true;
    }
    esa += ByteValore(campo);
  };
  auto reale = [&](double& campo, double& modifica) {
    if (modifica > N::REALE) {
      campo = modifica;
      modifica = N::REALE;
    }
  };
  auto intero = [&](auto& campo, auto& modifica) {
    if (modifica >= 0) {
      campo = modifica;
      modifica = static_cast<std::remove_reference_t<decltype(modifica)>>(N::INTERO);
    }
  };
  auto byteFisso = [&](uint8_t& campo, uint8_t& modifica) {
    if (modifica != N::BYTE) {
      campo = modifica;
      modifica = N::BYTE;
    }
  };

  conteggio(b.Bobine, m.Bobine, false);
  conteggio(b.Cilindri, m.Cilindri, true);
  reale(b.TempCommutazione, m.TempCommutazione);
  esa += ParolaValore(Conteggio(b.TempCommutazione, s.PassoTemperatura));
  if (m.RpmCommutazione > N::REALE) {
    b.RpmCommutazione = m.RpmCommutazione;
    m.RpmCommutazione = N::REALE;
    d.CostanteGiri = CalcolaCostanteGiri(c);
  }
  {
    const double periodo = b.RpmCommutazione == 0 ? 0 : Numeri::ArrotondaPari(d.CostanteGiri / b.RpmCommutazione);
    esa += b.RpmCommutazione == 0 || !std::isfinite(periodo) || periodo > 65535 ? "FFFF" : ParolaValore(periodo);
  }
  byteFisso(b.TipoIniettore, m.TipoIniettore);
  esa += ByteValore(b.TipoIniettore);
  byteFisso(b.OpzioniBlocco3, m.OpzioniBlocco3);
  esa += ByteValore(b.OpzioniBlocco3);
  reale(b.TempoIniettore, m.TempoIniettore);
  esa += ParolaNumero(Conteggio(b.TempoIniettore, s.PassoIniezione));
  if (m.TempoPwm1 < N::PWM) {
    b.TempoPwm1 = m.TempoPwm1;
    m.TempoPwm1 = N::PWM;
  }
  esa += ByteNumero(Conteggio(b.TempoPwm1, s.PassoPwm));
  if (m.Target < N::BYTE_INTERO) {
    b.Target = m.Target;
    m.Target = N::BYTE_INTERO;
  }
  esa += ByteIntero(b.Target);
  if (m.TempoPwm2 < N::PWM) {
    b.TempoPwm2 = m.TempoPwm2;
    m.TempoPwm2 = N::PWM;
  }
  esa += ByteNumero(Conteggio(b.TempoPwm2, s.PassoPwm));
  if (m.TempoAttesa < N::BYTE_INTERO) {
    b.TempoAttesa = m.TempoAttesa;
    m.TempoAttesa = N::BYTE_INTERO;
  }
  esa += ByteValore(b.TempoAttesa);
  for (size_t i = 0; i < CampiSecondaLinea::CILINDRI_MAX; ++i) {
    const size_t e = 7 - i;
    byteFisso(b.StatoIniettori[e], m.StatoIniettori[e]);
    esa += ByteNumero(b.StatoIniettori[e]);
  }
  for (size_t i = 0; i < CampiSecondaLinea::CILINDRI_MAX; ++i) {
    const size_t e = 7 - i;
    if (m.OffsetIniettori[e] != N::OFFSET) {
      b.OffsetIniettori[e] = m.OffsetIniettori[e];
      m.OffsetIniettori[e] = N::OFFSET;
    }
    esa += ParolaIntero(Conteggio(b.OffsetIniettori[e], s.PassoIniezione));
  }
  byteFisso(b.TipoSensoreLivello, m.TipoSensoreLivello);
  esa += ByteNumero(b.TipoSensoreLivello);
  esa += ByteNumero(b.Byte39Blocco3);
  for (size_t i = 0; i < B3::NUMERO_SOGLIE; ++i) {
    intero(b.SoglieLivello[i], m.SoglieLivello[i]);
    esa += ParolaNumero(b.SoglieLivello[i]);
  }
  intero(b.MinimoApertura, m.MinimoApertura);
  esa += ByteNumero(b.MinimoApertura);
  intero(b.IsteresiDecelerazione, m.IsteresiDecelerazione);
  esa += ByteValore(b.IsteresiDecelerazione / 100);
  intero(b.SequenzaCommutazione, m.SequenzaCommutazione);
  esa += ByteValore(b.SequenzaCommutazione);
  reale(b.RitardoCommutazione, m.RitardoCommutazione);
  esa += ParolaValore(Conteggio(b.RitardoCommutazione, s.PassoTimer));
  intero(b.MinDiffCorrezione, m.MinDiffCorrezione);
  esa += ByteValore(b.MinDiffCorrezione);
  intero(b.MaxValCorrezione, m.MaxValCorrezione);
  esa += ByteValore(b.MaxValCorrezione);
  reale(b.ForzaCommutazione, m.ForzaCommutazione);
  esa += ParolaValore(Conteggio(b.ForzaCommutazione, s.PassoTimer));
  intero(b.TipoSondaLambda, m.TipoSondaLambda);
  esa += ByteNumero(b.TipoSondaLambda);
  reale(b.PressioneFineGas, m.PressioneFineGas);
  esa += ParolaValore(Conteggio(b.PressioneFineGas, s.PassoPressione));
  reale(b.RitardoFineGas, m.RitardoFineGas);
  esa += ParolaValore(Conteggio(b.RitardoFineGas, s.PassoTimer));
  intero(b.AbilMinPotenza, m.AbilMinPotenza);
  esa += ByteValore(b.AbilMinPotenza);
  intero(b.GasVuoto, m.GasVuoto);
  esa += ByteValore(b.GasVuoto);
  intero(b.SogliaMaxPotenza, m.SogliaMaxPotenza);
  esa += ByteValore(b.SogliaMaxPotenza / 100);
  intero(b.SogliaMinPotenzaL, m.SogliaMinPotenzaL);
  esa += ByteValore(b.SogliaMinPotenzaL / 100);
  intero(b.SogliaMinPotenzaH, m.SogliaMinPotenzaH);
  esa += ByteValore(b.SogliaMinPotenzaH / 100);
  byteFisso(b.TipoSensoreTemp, m.TipoSensoreTemp);
  esa += ByteValore(b.TipoSensoreTemp);
  byteFisso(b.TipoSensorePressione, m.TipoSensorePressione);
  esa += ByteValore(b.TipoSensorePressione);
  byteFisso(b.BadBit, m.BadBit);
  esa += ByteValore(b.BadBit);
  return Dati(esa);
}

namespace {

// Every field of three records of block 2, resp. block 3, side by side (the reply
// text aside): f(a, b, m) with a field of `a` and the same field of `b` and `m`.
#define GSK_CAMPO(x) f(a.x, b.x, m.x)
#define GSK_CAMPI(x)                                             \
  for (size_t i = 0; i < a.x.size(); ++i) f(a.x[i], b.x[i], m.x[i])

template <typename F>
void PerOgniCampo(RecBlocco2& a, const RecBlocco2& b, const RecBlocco2& m, F&& f) {
  GSK_CAMPO(CarburanteRichiesto);
  GSK_CAMPO(CarburanteAttuale);
  GSK_CAMPO(ModoEcu);
  GSK_CAMPO(OreGas);
  GSK_CAMPO(OreProssimoService);
  GSK_CAMPO(OreBenzina);
  GSK_CAMPO(PrimoControllo);
  GSK_CAMPO(NumeroControlli);
  GSK_CAMPO(OpzioniBlocco2);
  GSK_CAMPO(IntervalloManutenzione);
  GSK_CAMPO(Byte13Blocco2);
}

template <typename F>
void PerOgniCampo(RecBlocco3& a, const RecBlocco3& b, const RecBlocco3& m, F&& f) {
  GSK_CAMPO(Bobine);
  GSK_CAMPO(Cilindri);
  GSK_CAMPO(TempCommutazione);
  GSK_CAMPO(RpmCommutazione);
  GSK_CAMPO(TipoIniettore);
  GSK_CAMPO(OpzioniBlocco3);
  GSK_CAMPO(TempoIniettore);
  GSK_CAMPO(TempoPwm1);
  GSK_CAMPO(Target);
  GSK_CAMPO(TempoPwm2);
  GSK_CAMPO(TempoAttesa);
  GSK_CAMPI(StatoIniettori);
  GSK_CAMPI(OffsetIniettori);
  GSK_CAMPO(TipoSensoreLivello);
  GSK_CAMPO(Byte39Blocco3);
  GSK_CAMPI(SoglieLivello);
  GSK_CAMPO(MinimoApertura);
  GSK_CAMPO(IsteresiDecelerazione);
  GSK_CAMPO(SequenzaCommutazione);
  GSK_CAMPO(RitardoCommutazione);
  GSK_CAMPO(MinDiffCorrezione);
  GSK_CAMPO(MaxValCorrezione);
  GSK_CAMPO(ForzaCommutazione);
  GSK_CAMPO(TipoSondaLambda);
  GSK_CAMPO(PressioneFineGas);
  GSK_CAMPO(RitardoFineGas);
  GSK_CAMPO(AbilMinPotenza);
  GSK_CAMPO(GasVuoto);
  GSK_CAMPO(SogliaMaxPotenza);
  GSK_CAMPO(SogliaMinPotenzaL);
  GSK_CAMPO(SogliaMinPotenzaH);
  GSK_CAMPO(TipoSensoreTemp);
  GSK_CAMPO(TipoSensorePressione);
  GSK_CAMPO(BadBit);
}

#undef GSK_CAMPI
#undef GSK_CAMPO

// The markers are exact constants, so a field is pending when it differs from its
// marker at all.
template <typename R>
bool Pendenti(const R& modifiche, const R& vuote) {
  bool pendenti = false;
  R copia = modifiche;
  PerOgniCampo(copia, vuote, vuote, [&](const auto& a, const auto& b, const auto&) { pendenti = pendenti || a != b; });
  return pendenti;
}

// The fields of `attuali` at their marker take the edit kept in `tenute`; a field
// edited again meanwhile keeps the newer edit.
template <typename R>
void Riprendi(R& attuali, const R& tenute, const R& vuote) {
  PerOgniCampo(attuali, tenute, vuote, [](auto& a, const auto& t, const auto& m) {
    if (a == m) a = t;
  });
}

}  // namespace

RecBlocco2 ModificheVuoteBlocco2() {
  namespace N = NessunaModifica;
  RecBlocco2 m2{};
  m2.CarburanteRichiesto = m2.CarburanteAttuale = m2.ModoEcu = m2.Byte13Blocco2 = N::BYTE;
  return m2;
}

RecBlocco3 ModificheVuoteBlocco3() {
  namespace N = NessunaModifica;
  RecBlocco3 m{};
  m.Bobine = m.Cilindri = static_cast<int16_t>(N::INTERO);
  m.TempCommutazione = m.RpmCommutazione = N::REALE;
  m.TipoIniettore = m.OpzioniBlocco3 = N::BYTE;
  m.TempoIniettore = N::REALE;
  m.TempoPwm1 = m.TempoPwm2 = N::PWM;
  m.Target = m.TempoAttesa = N::BYTE_INTERO;
  m.StatoIniettori.fill(N::BYTE);
  m.OffsetIniettori.fill(N::OFFSET);
  m.TipoSensoreLivello = m.Byte39Blocco3 = N::BYTE;
  m.SoglieLivello.fill(static_cast<int16_t>(N::INTERO));
  m.MinimoApertura = static_cast<int16_t>(N::INTERO);
  m.IsteresiDecelerazione = m.SequenzaCommutazione = N::INTERO;
  m.RitardoCommutazione = N::REALE;
  m.MinDiffCorrezione = m.MaxValCorrezione = N::INTERO;
  m.ForzaCommutazione = N::REALE;
  m.TipoSondaLambda = static_cast<int16_t>(N::INTERO);
  m.PressioneFineGas = m.RitardoFineGas = N::REALE;
  m.AbilMinPotenza = m.GasVuoto = static_cast<int16_t>(N::INTERO);
  m.SogliaMaxPotenza = m.SogliaMinPotenzaL = m.SogliaMinPotenzaH = N::INTERO;
  m.TipoSensoreTemp = m.TipoSensorePressione = m.BadBit = N::BYTE;
  return m;
}

void AzzeraModificheBlocchi(ContestoSecondaLinea& c) {
  c.Dati.ModificheBlocco2 = ModificheVuoteBlocco2();
  c.Dati.SospensioneAdattivitaInCoda = false;
  c.Dati.ModificheBlocco3 = ModificheVuoteBlocco3();
}

bool ModifichePendenti(const RecBlocco2& modifiche) { return Pendenti(modifiche, ModificheVuoteBlocco2()); }
bool ModifichePendenti(const RecBlocco3& modifiche) { return Pendenti(modifiche, ModificheVuoteBlocco3()); }

void RiprendiModifiche(RecBlocco2& attuali, const RecBlocco2& tenute) {
  Riprendi(attuali, tenute, ModificheVuoteBlocco2());
}
void RiprendiModifiche(RecBlocco3& attuali, const RecBlocco3& tenute) {
  Riprendi(attuali, tenute, ModificheVuoteBlocco3());
}

void VerificaVersioneBlocco7(ContestoSecondaLinea& c) {
  const auto& soglia = c.Tabelle.VersioneBlocco7;
  const ClsComm& p = c.Comm;
  c.Dati.Blocco7Supportato = p.FirmwareEcuVersNum() >= soglia[0] && p.FirmwareEcuYearNum() >= soglia[1] &&
                             p.FirmwareEcuMonthNum() >= soglia[2];
}

void VerificaVersioneSmagrimento(ContestoSecondaLinea& c) {
  c.Dati.SmagrimentoSupportato = c.Comm.FirmwareEcuVersNum() >= c.Tabelle.VersioneSmagrimento;
}

int32_t IndiceComboTipoSequenza(const ContestoSecondaLinea& c) {
  const std::string& b7 = c.Dati.Blocco7;
  if (b7.size() <= B7::TIPO_SEQUENZA) return -1;
  const auto v = static_cast<uint8_t>(b7[B7::TIPO_SEQUENZA]);
  return v <= 2 ? v : -1;
}

void CollegaGanciRisposta(ContestoSecondaLinea& c) {
  GanciRisposta& g = c.Ganci;
  g.DecodificaMem1 = [](ContestoSecondaLinea& k, std::string_view r) { DecodificaMem1(k, r); };
  g.DecodificaBlocco2 = [](ContestoSecondaLinea& k, std::string_view r) { DecodificaBlocco2(k, r); };
  g.DecodificaBlocco3 = [](ContestoSecondaLinea& k, std::string_view r) { DecodificaBlocco3(k, r); };
  g.ScrittoBlocco2 = [](ContestoSecondaLinea& k, std::string_view) {
    k.Dati.ModificheBlocco2.CarburanteRichiesto = NessunaModifica::BYTE;
    k.Dati.ModificheBlocco2.CarburanteAttuale = NessunaModifica::BYTE;
  };
  g.DecodificaFirmwareEcu = [](ContestoSecondaLinea& k, std::string_view r) { ModComm::DecodificaFirmwareEcu(k, r); };
  g.LettoBlocco7 = [](ContestoSecondaLinea& k, std::string_view r) { k.Dati.Blocco7 = ModComm::EstraiDatiRisposta(r); };
  g.ScrittoBlocco7 = [](ContestoSecondaLinea& k, std::string_view) { k.Dati.Blocco7 = k.Dati.Blocco7DaScrivere; };
}

}  // namespace ModZU315
