/*
 * Turns the viewer's stored samples into step traces on a plot image and reads values back under a
 * cursor. There are two drawing paths: a full redraw from the slider position, and a live path
 * where a recording tick reads a sample, stores it and draws one step. Both paths and the cursor
 * share the sample store and IndiceCampione, which the viewer logic holds. Live, that index is the
 * newest sample, and -1 means the next one opens a sweep. Starting a recording sizes the store and
 * fills sample 0, and the ticks go on from there.
 */
#include "secondline/dialogs/LogicaGraficoFrmView.h"

#include <cmath>

#include "common/ComandoEcu.h"
#include "common/Numeri.h"
#include "common/TramaEcu.h"
#include "secondline/dialogs/RegoleFrmView.h"
#include "secondline/link/ModComm.h"

namespace R = RegoleFrmView;

namespace {

double Tempo(const RecCampioneLive& s) { return s.TempoCampione; }

std::string Testo(double v, std::string_view separatore) {
  return Numeri::TestoBreve(Numeri::ArrotondaDecimali(v, 3), separatore);
}

}  // namespace

// The range test comes first because ch then indexes Canali.
bool LogicaGraficoFrmView::Disegnato(int ch) const {
  return ch >= 0 && ch < NUMERO_CANALI_VIEW && v_.Canali[ch].Presente && v_.Canali[ch].Mostrato();
}

std::array<bool, NUMERO_CANALI_VIEW> LogicaGraficoFrmView::Disegnati() const {
  std::array<bool, NUMERO_CANALI_VIEW> d{};
  for (int ch = 0; ch < NUMERO_CANALI_VIEW; ++ch) d[ch] = Disegnato(ch);
  return d;
}

// The store is indexed unchecked, so j must be a sample it holds.
double LogicaGraficoFrmView::Livello(int ch, size_t j) const {
  return R::Livello(v_.OffsetCanale[ch], v_.ZoomCanale[ch], v_.ValoreCanale(v_.Campioni[j], ch));
}

void LogicaGraficoFrmView::Linea(double x1, double y1, double x2, double y2, int32_t colore) {
  s_.Linea(x1, y1, x2, y2, colore);
  ++LineeDisegnate;
}

// Writes into the store itself, so the cursor read-out shows 0 there too; exactly 18000 is kept.
void LogicaGraficoFrmView::Picco(size_t j) {
  if (v_.Campioni[j].Rpm > RPM_MASSIMO) v_.Campioni[j].Rpm = 0;
}

void LogicaGraficoFrmView::DrawLinee() {
  s_.Pulisci();
  const Disegno disegno(s_);
  std::vector<RecCampioneLive>& k = v_.Campioni;
  // An empty store gets one blank record, since k.size() - 1 would wrap around; with a single
  // record nothing is drawn.
  if (k.empty()) k.resize(1);
  const double m = R::MsPerTwip(v_.SecondiPerDivisione);
  const size_t ultimo = k.size() - 1;
  size_t primo = ultimo;
  for (size_t i = 0; i < ultimo; ++i) {
    // With samples at 0, 100, 200, 300 and 400 ms and the slider at 150, primo becomes 2, sample 3
    // is x = 0 and the first step runs from sample 3 to 4. If no sample qualifies, s0 lies one
    // past the end and the drawing loop does not run.
    if (Tempo(k[i]) - Tempo(k[0]) >= static_cast<double>(v_.Slider.Valore)) {
      primo = i;
      break;
    }
  }
  const size_t s0 = primo + 1;
  v_.IndiceCampione = static_cast<int64_t>(s0);
  const double h = R::ALTEZZA_PLOT;
  const std::array<bool, NUMERO_CANALI_VIEW> disegnati = Disegnati();
  for (size_t j = s0 + 1; j <= ultimo; ++j) {
    const double x1 = Numeri::ArrotondaPari((Tempo(k[j - 1]) - Tempo(k[s0])) / m);
    // x1 is measured afresh from s0 for each sample, so rounding does not add up along the trace.
    const double x2 = Numeri::ArrotondaPari((Tempo(k[j]) - Tempo(k[j - 1])) / m + x1);
    for (int ch = 0; ch < NUMERO_CANALI_VIEW; ++ch) {
      if (!disegnati[ch] || !(Tempo(k[j - 1]) > 0)) continue;
      // The spike must go before the levels are computed from this sample.
      if (ch == 5) Picco(j - 1);
      const double y = Livello(ch, j), yp = Livello(ch, j - 1);
      // The newer sample's level is drawn back over the interval, whereas DrawLineeRunMode holds
      // the older level until the new sample's x.
      Linea(x1, y, x2, y, v_.Canali[ch].Colore);
      Linea(x1, y, x1, yp, v_.Canali[ch].Colore);
    }
    if (x1 > R::LARGHEZZA_PLOT) break;
    Linea(x1, h - 75, x1, h - 90, BIANCO);
  }
}

