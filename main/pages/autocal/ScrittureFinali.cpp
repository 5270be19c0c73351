// Phase 6's end: the new map (or packed line) and the configuration bytes into the
// ECU, the learned tables and the fault memory cleared, the ECU marked as calibrated
// automatically, the status bits phase 2 suspended back on, blocks 15 and 2 written,
// the pressure compensation recentred when asked, and the closing message.

#include "common/ComandoEcu.h"
#include "main/link/ModBlck.h"
#include "main/link/TabellaRetta.h"
#include "main/link/TrasferimentiEcu.h"
#include "main/pages/autocal/CalcoliTaratura.h"
#include "main/pages/autocal/MotoreTaratura.h"

namespace Taratura {

namespace {
constexpr const char* A_CAPO = "\r\n";
}

int32_t MotoreTaratura::ScrittureFinali() {
  ContestoTrasferimenti& t = c_.Trasferimenti;
  ModelloEcu& m = t.Modello;
  const auto fallito = [this] {
    NotaFallimento();
    return ESITO_COMUNICAZIONE;
  };

  // The map and the configuration bytes, all of them, read back.
  t.UltimoCodice = 0;
  const MatriceMappa riferimento = t.Memorie.MappaGas;
  const ByteConfigurazione config = m.ByteConfig;
  if (!ModBlck::ScriviMappaInEcu(t, t.Memorie.MappaGas, riferimento, m.ByteConfig, config, true)) return fallito();
  if ((m.ByteConfig[15] & 4) != 0) ModRetta::EstraiTabellaDaMatrice(t.Memorie.MappaGas, t.Memorie.TabellaRetta);

  // The clears in the brand's and the generation's order, each checked.
  TabelleEstese locali;
  TabelleEstese& estese = finestra_.Estese() ? *finestra_.Estese() : locali;
  for (uint8_t comando : Calcoli::OrdinePulizie(finestra_.MarcaB(), c_.Globali.FwSecondaGenerazione)) {
    t.UltimoCodice = 0;
    int32_t esito = 0;
    switch (comando) {
      case CMD_CANC_SMPL_GAS: esito = ModBlck::CancellaCampioniGas(t); break;
      case CMD_WRIT_ADAT: esito = ModBlck::AzzeraTabellaAdattiva(t); break;
      case CMD_CANC_ISTO: esito = ModBlck::CancellaIstogramma(t); break;
      case CMD_WRIT_CAMP_RIS:
        esito = ModBlck::TrasferisciRisultatoExt(t.Ponte, estese.CampioniRisultatoExt, true, true);
        break;
      case CMD_CANC_ERR: esito = ecu_.CancellaErrori() ? 0 : 4; break;
      case 0x86: esito = ModBlck::CancellaCampioniGasExt(t.Ponte, estese.CampioniGasExt); break;
      default: esito = ModBlck::CancellaIstogrammaExt(t.Ponte, estese.CampioniIstogrammaExt); break;
    }
    if (esito != 0) return fallito();
  }

  // Calibrated automatically: block 5 as the ECU holds it now, its marker set.
  if (!LeggiBlocco(BLOCCO_COLLAUDO)) return ESITO_COMUNICAZIONE;
  RecBloccoEcu& b5 = m.TabellaBlocchi[BLOCCO_COLLAUDO];
  b5.ImpostaValore(7, Calcoli::MarcaProduzione(b5.Valore(7)));
  if (!Scrivi(BLOCCO_COLLAUDO, CMD_WRIT_DCOL)) return ESITO_COMUNICAZIONE;

  // The status bits back, blocks 15 and 2 written; block 2 as the ECU holds it.
  if (!LeggiBlocco(BLOCCO_STATO)) return ESITO_COMUNICAZIONE;
  RecBloccoEcu& b2 = m.TabellaBlocchi[BLOCCO_STATO];
  b2.ImpostaValore(2, Calcoli::BitStatoFinali(b2.Valore(2), Stato.Bit2StatoSospeso == 1, Stato.Bit3StatoSospeso == 1,
                                              Stato.Bit4StatoSospeso == 1));
  if (!Scrivi(BLOCCO_SERVIZIO, CMD_WRIT_MEM6) || !Scrivi(BLOCCO_STATO, CMD_WRT_MEM2)) return ESITO_COMUNICAZIONE;
  Attendi(20000);
  // A re-read counts only when the ECU answered with the link up.
  if (!LeggiBlocco(BLOCCO_STATO)) return ESITO_COMUNICAZIONE;
  t.UltimoCodice = 0;
  if (!ecu_.CancellaErrori()) return fallito();
  AggiungiRapporto("Errori cancellati (2)");

  if (Stato.Parametri.DisabilitaCentraggioCompensazione == 1) {
    RecBloccoEcu& b9 = m.TabellaBlocchi[BLOCCO_COMP_PRESSIONE];
    const std::string preset = c_.FileConfigurazioneDefault ? c_.FileConfigurazioneDefault() : std::string();
    if (!ModTaratura::RicentraCompensazionePressione(Misure.MediaPressioneGasMinimo, b9, preset, m)) {
      Stato.Motivo = "pressure compensation preset " + preset;
      return ESITO_INTERROTTA;
    }
    if (!Scrivi(BLOCCO_COMP_PRESSIONE, CMD_WRITE_COMP_PRES_GAS) || !LeggiBlocco(BLOCCO_COMP_PRESSIONE))
      return ESITO_COMUNICAZIONE;
  }

  // The closing message: the fault memory erased, and the functions switched back on.
  std::string testo = Voce(Voce::SCRITTA) + A_CAPO + Voce(Voce::ERRORI_CANCELLATI);
  if (Stato.Bit4StatoSospeso == 1) testo += A_CAPO + Voce(Voce::SOSPESO_BIT4);
  if (Stato.Bit3StatoSospeso == 1) testo += A_CAPO + Voce(Voce::SOSPESO_BIT3);
  if (Stato.Bit2StatoSospeso == 1) testo += A_CAPO + Voce(Voce::SOSPESO_BIT2);
  testo += A_CAPO + Voce(Voce::PER_CHIUDERE) + " " + Voce(Voce::TASTO_OK);
  pagina_.Messaggio(testo);
  pagina_.AbilitaOk(true);
  pagina_.AbilitaAnnulla(false);
  Stato.TastoOkTaratura = 0;
  while (!Esc()) {
    if (Stato.TastoOkTaratura == -1) {
      pagina_.AbilitaOk(false);
      return ESITO_PROSEGUI;
    }
    Attendi(50000);
  }
  pagina_.AbilitaOk(false);
  return ESITO_ANNULLATA;
}

}  // namespace Taratura
