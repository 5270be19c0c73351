#pragma once
// The program's page forms: the factory the main window asks for each page form at
// its load, and the page services through which the main loop, the executor and the
// other pages reach those forms. A page not built into this program stays the main
// window's placeholder, and its services do nothing.

#include <QPointer>
#include <string>

#include "main/pages/shared/ModRetta.h"
#include "main/shell/FabbricaForm.h"
#include "main/shell/MDIFrm.h"

class FrmAbilAutoAdat;
class FrmMappetta;

class FabbricaPagine final : public FabbricaForm {
 public:
  FormPagina* CreaForm(IdForm id, MDIFrm& finestra, QWidget* genitore) override;

  // What the map pages share besides the program's memories (the undo flag, the line
  // record); it lives as long as the factory, which outlives the pages.
  ModelloMappaGas Mappa;
};

// The main window's own services plus those of the program's pages.
class ServiziPagineProgramma final : public ServiziFinestraPrincipale {
 public:
  ServiziPagineProgramma(MDIFrm& finestra, ModelloMappaGas& mappa);

  // The injection-sequence page and the per-injector popup.
  void FrmSeqInj_AggiornaSelezioni(bool tutte) override;
  std::string FrmSeqInj_STR_IMPOSSIBILE() override;
  void FrmInjSetPopUp_AggiornaSelezioni(bool tutte) override;
  // The switching page's injector types and system configurations.
  void ModMain_RiempiCmbTipoIniettore() override;
  void ModMain_RiempiCmbConfigurazioni() override;
  // The line correction of the gas map.
  void ModRetta_CalcolaTabellaDaRetta() override { retta_.CalcolaTabellaDaRetta(); }
  void ModRetta_CompattaTabellaInMatrice() override { retta_.CompattaTabellaInMatrice(); }
  void ModRetta_EstraiTabellaDaMatrice() override { retta_.EstraiTabellaDaMatrice(); }
  void ModRetta_LeggiRettaDaTabella() override { retta_.LeggiRettaDaTabella(); }
  // The cell value dialog, at the main window's close.
  void FrmEnterValue_Unload() override;
  // The full map editor.
  void FrmMatrix_CaricaAssiInMatrice() override;
  void FrmMatrix_AbilitaTasti() override;
  void FrmMatrix_ColoraMatriceVuota() override;
  void FrmMatrix_CaricaMatriceInGriglia() override;
  void FrmMatrix_CaricaGrigliaInMatrice() override;
  // The small carburation map.
  void FRM_GSKCarburazione_CaricaAssiInMatrice() override;
  void FRM_GSKCarburazione_AbilitaTasti() override;
  void FRM_GSKCarburazione_CaricaMatriceInGriglia() override;
  void FRM_GSKCarburazione_CaricaMatriceInTextEasy() override;
  void FRM_GSKCarburazione_AggiornaXY() override;
  // The line-correction editor.
  void FrmRetta_CalcolaPuntiDaTabellaCorrezioni() override;
  void FrmRetta_Ridisponi_TabMod() override;
  void FrmRetta_DeselezionaPuntiMod() override;
  // The OBD adaptivity page.
  void FrmObd_AggiornaVisualizzazione() override;
  void FrmObd_AggiornaVisualizzazioni() override;
  void FrmObd_AggiornaSelezioniObd() override;
  void FrmObd_AzzeraRiferimenti() override;
  void FrmObd_AggiornaParametriObd() override;
  void FrmObd_Form_Resize() override;
  void FrmObd_AggiornaElencoErroriSelettiviOBD() override;
  // The map editor the compensation page was opened from.
  int32_t FrmCompensa_Parito() override;
  // The adaptive map page, after the writes that change its settings.
  void FRM_GSKMap_AggiornaSelezioniUnaTantum() override;
  // The adaptivity suspension window (made at its first showing, over the main window).
  bool FrmAbilAutoAdat_Mostra() override;
  void FrmAbilAutoAdat_Lampeggio() override;
  // The OBD small-map window (owned by the main window, made when it is closed).
  void FrmMappetta_Mostra() override;
  void FrmMappetta_AggiornaVariabiliMappettaSatellite() override;
  void FrmMappetta_AggiornaParametriObdMappettaSatellite() override;
  void FrmMappetta_DisponiRegioniCarico() override;
  // The fault page, its hour counters, and the installer archive window it opens; the
  // archive decoded from block 17 (or encoded into its write list).
  void FrmError_VisualizzaErrori() override;
  void FrmError_AggiornaAbilitazioni() override;
  void FrmError_AggiornaVisualizzazioni(bool tutto) override;
  void FrmArchivioDatiInstallatore_AggiornaInfo() override;
  void FrmArchivioDatiInstallatore_Unload() override;
  void ModArchivioDatiInstallatore_ConvertiArchivio(bool decodifica) override;

 private:
  template <typename F>
  F* Form(IdForm id) const {
    return dynamic_cast<F*>(finestra_.Form(id));
  }
  MDIFrm& finestra_;
  ServiziRetta retta_;
  QPointer<FrmAbilAutoAdat> sospensione_;
  QPointer<FrmMappetta> mappetta_;
};