void LogicaGraficoFrmView::DrawLineeRunMode(int64_t& indice) {
  const Disegno disegno(s_);
  std::vector<RecCampioneLive>& k = v_.Campioni;
  const int64_t ultimo = static_cast<int64_t>(k.size()) - 1;
  if (indice > ultimo) indice = ultimo;  // never past the buffer
  const double t = R::TwipPerMs(v_.SecondiPerDivisione);
  double xp = 0, xc = 0;
  // Sample 0 has no predecessor, so it draws no step and both x values stay 0.
  if (indice >= 1) {
    const size_t i = static_cast<size_t>(indice);
    xp = Numeri::ArrotondaPari((Tempo(k[i - 1]) - Tempo(k[0])) * t);
    xc = Numeri::ArrotondaPari(t * (Tempo(k[i]) - Tempo(k[i - 1])) + xp);
    for (int ch = 0; ch < NUMERO_CANALI_VIEW; ++ch) {
      if (!Disegnato(ch) || !(Tempo(k[i - 1]) > 0)) continue;
      if (ch == 5) Picco(i - 1);
      const double yp = Livello(ch, i - 1), yc = Livello(ch, i);
      Linea(xp, yp, xc, yp, v_.Canali[ch].Colore);
      Linea(xc, yp, xc, yc, v_.Canali[ch].Colore);
    }
  }
  // At 5 s per division t is 0.3, so the 9120 twips are passed once sample indice - 1 lies about
  // 30400 ms after sample 0. At 20 s that takes about 121600 ms, and fast reads fill the store
  // first.
  const bool pieno = indice >= ultimo && ultimo > 0;
  // Erases the old sweep just ahead of the new step, which leaves a moving gap between the two.
  if (R::LARGHEZZA_PLOT >= xp) s_.PulisciBanda(xc + 15, xc + 150);
  if (R::LARGHEZZA_PLOT < xp || pieno) indice = -1;
  const double h = R::ALTEZZA_PLOT;
  Linea(xp, h - 75, xp, h - 90, BIANCO);
  // AggiornaCursore splits the plot here: current sweep up to this x, previous sweep beyond it.
  v_.UltimaXLive = static_cast<int64_t>(xc);
}

void LogicaGraficoFrmView::RiavviaSweep() {
  // TickRegistrazione adds one before storing, so -1 sends the next sample to record 0.
  v_.IndiceCampione = -1;
  s_.Pulisci();
  v_.Campioni.assign(static_cast<size_t>(ULTIMO_CAMPIONE_LIVE + 1), RecCampioneLive{});
}

void LogicaGraficoFrmView::AvviaRegistrazione() {
  v_.SliderInAggiornamento = true;
  v_.Slider.Valore = 0;
  v_.SliderInAggiornamento = false;
  v_.Campioni.assign(static_cast<size_t>(ULTIMO_CAMPIONE_LIVE + 1), RecCampioneLive{});
  v_.FileVisualizzato = v_.PercorsoTraccia();
  v_.Titolo = LogicaFrmView::TitoloPer("- - -");
  ModComm::InviaEAttendiRisposta(c_, ModBlck::CostruisciTramaEcu(0x41, 0x02, CMD_READ_MEM1, ""));
  v_.IndiceCampione = 0;
  v_.Campioni[0] = c_.Dati.TempoReale;
  s_.Pulisci();
}

LogicaGraficoFrmView::EsitoTick LogicaGraficoFrmView::TickRegistrazione() {
  // A tick can arrive while the exchange below is waiting; the flag turns it away before it sends
  // a second request.
  if (v_.TickInCorso) return EsitoTick::Occupato;
  v_.TickInCorso = true;
  EsitoTick esito = EsitoTick::Fallito;
  if (c_.Comm.WDogPresente) {
    if (v_.MostraCaricamento) v_.MostraCaricamento(true, TestoAttesaRisposta);
    esito = EsitoTick::SenzaRisposta;
  } else if (c_.Comm.ComState != COM_LIBERA) {
    // The link is busy or restarting: no read this tick. Waiting for it here would
    // hold up the very timer that moves it on when this tick runs inside its wait.
  } else {
    if (v_.MostraCaricamento) v_.MostraCaricamento(false, "");
    const bool ok = ModComm::InviaEAttendiRisposta(c_, ModBlck::CostruisciTramaEcu(0x41, 0x02, CMD_READ_MEM1, ""));
    // A time-base change served during the exchange may have restarted the sweep.
    const int64_t prossimo = v_.IndiceCampione + 1;
    // If RiavviaSweep ran during the exchange, the index is -1 and this reply becomes sample 0.
    if (ok && prossimo >= 0 && prossimo < static_cast<int64_t>(v_.Campioni.size())) {
      v_.IndiceCampione = prossimo;
      v_.Campioni[static_cast<size_t>(prossimo)] = c_.Dati.TempoReale;
      // Passed by reference: the end of a sweep sets IndiceCampione to -1, while the old records
      // stay for the cursor until they are overwritten.
      DrawLineeRunMode(v_.IndiceCampione);
      esito = EsitoTick::Campione;
    }
  }
  v_.TickInCorso = false;
  return esito;
}

