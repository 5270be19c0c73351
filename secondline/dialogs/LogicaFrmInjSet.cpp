/*
 * Works out the window's layout and converts between injector data and what the controls show.
 * Edits go into the block 3 edit record and start a countdown, while a mode change is posted as a
 * request for one cylinder. Values shown come from the data as last read, so an edit does not
 * alter them here. Row indexes are 0-based and checked before they reach an array.
 */
#include "secondline/dialogs/LogicaFrmInjSet.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/CampiSecondaLinea.h"
#include "common/ModGlobFunct.h"
#include "common/Numeri.h"

namespace LogicaFrmInjSet {

namespace B3 = CampiSecondaLinea::Blocco3;

uint32_t ColoreRiga(int i) {
  static constexpr std::array<uint32_t, RIGHE_MASSIME> colori = {0x808080, 0x00FFFF, 0x808080, 0xFF0000,
                                                                 0x00FF00, 0x0000FF, 0x0080FF, 0xC0C0FF};
  return i >= 0 && i < RIGHE_MASSIME ? colori[static_cast<size_t>(i)] : colori[0];
}

// Each row takes the title's height plus 330 twips. Four rows with a title of 300 give a frame of
// 630 * 4 + 1275 = 3795, a background of 4095 and a window of 4845. A refused n leaves g
// untouched.
bool Disponi(int n, int topTitolo0, int altezzaTitolo, int altezzaBadBit, GeometriaRighe& g) {
  if (n < 1 || n > RIGHE_MASSIME) return false;
  g.Righe = n;
  g.TopTitolo0 = topTitolo0;
  g.AltezzaFrame = (altezzaTitolo + 330) * n + 1275;
  g.AltezzaSfondo = g.AltezzaFrame + 300;
  g.AltezzaFinestra = g.AltezzaFrame + 1050;
  g.TopBadBit0 = g.AltezzaFrame - altezzaBadBit;
  g.TopBadBit1 = g.TopBadBit0 + 105;
  g.TopSlider = g.TopBadBit0 + 30;
  return true;
}

double PassoCursore(const ContestoSecondaLinea& c) { return c.Tabelle.PassoIniezione * 10; }

int PosizioneCursore(const ContestoSecondaLinea& c, double offset) {
  const double passo = c.Tabelle.PassoIniezione;
  // Rounding to whole counts first removes the division's floating-point noise, so a tie in the
  // second rounding is a true one: 25 counts make 2.5 steps, which go to 2.
  if (!(passo > 0)) return 0;
  // The offset is a whole number of ECU counts: those, then tens of them.
  const double conteggi = Numeri::ArrotondaPari(offset / passo);
  const double v = Numeri::ArrotondaPari(conteggi / 10);
  // The clamp works on the double, before the cast, because converting a value too large for an
  // int is undefined.
  return static_cast<int>(std::clamp(v, double{CURSORE_MINIMO}, double{CURSORE_MASSIMO}));
}

std::string TestoOffset(const ContestoSecondaLinea& c, double offset) {
  return Numeri::TestoBreve(offset, c.SeparatoreDecimale);
}

std::string MuoviCursore(ContestoSecondaLinea& c, int i, int v) {
  if (i < 0 || i >= RIGHE_MASSIME) return {};
  const double offset = PassoCursore(c) * v;
  // The edit record takes the unrounded product; only the returned text is cut to three decimals.
  c.Dati.ModificheBlocco3.OffsetIniettori[static_cast<size_t>(i)] = offset;
  c.Richieste.RitardoScritturaBlocco3 = 4;
  return TestoOffset(c, Numeri::ArrotondaDecimali(offset, 3));
}

int IndiceModo(uint8_t stato) {
  if (stato == B3::INIETTORE_SECONDO_GAS) return 1;
  if (stato == B3::INIETTORE_BENZINA) return 2;
  // Any state other than the second gas one and petrol is shown as entry 0.
  return 0;
}

int StatoModo(int indice) {
  switch (indice) {
    case 1: return B3::INIETTORE_SECONDO_GAS;
    case 2: return B3::INIETTORE_BENZINA;
    default: return B3::INIETTORE_GAS;
  }
}

EsitoModo ScegliModo(ContestoSecondaLinea& c, int i, int indice) {
  RichiesteEcu& r = c.Richieste;
  if (i < 0 || i >= RIGHE_MASSIME || indice < 0 || indice > 2) return EsitoModo::Nessuna;
  // A running switch-over is tested before the cylinder's state, so its request fields are not
  // overwritten halfway.
  if (r.CommutazioneCilindriAttiva != 0) return EsitoModo::InCorso;
  const uint8_t stato = c.Dati.Blocco3.StatoIniettori[static_cast<size_t>(i)];
  if (indice == 1) {
    if (stato == B3::INIETTORE_SECONDO_GAS) return EsitoModo::Nessuna;
    // The engine's fuel matters only for entry 1; gas and petrol can be asked for whatever
    // CarburanteAttuale holds.
    if (c.Dati.Blocco2.CarburanteAttuale != 3) return EsitoModo::RichiedeGas;
  }
  if (indice == 2 && stato == B3::INIETTORE_BENZINA) return EsitoModo::Nessuna;
  r.CommutazioneCilindriAttiva = 1;
  r.CilindroCommutazione = static_cast<uint8_t>(i);
  r.ModoCommutazioneCilindri = static_cast<int16_t>(StatoModo(indice));
  return EsitoModo::Postata;
}

void ScegliSensibilita(ContestoSecondaLinea& c, int v) {
  if (v < 0 || v > 254 || v == c.Dati.Blocco3.BadBit) return;
  c.Dati.ModificheBlocco3.BadBit = static_cast<uint8_t>(v);
  c.Richieste.RitardoScritturaBlocco3 = 1;
}

std::string TempoGas(const ContestoSecondaLinea& c, int i) {
  if (i < 0 || i >= RIGHE_MASSIME) return {};
  const uint8_t s = c.Dati.Blocco3.StatoIniettori[static_cast<size_t>(i)];
  if (s != B3::INIETTORE_GAS && s != B3::INIETTORE_SECONDO_GAS) return "0" + c.SeparatoreDecimale + "00";
  return ModGlobFunct::FormattaNumero(c.Dati.TempoReale.TempoGas[static_cast<size_t>(i)], 2, 2, c.SeparatoreDecimale);
}

}  // namespace LogicaFrmInjSet
