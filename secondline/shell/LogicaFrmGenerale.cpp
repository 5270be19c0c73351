/*
 * Turns the decoded live data into the texts, bar values, LED colours and cursor position of the
 * General page, and runs the checks that follow a complete first reading. Injection times, rpm and
 * switch LEDs depend on earlier passes: they read and rewrite StatoLiveGenerale, so an extra call
 * moves a filter, history or blink on. The other display functions work from their arguments
 * alone. The checks at the end edit working copies or arm a delayed request in Richieste, and
 * leave the sending to the link layer.
 */
#include "secondline/shell/LogicaFrmGenerale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/CampiSecondaLinea.h"
#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "secondline/link/ModComm.h"
#include "secondline/model/ModZU315.h"
#include "secondline/model/ModZU315Correzione.h"

namespace LogicaFrmGenerale {
namespace {

std::string Numero(double v, int decimali, int cifre, const std::string& sep) {
  return ModGlobFunct::FormattaNumero(v, decimali, cifre, sep);
}
std::string Tempo(double v, const std::string& sep) { return Numero(v, 2, 2, sep); }

// Runs from the oldest entry down, so each value is moved before its place is overwritten.
// Stopping at 1 also keeps the unsigned j - 1 from wrapping.
template <size_t N>
void Scorri(std::array<double, N>& storico, double nuovo) {
  for (size_t j = N - 1; j >= 1; --j) storico[j] = storico[j - 1];
  storico[0] = nuovo;
}

}  // namespace

bool IniettoreAGas(const DatiZU315& d, int i) {
  if (i < 0 || i > 7) return false;
  const uint8_t stato = d.Blocco3.StatoIniettori[static_cast<size_t>(i)];
  return (stato == 3 || stato == 4) && d.Blocco2.CarburanteRichiesto == 3;
}

// The order matters: filters first, then the bars, the means, the texts and last the histories.
// Bars and single-injector texts use the smoothed times, while the means are built from the raw
// times of this pass.
TempiIniezione AggiornaTempiIniezione(StatoLiveGenerale& s, const DatiZU315& d, int sceltaInj,
                                      const std::string& sep) {
  const RecTempoReale& t = d.TempoReale;
  const bool chiave = t.Chiave != 0;
  for (size_t i = 0; i < 8; ++i) {
    if (!chiave) {
      s.TempoGasFiltrato[i] = 0;
      s.TempoBenzinaFiltrato[i] = 0;
    } else {
      // Each pass averages the new sample with the previous result. A steady 8 ms starting from 0
      // gives 4, 6, 7 and so on; the reset above makes the filter start from 0 again after key
      // off.
      s.TempoGasFiltrato[i] = (t.TempoGas[i] + s.TempoGasFiltrato[i]) / 2;
      s.TempoBenzinaFiltrato[i] = (t.TempoBenzina[i] + s.TempoBenzinaFiltrato[i]) / 2;
    }
  }
  TempiIniezione r;
  for (size_t i = 0; i < 8; ++i) {
    r.BarraBenzina[i] = s.TempoBenzinaFiltrato[i];
    r.BarraGas[i] = chiave && IniettoreAGas(d, static_cast<int>(i)) ? s.TempoGasFiltrato[i] : 0;
  }
  s.TempoGasMedio = 0;
  s.TempoBenzinaMedio = 0;
  s.TempoGasPrimoIniettore = IniettoreAGas(d, 0) && chiave ? s.TempoGasFiltrato[0] : 0;
  const int cilindri = d.Blocco3.Cilindri;
  // A count beyond the eight injectors contributes only its first eight.
  for (int i = 0; i < cilindri && i < 8; ++i) {
    const size_t k = static_cast<size_t>(i);
    s.TempoBenzinaMedio += t.TempoBenzina[k];
    // The gas mean adds petrol time plus TempoIniezione4, not TempoGas. A cylinder on petrol adds
    // nothing here but still counts in the divisor: two of four cylinders on gas at 6 ms each give
    // 12 / 4 = 3.
    if (IniettoreAGas(d, i)) s.TempoGasMedio += t.TempoBenzina[k] + t.TempoIniezione4[k];
  }
  // Guards the division against a cylinder count of 0, and with the key off discards the raw sums
  // just collected.
  if (cilindri > 0 && chiave) {
    s.TempoBenzinaMedio /= cilindri;
    s.TempoGasMedio /= cilindri;  // over every cylinder, not only those on gas
  } else {
    s.TempoBenzinaMedio = 0;
    s.TempoGasMedio = 0;
    // The bars are already filled at this point, so this clearing reaches the petrol texts, the
    // injector 1 history and the next pass's filter.
    for (size_t i = 0; i < 8; ++i) s.TempoBenzinaFiltrato[i] = 0;
  }

  const uint8_t taglio = d.Blocco2.Byte13Blocco2;
  if (taglio == 0) {
    r.Gas1 = Tempo(s.TempoGasPrimoIniettore, sep);
    r.Benzina1 = Tempo(s.TempoBenzinaFiltrato[0], sep);
  } else {
    r.Gas1 = C_OFF;
    r.Benzina1 = C_OFF;
  }
  // A choice outside 0..8 enters neither branch and leaves both optionals empty.
  if (sceltaInj == 0) {
    r.Gas0 = Tempo(s.TempoGasMedio, sep);
    r.Benzina0 = Tempo(s.TempoBenzinaMedio, sep);
  } else if (sceltaInj >= 1 && sceltaInj <= 8) {
    const size_t k = static_cast<size_t>(sceltaInj - 1);
    if (chiave) {
      r.Gas0 = Tempo(IniettoreAGas(d, sceltaInj - 1) ? s.TempoGasFiltrato[k] : 0, sep);
      r.Benzina0 = Tempo(s.TempoBenzinaFiltrato[k], sep);
    } else {
      r.Gas0 = Tempo(0, sep);
      r.Benzina0 = Tempo(0, sep);
    }
  }
  // Gas0 and Benzina0 are set together above, so testing one is enough. Without the test, C_OFF
  // would overwrite the texts the boxes must keep when nothing is selected.
  if (taglio == 1 && r.Gas0) {
    r.Gas0 = C_OFF;
    r.Benzina0 = C_OFF;
  }

  // Done last so that the histories take the final values, zeros included when the key is off.
  // Their time span depends on how often this function is called.
  Scorri(s.StoricoTempoBenzinaMedio, s.TempoBenzinaMedio);
  Scorri(s.StoricoTempoBenzina1, s.TempoBenzinaFiltrato[0]);
  Scorri(s.StoricoTempoGas1, s.TempoGasPrimoIniettore);
  return r;
}

std::string AggiornaGiri(StatoLiveGenerale& s, const RecTempoReale& t, const std::string& sep) {
  if (t.Chiave == 0) {
    s.GiriFiltrati = 0;
    return "0000";
  }
  // Same halving filter as the injection times: a steady 800 rpm after key on shows 400, 600, 700
  // and approaches 800.
  s.GiriFiltrati = (t.Rpm + s.GiriFiltrati) / 2;
  return Numero(s.GiriFiltrati, 0, 4, sep);
}

Temperature TestiTemperature(const RecTempoReale& t, const std::string& tagGas, const std::string& sep) {
  Temperature r;
  r.Vaporizzatore = Numero(t.TempRiduttore, 0, 2, sep);
  r.Gas = tagGas == NESSUN_VALORE ? std::string(NESSUN_VALORE) : Numero(t.TempGas, 0, 2, sep);
  return r;
}

std::string TestoPressione(const DatiZU315& d, const std::string& sep) {
  if (d.Blocco3.GasVuoto == 0 || d.Blocco2.CarburanteAttuale == 0) return NESSUN_VALORE;
  const double mbar = d.TempoReale.PressioneGas;
  // The reading is in mbar and shown in thousands: 1250 becomes 1.25. Anything under 0.01,
  // negative readings included, shows as zero.
  return Numero(mbar < 0.01 ? 0.0 : mbar / 1000, 3, 1, sep);
}

std::string TestoAlimentazione(const RecTempoReale& t, const std::string& sep) {
  return Numero(t.TensioneAlimentazione < 1 ? 0.0 : t.TensioneAlimentazione, 1, 1, sep);
}

// The travel is the scale's width less one cursor width at each end, and the reading is mapped
// onto it in proportion. With scale left 100, width 1200, cursor 100 and range 0..1000, a reading
// of 500 gives travel 1000, x 500 and Left 100 + 100 + 500 - 50 = 650.
std::optional<int32_t> MoveLaLambda(int32_t landa, int32_t sinistraScala, int32_t larghezzaScala,
                                    int32_t larghezzaCursore, int32_t minimo, int32_t massimo) {
  if (massimo == minimo) return std::nullopt;  // no range: the cursor stays
  const float c = static_cast<float>(larghezzaCursore);
  const float corsa = static_cast<float>(larghezzaScala) - 2 * c;
  float x = static_cast<float>(
      Numeri::ArrotondaPari(corsa / static_cast<float>(massimo - minimo) * static_cast<float>(landa - minimo)));
  // A reading outside the range parks the cursor at the nearer end instead of leaving the scale.
  if (x > corsa) {
    x = static_cast<float>(Numeri::ArrotondaPari(corsa));
  } else if (x < 0) {
    x = 0;
  }
  return static_cast<int32_t>(Numeri::ArrotondaPari(c + static_cast<float>(sinistraScala) + x - c / 2));
}

Lambda AggiornaLambda(const ContestoSecondaLinea& c, int32_t sinistraScala, int32_t larghezzaScala,
                      int32_t larghezzaCursore, const std::string& sep) {
  Lambda r;
  // Just the low four bits select the sensor type; the upper bits of the byte are ignored here.
  const int16_t tipo = static_cast<int16_t>(c.Dati.Blocco3.TipoSondaLambda & 15);
  if (tipo == 0) return r;
  r.Visibile = true;
  const float v = c.Dati.TempoReale.TensioneSonda;
  r.Testo = Numero(v, 3, 1, sep);
  const auto& tab = c.Tabelle.TabellaSondeLambda;
  // The empty test must come first: size() - 1 is unsigned and would wrap to a huge number,
  // letting any type through. From here on an early return still shows the group and its text,
  // without a cursor position.
  if (tab.empty() || static_cast<size_t>(tipo) > tab.size() - 1) return r;
  const int16_t idx = ModZU315::TrovaIndiceSondaLambda(c, tipo);
  if (idx < 0 || static_cast<size_t>(idx) >= tab.size()) return r;  // an id not in the table
  // The table's limits are in millivolts, so a probe voltage of 0.45 is compared as 450.
  const int32_t mv = static_cast<int32_t>(Numeri::ArrotondaPari(static_cast<double>(v) * 1000));
  r.SinistraCursore = MoveLaLambda(mv, sinistraScala, larghezzaScala, larghezzaCursore,
                                   tab[static_cast<size_t>(idx)].TensioneMin, tab[static_cast<size_t>(idx)].TensioneMax);
  return r;
}

LedCommutatore AggiornaLedCommutatore(StatoLiveGenerale& s, const DatiZU315& d, double adesso) {
  // At most one step per call, and the next one is timed from now, so a late call does not trigger
  // a burst of steps. The phase runs 0, 1, 2, 3 and back to 0.
  if (adesso > s.ProssimoLampeggio) {
    s.ProssimoLampeggio = adesso + s.IntervalloLampeggio;
    s.FaseLampeggio = static_cast<uint8_t>(s.FaseLampeggio >= 3 ? 0 : s.FaseLampeggio + 1);
  }
  // One pair of status word bits per LED, low bit first. Both set means steady green, neither
  // means black, and one alone means blinking.
  static constexpr std::array<std::array<int32_t, 2>, 4> BIT{{{256, 512}, {64, 128}, {16, 32}, {4, 8}}};
  const int32_t parola = d.TempoReale.ParolaStato;
  LedCommutatore r;
  for (size_t n = 0; n < 4; ++n) {
    const bool basso = (parola & BIT[n][0]) != 0;
    const bool alto = (parola & BIT[n][1]) != 0;
    bool verde = false;
    if (basso && alto) {
      verde = true;
    } else if (alto) {
      // Phase bit 1 is set in phases 2 and 3, so the high bit alone blinks slowly: two steps dark,
      // two green. The low bit alone follows phase bit 0 and changes at every step.
      verde = (s.FaseLampeggio & 2) != 0;
    } else if (basso) {
      verde = (s.FaseLampeggio & 1) != 0;
    }
    r.Led[n] = verde ? ColoreLed::Verde : ColoreLed::Nero;
    // Set for the first LED alone, and just in the dark part of its blink; a steady or unlit LED
    // leaves it false.
    if (n == 0) r.CalCommOpaco = basso != alto && !verde;
  }
  r.DidascaliaGasOpaca = d.Blocco2.CarburanteAttuale == 3;
  return r;
}

std::optional<bool> StatoSpia(uint8_t stato) {
  if (stato == 0) return false;
  if (stato == 1) return true;
  return std::nullopt;
}

std::string TestoOrologio(double giorni) {
  // The small addition keeps a whole second that floating point left a hair short from being
  // floored to the one before. Negative spans count as 0, and hours wrap at 24: 1.5 days is 129600
  // s, 36 hours, shown as 12:00:00.
  const double secondiTotali = std::floor(std::max(0.0, giorni) * 86400.0 + 1e-6);
  const auto s = static_cast<int64_t>(secondiTotali);
  const int64_t ore = (s / 3600) % 24;
  char testo[32];
  std::snprintf(testo, sizeof testo, "Time: %lld:%02lld:%02lld", static_cast<long long>(ore),
                static_cast<long long>((s / 60) % 60), static_cast<long long>(s % 60));
  return testo;
}

bool CompensazioneAttiva(const TabelleSecondaLinea& t) {
  const size_t abil = TabelleSecondaLinea::VOCI_COMPENSAZIONE - 2;
  return t.CompTempGas[abil] != 0 || t.CompTempRid[abil] != 0 || t.CompPress[abil] != 0 || t.CompSmag[abil] != 0;
}

bool MappaDinamicaAttiva(const DatiZU315& d) { return (d.Blocco2.OpzioniBlocco2 & CampiSecondaLinea::Blocco2::BIT_MAPPA_DINAMICA) != 0; }

int AttesaTaratura(RecStatoTaratura& t, const DatiZU315& d) {
  // Key off is tested first, so it wins over slave mode.
  const int messaggio = d.TempoReale.Chiave == 0 ? 17 : d.Blocco2.ModoEcu == 1 ? 18 : 30;
  // In this state the abort is immediate and the countdown is left untouched. Otherwise the first
  // call loads 9, the next eight bring it down to 1, and the tenth aborts and clears it.
  if (t.Stato == TARA_STATO_03) {
    t.Stato = TARA_ANNULLA;
  } else if (t.ContatoreAttesa == 0) {
    t.ContatoreAttesa = 9;
  } else if (t.ContatoreAttesa == 1) {
    t.Stato = TARA_ANNULLA;
    t.ContatoreAttesa = 0;
  } else {
    t.ContatoreAttesa -= 1;
  }
  return messaggio;
}

std::string VoceDopoErroriEcu(const ContestoSecondaLinea& c, size_t k) {
  const auto& testi = c.Dizionario.TestiDizionario;
  if (c.Dizionario.ElencoErroriEcu.empty()) return {};
  // With 20 entries in the error list and k = 59 the position is 77 + 20 + 59 = 156. A position
  // past the end of the dictionary gives an empty text.
  const size_t posizione = 77 + c.Dizionario.ElencoErroriEcu.size() + k;
  return posizione < testi.size() ? testi[posizione] : std::string();
}

std::string TestoAttesaTaratura(const ContestoSecondaLinea& c, int messaggio) {
  const auto& testi = c.Dizionario.TestiDizionario;
  // Prompts 1..19 follow entry 49; prompt 30 is the 59th entry after the ECU error
  // list's end marker.
  size_t posizione = 0;
  if (messaggio >= 1 && messaggio <= 19) {
    // Prompt 17 reads entry 66 and prompt 18 entry 67.
    posizione = 49 + static_cast<size_t>(messaggio);
  } else if (messaggio == 30) {
    return VoceDopoErroriEcu(c, 59);
  } else {
    return {};
  }
  return posizione < testi.size() ? testi[posizione] : std::string();
}

// ---- first reading -----------------------------------------------------------------

bool SincronizzaTabellaCorrezione(ContestoSecondaLinea& c, bool forzato) {
  TabelleSecondaLinea& t = c.TabelleEcu;
  // Must be compared before the copy, which makes the two tables equal. The normalisation then
  // works on the copy, so the table as read from the ECU is not passed to it.
  const bool cambiata = t.TabellaCorrezione != t.TabellaCorrezioneEcu;
  t.TabellaCorrezione = t.TabellaCorrezioneEcu;
  if (!forzato && !cambiata) return false;
  ModZU315::VerificaTabellaCorrezione(t.TabellaCorrezione, t.MatricePuntiMod);
  return true;
}

bool VerificaStatiIniettori(ContestoSecondaLinea& c) {
  DatiZU315& d = c.Dati;
  std::string cambi;
  for (size_t i = 0; i < d.Blocco3.StatoIniettori.size(); ++i) {
    const uint8_t stato = d.Blocco3.StatoIniettori[i];
    if (stato == 0 || static_cast<int>(i) < d.Blocco3.Cilindri) continue;
    // The change goes into ModificheBlocco3 while Blocco3 keeps the values read, so the test of
    // injector 1 below still sees its original state. With 4 cylinders, injector 6 in state 3 is
    // logged as "6:3>0".
    d.ModificheBlocco3.StatoIniettori[i] = 0;
    cambi += (cambi.empty() ? "" : " ") + std::to_string(i + 1) + ":" + std::to_string(stato) + ">0";
  }
  if (d.Blocco3.StatoIniettori[0] == 0) {
    d.ModificheBlocco3.StatoIniettori[0] = 1;
    cambi += cambi.empty() ? "1:0>1" : " 1:0>1";
  }
  if (cambi.empty()) return false;
  // Starts the delayed write; while this countdown does not round to 0, ScritturePendenti reports
  // a pending write.
  c.Richieste.RitardoScritturaBlocco3 = 1.0;
  ModComm::ScriviLogRxTx(c, "VerificaStatiIniettori ", cambi);
  return true;
}

bool VerificaCompensazioneTempGas(ContestoSecondaLinea& c) {
  const auto& tabella = c.TabelleEcu.CompTempGas;
  // Tests for exactly 1, whereas CompensazioneAttiva takes any non-zero entry as enabled. The
  // entry itself is not changed here, so calling again while it still reads 1 restarts the
  // countdown.
  if (tabella[tabella.size() - 2] != 1) return false;
  c.Richieste.RitardoScritturaCompensazioni = 6;
  c.Richieste.CompensazioniDaScrivere = 1;
  ModComm::ScriviLogRxTx(c, "VerificaCompensazioneTempGas ", "gas temperature compensation switched off");
  return true;
}

}  // namespace LogicaFrmGenerale