std::string LogicaGraficoFrmView::TestoValore(int ch, const RecCampioneLive& s) const {
  switch (ch) {
    case 2: return Testo(s.PressioneMappa / 1000, c_.SeparatoreDecimale);
    case 3: return Testo(s.PressioneGas / 1000, c_.SeparatoreDecimale);
    case 4: return Testo(s.TensioneSonda, c_.SeparatoreDecimale);
    case 5: return std::to_string(static_cast<int64_t>(Numeri::ArrotondaPari(s.Rpm)));
    default: return Testo(v_.ValoreCanale(s, ch), c_.SeparatoreDecimale);
  }
}

LogicaGraficoFrmView::LetturaCursore LogicaGraficoFrmView::AggiornaCursore(
    double x, const std::array<bool, NUMERO_CANALI_VIEW>& etichettaVisibile) {
  LetturaCursore r;
  const std::vector<RecCampioneLive>& k = v_.Campioni;
  const int64_t n = static_cast<int64_t>(k.size()) - 1;
  const double m = R::MsPerTwip(v_.SecondiPerDivisione);
  auto t = [&](int64_t i) { return Tempo(k[static_cast<size_t>(i)]); };
  int64_t campione = -1;
  if (!v_.Registrazione) {
    double tempo = m * x + static_cast<double>(v_.Slider.Valore);
    if (v_.PosizioneFinestra > 1) tempo += static_cast<double>(v_.TempoInizio - v_.TempoInizioFile);
    // At 5 s per division, x = 3000 with the slider at 62345 gives 72345 ms, when no file offset
    // is added: 1 minute, 12 seconds and 345 ms.
    v_.CursoreMinuti = std::trunc(tempo / 60000);
    v_.CursoreSecondi = std::trunc((tempo - v_.CursoreMinuti * 60000) / 1000);
    v_.CursoreMillesimi = tempo - v_.CursoreMinuti * 60000 - v_.CursoreSecondi * 1000;
    r.TestoTempo = R::TestoTempoCursore(tempo);
    const double cercato = static_cast<double>(v_.TempoInizio) + m * x + static_cast<double>(v_.Slider.Valore);
    for (int64_t i = std::max<int64_t>(v_.IndiceCampione, 0); i <= n; ++i) {
      if (t(i) >= cercato) {
        // A hit on IndiceCampione itself gives the sample after it, whose level DrawLinee draws
        // from x = 0.
        campione = i + 1;
        break;
      }
    }
  } else if (x > static_cast<double>(v_.UltimaXLive)) {
    // Right of the newest sample: the previous sweep.
    const int64_t a0 = v_.IndiceCampione + 1;
    if (a0 >= 0 && a0 <= n) {
      // During the first sweep these records are still zeroed, so their times stay below this
      // target and no sample is found.
      const double cercato = t(a0) + (x - static_cast<double>(v_.UltimaXLive)) * m;
      for (int64_t a = a0; a <= n; ++a) {
        if (t(a) >= cercato) {
          campione = a;
          break;
        }
      }
    }
  } else if (v_.IndiceCampione < n) {
    const double cercato = t(0) + x * m;
    for (int64_t a = 0; a <= v_.IndiceCampione; ++a) {
      if (t(a) >= cercato) {
        campione = a;
        break;
      }
    }
  }
  // A hit on the last record in viewing mode yields n + 1, which is no sample.
  if (campione > n) campione = -1;
  r.Campione = campione;
  for (int ch = 0; ch < NUMERO_CANALI_VIEW; ++ch) {
    const std::string& nome = v_.Canali[ch].Nome;
    if (campione < 0)
      r.Etichette[ch] = nome;
    else if (etichettaVisibile[ch] && v_.Canali[ch].Mostrato())
      r.Etichette[ch] = nome + "\r\n" + TestoValore(ch, k[static_cast<size_t>(campione)]);
    else
      r.Etichette[ch] = nome + "\r\n- - -";
  }
  return r;
}
