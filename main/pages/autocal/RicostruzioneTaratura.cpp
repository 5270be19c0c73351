// Phase 6 after Ok: the settled idle correction becomes the ECU's correction line (a
// line preset scaled to it) or a new map (a flat map of the idle factor shaped by
// the configuration's coefficients and shifted to the working point); the easy method
// adds a MultiAir preset chosen by the idle factor. Nothing here writes the map: the
// final writes do.

#include <cmath>

#include "common/ComandoEcu.h"
#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "main/link/ModBlck.h"
#include "main/link/ModRetta.h"
#include "main/pages/autocal/CalcoliTaratura.h"
#include "main/pages/autocal/MotoreTaratura.h"
#include "main/startup/CaricaConfigurazione.h"

namespace Taratura {

int32_t MotoreTaratura::RicostruisciTaratura() {
  // The enrichment is decided from the ECU's block 5 as it is now, not the copy read
  // at connection.
  if (!LeggiBlocco(BLOCCO_COLLAUDO)) return ESITO_COMUNICAZIONE;
  return (c_.Trasferimenti.Modello.ByteConfig[15] & 4) != 0 ? RicostruisciRetta() : RicostruisciMappa();
}

int32_t MotoreTaratura::RicostruisciRetta() {
  ModelloEcu& m = c_.Trasferimenti.Modello;
  MemorieEcu& memorie = c_.Trasferimenti.Memorie;
  RecBloccoEcu& b2 = m.TabellaBlocchi[BLOCCO_STATO];
  RecBloccoEcu& b15 = m.TabellaBlocchi[BLOCCO_SERVIZIO];
  const int32_t tempoMinimo = Stato.MediaTempoBenzinaMinimo;
  if (Calcoli::ArricchimentoDovuto(Valore(BLOCCO_COLLAUDO, 7)))
    b2.ImpostaValore(6, Numeri::InteroPari32(static_cast<double>(b2.Valore(6)) * Stato.FattoreArricchimentoMinimo / 100.0));
  const int32_t correzione = b2.Valore(6);

  // The line preset of the installation: the brand's extension, only the name changed.
  const std::string preset = c_.FileConfigurazioneDefault ? c_.FileConfigurazioneDefault() : std::string();
  const size_t punto = preset.find_last_of('.');
  Misure.FileRettaTaratura =
      Calcoli::NomeFileRetta(preset, punto == std::string::npos ? std::string() : preset.substr(punto + 1));
  MatriceMappa mappa = memorie.MappaGas;
  TabellaCorrezioni tabella = memorie.TabellaRetta;
  int32_t offsetPreset = 0, iniettorePreset = 0;
  const bool caricato = !preset.empty() && finestra_.CaricaMappaDaFile(Misure.FileRettaTaratura, mappa, tabella);
  if (caricato) {
    ModMain::CaricaBloccoDaFile(m, BLOCCO_SERVIZIO, Misure.FileRettaTaratura, "[BLK_6]", 73, offsetPreset);
    ModMain::CaricaBloccoDaFile(m, BLOCCO_SERVIZIO, Misure.FileRettaTaratura, "[BLK_6]", 0, iniettorePreset);
  }
  // The scale divides by the preset's offset: without it no line can be made.
  const int32_t riferimento = offsetPreset + iniettorePreset;
  ParametriRetta retta;
  if (!caricato || riferimento == 0 || !ModRetta::LeggiRettaDaTabella(tabella, retta, m)) {
    Stato.Motivo = Voce(Voce::PRESET_RETTA) + " " + Misure.FileRettaTaratura;
    AggiungiRapporto(Stato.Motivo);
    return ESITO_INTERROTTA;
  }

  const auto& tipi = c_.Tabelle.TabellaTipiInj;
  const int32_t riga8 = Stato.IndiceIniettoreTaratura >= 0 &&
                                static_cast<size_t>(Stato.IndiceIniettoreTaratura) < tipi.size()
                            ? tipi[static_cast<size_t>(Stato.IndiceIniettoreTaratura)].Dato7
                            : 0;
  b15.ImpostaValore(0, riga8);
  b15.ImpostaValore(73, correzione > riga8 ? correzione - riga8 : 0);
  const float rapporto = static_cast<float>(std::clamp(correzione, 0, ModRetta::OFFSET_MASSIMO)) /
                         static_cast<float>(riferimento);
  for (int32_t i = 0; i < ModRetta::NUMERO_PIVOT; ++i) {
    const int32_t p = std::clamp(Numeri::InteroPari32(tabella[static_cast<size_t>(ModRetta::VOCE_PIVOT + i)]), 0,
                                 ULTIMA_VOCE_RETTA);
    const int32_t d = Numeri::InteroPari32(128.0 - tabella[static_cast<size_t>(p)]);
    // A pivot is one byte of the packed line.
    retta.ValoriPivot[static_cast<size_t>(i)] =
        std::clamp(128 - Numeri::InteroPari32(static_cast<double>(rapporto) * d), 0, 255);
  }
  ListaScrittura lista15;
  retta.OffsetRetta = b15.Valore(73);
  ModRetta::CalcolaTabellaDaRetta(tabella, retta, lista15);
  // The offset less what the scaled line itself adds at the idle petrol time.
  const int32_t k = Calcoli::VoceRettaMinimo(tempoMinimo);
  const float e = tabella[static_cast<size_t>(k)] * static_cast<float>(tempoMinimo) / 128.0f - static_cast<float>(tempoMinimo);
  retta.OffsetRetta = Numeri::InteroPari32(static_cast<double>(retta.OffsetRetta) - e);
  ModRetta::CalcolaTabellaDaRetta(tabella, retta, lista15);
  b15.ImpostaValore(73, retta.OffsetRetta);

  memorie.TabellaRetta = tabella;
  finestra_.AggiornaEditoreRetta();
  m.ByteConfig[15] = static_cast<uint8_t>(m.ByteConfig[15] | 4);
  ModRetta::CompattaTabellaInMatrice(mappa, tabella);
  memorie.MappaGas = mappa;
  AggiungiRapporto("Retta: offset " + std::to_string(retta.OffsetRetta) + " (" + Misure.FileRettaTaratura + ")");
  return ESITO_PROSEGUI;
}

int32_t MotoreTaratura::RicostruisciMappa() {
  ModelloEcu& m = c_.Trasferimenti.Modello;
  MemorieEcu& memorie = c_.Trasferimenti.Memorie;
  const int32_t tempoMinimo = Stato.MediaTempoBenzinaMinimo;
  int32_t fattore = Calcoli::FattoreMinimo(Valore(BLOCCO_STATO, 6), tempoMinimo,
                                           Calcoli::ArricchimentoDovuto(Valore(BLOCCO_COLLAUDO, 7)),
                                           Stato.FattoreArricchimentoMinimo);
  // A map of all 0 (no gas) or all 255 would reach a running engine: a factor outside
  // the band is a measurement gone wrong.
  if (fattore < FATTORE_MINIMO_MINIMO || fattore > FATTORE_MINIMO_MASSIMO) {
    Stato.Motivo = Voce(Voce::FATTORE_FUORI) + " " + std::to_string(fattore);
    AggiungiRapporto(Stato.Motivo);
    return ESITO_INTERROTTA;
  }
  Misure.FattoreMinimo = fattore;
  Misure.MappaLavoroTaratura.fill(fattore);

  const std::string preset = c_.FileConfigurazioneDefault ? c_.FileConfigurazioneDefault() : std::string();
  Misure.FileMappaTaratura = Calcoli::NomeFileMappa(preset);
  if (!preset.empty()) finestra_.ScriviVettoriAssiDaFile(Misure.FileMappaTaratura);

  // The working point, the mean of five reads.
  int64_t x = 0, y = 0, pressione = 0, giri = 0;
  for (int i = 0; i < 5; ++i) {
    Attendi(200000);
    if (!LeggiBlocco(BLOCCO_TEMPO_REALE)) return ESITO_COMUNICAZIONE;
    x += Valore(BLOCCO_TEMPO_REALE, 50);
    y += Valore(BLOCCO_TEMPO_REALE, 51);
    pressione += Valore(BLOCCO_TEMPO_REALE, 48);
    giri += Valore(BLOCCO_TEMPO_REALE, 32);
  }
  Misure.IndiceGiri = std::clamp(static_cast<int32_t>(x / 5), 0, RIGHE_MAPPA - 1);
  Misure.IndiceTempo = std::clamp(static_cast<int32_t>(y / 5), 0, COLONNE_MAPPA - 1);
  Misure.PressionePunto = static_cast<int32_t>(pressione / 5) + Stato.Parametri.MediaPressSohOffset;
  Misure.GiriPunto = static_cast<int32_t>(giri / 5) + Stato.Parametri.MediaRpmSohOffset;

  if (Stato.MetodoTaratura != METODO_EASY) {
    const int32_t id = Valore(BLOCCO_SERVIZIO, 47);
    for (const RecCoefficienti& r : finestra_.Coefficienti())
      if (r.id == id) {
        finestra_.ApplicaCoefficienti(Misure.MappaLavoroTaratura, r);
        break;
      }
  }
  if ((m.ByteConfig[15] & 1) != 0) finestra_.SpianaMappa(Misure.MappaLavoroTaratura);
  const size_t punto = static_cast<size_t>(Misure.IndiceGiri * COLONNE_MAPPA + Misure.IndiceTempo);
  if (Stato.MetodoTaratura == METODO_EASY) {
    const int32_t e = PresetMultiAir(Misure.MappaLavoroTaratura[punto], Misure.PressionePunto, Misure.GiriPunto);
    if (e != ESITO_PROSEGUI) return e;
  }
  const int32_t s = fattore - Misure.MappaLavoroTaratura[punto];
  for (int32_t& v : Misure.MappaLavoroTaratura) v += s;
  for (int32_t r = 0; r < RIGHE_MAPPA; ++r)
    for (int32_t c = 0; c < COLONNE_MAPPA; ++c) {
      memorie.MappaGas[static_cast<size_t>(c)][static_cast<size_t>(r)] = static_cast<uint8_t>(
          std::clamp(Misure.MappaLavoroTaratura[static_cast<size_t>(r * COLONNE_MAPPA + c)], 0, 255));
    }
  AggiungiRapporto("Mappa: fattore " + std::to_string(fattore) + " punto " + std::to_string(Misure.IndiceGiri) + "," +
                   std::to_string(Misure.IndiceTempo));
  return ESITO_PROSEGUI;
}

// The easy method's MultiAir table, chosen by the factor, and its two thresholds from
// the working point.
int32_t MotoreTaratura::PresetMultiAir(int32_t n, int32_t pressione, int32_t giri) {
  ModelloEcu& m = c_.Trasferimenti.Modello;
  const bool cng = (Valore(BLOCCO_CONFIGURAZIONE, 33) & 32) != 0;
  const std::string cartella =
      c_.Percorsi ? c_.Percorsi->CartellaLng : ModGlobFunct::EstraiCartellaPadre(FileParametri()) + "/";
  Misure.FileDudodevuCompPress = cartella + (cng ? "DudodevuCompPressCng.ini" : "DudodevuCompPressLpg.ini");
  const std::string riga = finestra_.LeggiMultiAirDaFile(n, Misure.FileDudodevuCompPress);
  const std::string trama = ModGlobFunct::ConvertiEsadecimaleInTesto(riga);
  RecBloccoEcu& b16 = m.TabellaBlocchi[BLOCCO_COMP_MULTIAIR];
  RecBloccoEcu prova = b16;
  if (trama.empty() || !ModBlck::DecodificaBlocco(trama, prova, m).NonDecodificati.empty()) {
    // No table to write: the ECU keeps its own, and the report and the page say so.
    const std::string avviso = Voce(Voce::MULTIAIR_MANCANTE) + " " + Misure.FileDudodevuCompPress;
    AggiungiRapporto(avviso);
    pagina_.Messaggio(avviso);
  } else {
    b16 = prova;
    b16.UltimaRisposta = trama;
    if (!Scrivi(BLOCCO_COMP_MULTIAIR, CMD_WRITE_COMP_MULTIAIR) || !LeggiBlocco(BLOCCO_COMP_MULTIAIR))
      return ESITO_COMUNICAZIONE;
  }
  if (!LeggiBlocco(BLOCCO_SERVIZIO)) return ESITO_COMUNICAZIONE;
  RecBloccoEcu& b15 = m.TabellaBlocchi[BLOCCO_SERVIZIO];
  // The lists as the compensation page shows them: numbers in the user's locale.
  const std::string& separatore = ModGlobFunct::SeparatoreDecimale();
  b15.ImpostaValore(87, Calcoli::Soglia(finestra_.VociSogliaVuoto(), 1000.0, pressione, b15.Valore(87), separatore,
                                        ModBlck::CampoElemento(b15, 87)));
  b15.ImpostaValore(86, Calcoli::Soglia(finestra_.VociSogliaGiri(), 1.0, giri, b15.Valore(86), separatore,
                                        ModBlck::CampoElemento(b15, 86)));
  if (!Scrivi(BLOCCO_SERVIZIO, CMD_WRIT_MEM6) || !LeggiBlocco(BLOCCO_CONFIGURAZIONE)) return ESITO_COMUNICAZIONE;
  RecBloccoEcu& b3 = m.TabellaBlocchi[BLOCCO_CONFIGURAZIONE];
  b3.ImpostaValore(50, b3.Valore(50) | 16);
  if (!Scrivi(BLOCCO_CONFIGURAZIONE, CMD_WRT_MEM3)) return ESITO_COMUNICAZIONE;
  return ESITO_PROSEGUI;
}

}  // namespace Taratura
