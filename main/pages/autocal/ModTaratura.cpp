#include "main/pages/autocal/ModTaratura.h"

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "common/ModCript.h"
#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "common/platform/File.h"
#include "main/link/ModBlck.h"

namespace ModTaratura {

namespace {

using P = ParametriTaratura;
constexpr double INTERO_MIN = std::numeric_limits<int32_t>::min();
constexpr double INTERO_MAX = std::numeric_limits<int32_t>::max();

// The ranges a run can work with (times up to ten minutes, sample counts of at least
// one, so that a mean never divides by zero, percentages 0..100).
constexpr ParametroTaratura I(const char* k, int32_t P::*m, double lo, double hi) {
  return {k, TipoParametro::Intero, m, nullptr, lo, hi};
}
constexpr ParametroTaratura R(const char* k, double P::*m, double lo, double hi) {
  return {k, TipoParametro::Reale, nullptr, m, lo, hi};
}
// The same with 0 besides the range: 0 leaves the step it drives out.
constexpr ParametroTaratura I0(const char* k, int32_t P::*m, double lo, double hi) {
  return {k, TipoParametro::Intero, m, nullptr, lo, hi, true};
}
constexpr ParametroTaratura B(const char* k, int32_t P::*m) { return {k, TipoParametro::Byte, m, nullptr, 0, 255}; }
// A key with a value of its own when the file lacks it.
constexpr ParametroTaratura Facoltativa(ParametroTaratura c) {
  c.PuoMancare = true;
  return c;
}

constexpr double MS_MAX = 600000;

const std::array<ParametroTaratura, 35> CHIAVI{{
    Facoltativa(I("TEMP taratura", &P::TempTaratura, -40, 150)),
    Facoltativa(I("Rpm minimi", &P::RpmMinimi, 0, 3000)),
    R("Attesa minimo ms", &P::AttesaMinimoMs, 0, MS_MAX),
    I("Num Campioni minimo", &P::NumCampioniMinimo, 1, 10000),
    R("Freq Campioni minimo ms", &P::FreqCampioniMinimoMs, 1, MS_MAX),
    B("Attiva tutti i Cil", &P::AttivaTuttiCil),
    B("PassaABenzinaQuandoTariIlMinimo", &P::PassaABenzinaMinimo),
    I0("Rpm Massimo", &P::RpmMassimo, 500, 9000),  // 0: no high-rpm sampling
    I("DeltaVisualizzazioneRPMMax", &P::DeltaVisualizzazioneRpmMax, -3000, 3000),
    R("Attesa massimo ms", &P::AttesaMassimoMs, 0, MS_MAX),
    I("Num Campioni massimo", &P::NumCampioniMassimo, 1, 10000),
    R("Freq Campioni massimo ms", &P::FreqCampioniMassimoMs, 1, MS_MAX),
    R("Prima attesa ms", &P::PrimaAttesaMs, 0, MS_MAX),
    R("Attesa corr inj ms", &P::AttesaCorrInjMs, 0, MS_MAX),
    I("Num Campioni corr inj", &P::NumCampioniCorrInj, 1, 10000),
    R("Freq Campioni corr inj ms", &P::FreqCampioniCorrInjMs, 1, MS_MAX),
    I("Cicli in tolleranza inj", &P::CicliInTolleranzaInj, 1, 1000),
    I("Max cicli non in tolleranza inj", &P::MaxCicliNonInTolleranzaInj, 0, 1000),
    I("Tolleranza in correzione inj %", &P::TolleranzaCorrezioneInj, 0, 100),
    I("Step di Correzione inj %", &P::StepCorrezioneInj, 0, 100),
    I("Massima correzione inj us", &P::MassimaCorrezioneInjUs, 0, 20000),
    I("Rpm ritorno minimo", &P::RpmRitornoMinimo, 0, 9000),
    R("Attesa ritorno minimo ms", &P::AttesaRitornoMinimoMs, 0, MS_MAX),
    R("Attesa corr minimo ms", &P::AttesaCorrMinimoMs, 0, MS_MAX),
    I("Num Campioni corr minimo", &P::NumCampioniCorrMinimo, 1, 10000),
    R("Freq Campioni corr minimo ms", &P::FreqCampioniCorrMinimoMs, 1, MS_MAX),
    I("Cicli in tolleranza minimo", &P::CicliInTolleranzaMinimo, 1, 1000),
    I("Max cicli non in tolleranza minimo", &P::MaxCicliNonInTolleranzaMinimo, 0, 1000),
    I("Max cicli sotto tollorenza non in tolleranza", &P::MaxCicliSottoTolleranza, 0, 1000),
    I("Tolleranza in correzine minimo %", &P::TolleranzaCorrezioneMinimo, 0, 100),
    I("Step di Correzione minimo %", &P::StepCorrezioneMinimo, 0, 100),
    I("Massima correzione minimo us", &P::MassimaCorrezioneMinimoUs, 0, 20000),
    I("Disabilita Centraggio Compensazione", &P::DisabilitaCentraggioCompensazione, INTERO_MIN, INTERO_MAX),
    Facoltativa(I("MediaPress_Soh_Offset", &P::MediaPressSohOffset, -10000, 10000)),
    Facoltativa(I("MediaRpm_Soh_Offset", &P::MediaRpmSohOffset, -10000, 10000)),
}};

const ParametroTaratura* Trova(std::string_view chiave) {
  for (const ParametroTaratura& c : CHIAVI)
    if (chiave == c.Chiave) return &c;
  return nullptr;
}

std::vector<std::string> Pezzi(const std::string& riga) {
  std::vector<std::string> p(3);
  size_t inizio = 0;
  for (size_t k = 0; k < 3; ++k) {
    const size_t uguale = riga.find('=', inizio);
    p[k] = riga.substr(inizio, uguale == std::string::npos ? std::string::npos : uguale - inizio);
    if (uguale == std::string::npos) break;
    inizio = uguale + 1;
  }
  return p;
}

}  // namespace

std::span<const ParametroTaratura> Chiavi() { return CHIAVI; }

EsitoParametri LeggiParametriTaratura(const std::string& percorso, bool cng, ParametriTaratura& p) {
  using Rifiuto = EsitoParametri::Rifiuto;
  EsitoParametri esito;
  esito.File = Piattaforma::PercorsoNativo(percorso);
  esito.Cng = cng;
  if (percorso.empty() || !ModGlobFunct::EsisteFile(percorso)) {
    esito.Caso = Rifiuto::FileMancante;
    esito.Errore = "the calibration parameter file " + esito.File + " is missing";
    return esito;
  }
  const auto righe = ModCript::LeggiFileImpostazioni(percorso);
  if (!righe) {
    esito.Caso = Rifiuto::FileIlleggibile;
    esito.Errore = "the calibration parameter file " + esito.File + " cannot be read";
    return esito;
  }
  ParametriTaratura nuovi = p;
  nuovi.MediaRpmSohOffset = 100;
  nuovi.MediaPressSohOffset = 50;
  std::array<bool, CHIAVI.size()> letta{};
  for (const std::string& grezza : *righe) {
    std::string riga = grezza;
    if (!riga.empty() && riga.back() == '\r') riga.pop_back();
    const std::vector<std::string> pezzi = Pezzi(riga);
    const ParametroTaratura* c = Trova(pezzi[0]);
    if (!c) continue;
    const std::string& testo = cng ? pezzi[2] : pezzi[1];
    const std::optional<double> v = Numeri::LeggiNumero(testo, ModGlobFunct::SeparatoreDecimale());
    const double n = v && c->Tipo != TipoParametro::Reale ? Numeri::ArrotondaPari(*v) : v.value_or(0);
    const bool fuori = (n < c->Minimo || n > c->Massimo) && !(c->ZeroAmmesso && n == 0);
    if (!v || !std::isfinite(*v) || fuori) {
      esito.Caso = v ? Rifiuto::FuoriIntervallo : Rifiuto::NonNumero;
      esito.Chiave = c->Chiave;
      esito.Testo = testo;
      esito.Errore = std::string("the calibration parameter \"") + c->Chiave + "\" (" + (cng ? "CNG" : "LPG") +
                     " value \"" + testo + "\") is " + (v ? "out of its range" : "not a number") + " in " + esito.File;
      return esito;
    }
    if (c->Tipo == TipoParametro::Reale) {
      nuovi.*(c->Reale) = n;
    } else if (const std::optional<int32_t> i = Numeri::InteroNelCampo(n, Numeri::Regola::Pari)) {
      nuovi.*(c->Intero) = *i;  // within its range, checked above
    }
    letta[static_cast<size_t>(c - CHIAVI.data())] = true;
  }
  // A key the file lacks would run with whatever it held before (0 in a fresh
  // program): waits, speeds and tolerances of 0 would drive the engine.
  std::string mancanti;
  for (size_t k = 0; k < CHIAVI.size(); ++k)
    if (!letta[k] && !CHIAVI[k].PuoMancare) mancanti += std::string(mancanti.empty() ? "" : ", ") + "\"" + CHIAVI[k].Chiave + "\"";
  if (!mancanti.empty()) {
    esito.Caso = Rifiuto::ChiaviMancanti;
    esito.Mancanti = mancanti;
    esito.Errore = "the calibration parameter file " + esito.File + " lacks the parameters " + mancanti +
                   ": the file is cut short or empty";
    return esito;
  }
  p = nuovi;
  esito.Letto = true;
  return esito;
}

bool LeggiCompensazionePressione(const std::string& percorso, RecBloccoEcu& blocco, ModelloEcu& modello) {
  if (percorso.empty() || !ModGlobFunct::EsisteFile(percorso)) return false;
  const auto righe = ModCript::LeggiFileImpostazioni(percorso);
  if (!righe) return false;
  for (size_t i = 0; i < righe->size(); ++i) {
    std::string r = (*righe)[i];
    if (!r.empty() && r.back() == '\r') r.pop_back();
    if (r != "[COM_PRESS]") continue;
    if (i + 1 >= righe->size()) return false;
    std::string hex = (*righe)[i + 1];
    if (!hex.empty() && hex.back() == '\r') hex.pop_back();
    const std::string risposta = ModGlobFunct::ConvertiEsadecimaleInTesto(hex);
    // A damaged line would leave some points of the table from the ECU and some from
    // nowhere: the whole record or nothing.
    RecBloccoEcu prova = blocco;
    if (risposta.size() < 6 || ModBlck::DecodificaVariabili(risposta, prova).RispostaCorta) return false;
    prova.UltimaRisposta = risposta;
    ModBlck::DecodificaBlocco(risposta, prova, modello);
    blocco = std::move(prova);
    return true;
  }
  return false;
}

// Developer notes on the recentring. The table holds 15 pairs (pressure, correction)
// with the enable flag in element 30 and the index in element 31. i is the first
// point whose correction is 0 (6 when none is); c the pressure of the point before
// it, b half the gap between the two (halves to even). Every pressure point moves by
// a - c - b (none below 0), so the middle of that gap lands on the measured pressure
// a. With i = 0 there is no point before: the first point itself moves onto a.
bool RicentraCompensazionePressione(int32_t pressione, RecBloccoEcu& blocco9, const std::string& filePreset,
                                    ModelloEcu& modello) {
  constexpr int32_t VALORI = 32;
  if (blocco9.NumeroVariabili() < VALORI) return false;
  LeggiCompensazionePressione(filePreset, blocco9, modello);
  if (blocco9.NumeroVariabili() < VALORI) return false;
  const int32_t ultimo = blocco9.NumeroVariabili() - 1;
  int32_t i = 0;
  while (2 * i <= ultimo - 1 && blocco9.Valore(2 * i + 1) != 0) ++i;
  if (2 * i >= ultimo - 1) i = 6;
  const int64_t a = pressione;
  int64_t spostamento = 0;
  if (i == 0) {
    spostamento = a - blocco9.Valore(0);
  } else {
    const int64_t c = blocco9.Valore(2 * (i - 1));
    const int64_t b = static_cast<int64_t>(
        Numeri::ArrotondaPari(static_cast<double>(blocco9.Valore(2 * i) - blocco9.Valore(2 * (i - 1))) / 2.0));
    spostamento = a - c - b;
  }
  for (int32_t k = 0; k < 15; ++k) {
    const int64_t v = std::max<int64_t>(0, int64_t{blocco9.Valore(2 * k)} + spostamento);
    blocco9.ImpostaValore(2 * k, static_cast<int32_t>(std::min<int64_t>(v, std::numeric_limits<int32_t>::max())));
  }
  blocco9.ImpostaValore(ultimo, i);
  blocco9.ImpostaValore(ultimo - 1, 1);
  return true;
}

}  // namespace ModTaratura
