// The calibration profile and percentages on the modeling line.
#include <cmath>

#include "common/CampiSecondaLinea.h"
#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "secondline/calibration/ModModellazione.h"
#include "secondline/link/MessaggiFileZU740.h"
#include "secondline/model/ModZU315Correzione.h"

namespace ModModellazione {
namespace {

float S(double v) { return static_cast<float>(v); }

// The last entry of the working table that holds a correction: the ones after it hold
// Offset, Alfa and the breakpoints.
constexpr int ULTIMA_VOCE_CORREZIONE = ModZU315::VOCE_OFFSET - 1;
// The table's step in petrol time as the minimum time is divided by it: a double, so
// that a time half way between two steps (2.496 ms) goes to the even one.
constexpr double PASSO_TABELLA = 0.128;

double Tra(double v, double minimo, double massimo) {
  if (S(v) < S(minimo)) v = minimo;
  if (S(v) > S(massimo)) v = massimo;
  return v;
}

}  // namespace

void ApplicaPercentualiTaratura(TabelleSecondaLinea& t) {
  const RecProfiloTaratura& p = t.ProfiloTaratura;
  RecMatricePuntiMod& m = t.MatricePuntiMod;
  const double offset = m.Offset;
  double o = Numeri::ArrotondaDecimali(offset + offset * p.PercentualeOffset / 100.0, 2);
  m.Offset = S(Tra(o, p.OffsetMinimo, p.OffsetMassimo));
  // The Alfa percentage is taken of the new Offset.
  const double a = Numeri::ArrotondaDecimali(m.Alfa + static_cast<double>(m.Offset) * p.PercentualeAlfa / 100.0, 2);
  m.Alfa = S(Tra(a, p.AlfaMinimo, p.AlfaMassimo));
}

int PassoTempoMinimo(const DizionarioSecondaLinea& d, double tempoBenzinaMinimo, std::string* perche) {
  const double passi = tempoBenzinaMinimo / PASSO_TABELLA;
  const double k = std::isfinite(passi) ? Numeri::ArrotondaPari(passi) : -1;
  if (k >= 0 && k <= ULTIMA_VOCE_CORREZIONE) return static_cast<int>(k);
  if (perche) {
    const std::string& sep = ModGlobFunct::SeparatoreDecimale();
    *perche = MessaggiFileZU740::Testo(
        d, MessaggiFileZU740::IdMessaggioFile::ProfiloNonApplicato,
        {std::isfinite(tempoBenzinaMinimo) ? Numeri::TestoFisso(tempoBenzinaMinimo, 3, sep) : std::string("?"),
         Numeri::TestoFisso(ULTIMA_VOCE_CORREZIONE * PASSO_TABELLA, 3, sep)});
  }
  return -1;
}

bool ApplicaProfiloTaratura(ContestoSecondaLinea& c, double tempoBenzinaMinimo, std::string* perche) {
  const int k = PassoTempoMinimo(c.Dizionario, tempoBenzinaMinimo, perche);
  if (k < 0) return false;
  TabelleSecondaLinea& t = c.TabelleEcu;
  RecMatricePuntiMod& m = t.MatricePuntiMod;
  const bool metano = (c.Dati.Blocco3.OpzioniBlocco3 & CampiSecondaLinea::Blocco3::BIT_METANO) != 0;
  const RigheProfilo& righe = metano ? t.ProfiloTaratura.RigheCng : t.ProfiloTaratura.RigheGpl;

  // The measured correction in whole microseconds.
  const double v = Numeri::ArrotondaPari(static_cast<double>(m.Offset) * 1000);
  for (size_t i = 0; i < PUNTI; ++i) {
    const double spostamento =
        (righe.SpostamentoRiferimento[i] - righe.VariazioneSpostamento[i] / 1000.0 * (righe.OffsetRiferimento - v)) /
        1000.0;
    m.YShift[i] = S(Numeri::ArrotondaDecimali(spostamento, 2));
  }
  ModZU315::AggiornaPuntiMod(m);
  ModZU315::CalcolaCurvaCorrezione(t.TabellaCorrezione, m);

  // The table was built with Offset at the measured correction: moving Offset by the
  // difference brings the correction at the minimum petrol time back to it.
  const double correzione = Numeri::ArrotondaPari(static_cast<double>(t.TabellaCorrezione[static_cast<size_t>(k)]) * 1000);
  double offset = (2 * v - correzione) / 1000;
  if (offset < 0) offset = 0;
  m.Offset = S(offset);

  ModZU315::AggiornaPuntiMod(m);
  ModZU315::CalcolaCurvaCorrezione(t.TabellaCorrezione, m);
  NormalizzaPuntiMod(m);
  c.Richieste.RitardoScritturaCorrezione = 2;
  return true;
}

}  // namespace ModModellazione
