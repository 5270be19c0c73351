#pragma once
// The one registry through which the link, the session and the executor reach the
// pages: the open page id, each page's role by id (a page not built yet is a null
// page that does nothing), and the page-specific services the lower layers call.
//
// ServiziPagine lists those services, each named after its form and routine
// (`FrmObd_AggiornaSelezioniObd` stands for FrmObd.AggiornaSelezioniObd), with a body
// that does nothing; the page that provides one overrides it. Add a service here when
// a lower layer needs it, with a do-nothing default.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/ElencaPorte.h"
#include "main/link/PaginaCalibrazione.h"

class ServiziPagine {
 public:
  virtual ~ServiziPagine() = default;

  // ---- Session loop, offline commands and block transfers --------------------------
  // Pages whose routine is their role's AggiornaSelezioni (switching 17, sensors 18,
  // petrol management 20, lambda 14) are reached through the role instead.
  virtual void FrmMisc_VisualizzaDatiCentralina(const std::string& identita, const std::string& atteso) {}
  virtual void FrmRetta_CalcolaPuntiDaTabellaCorrezioni() {}
  virtual void FrmRetta_Ridisponi_TabMod() {}
  virtual void FrmRetta_DeselezionaPuntiMod() {}
  virtual void FrmObd_AggiornaVisualizzazione() {}
  virtual void FrmObd_AggiornaSelezioniObd() {}
  virtual void FrmObd_AggiornaElencoErroriSelettiviOBD() {}
  virtual void FRM_GSKMap_AggiornaSelezioniUnaTantum() {}
  virtual void FrmInjSetPopUp_AggiornaSelezioni(bool tutte) {}
  virtual void FRM_GSKSensori_CaricaSoglieLivello() {}
  virtual void FrmError_AggiornaAbilitazioni() {}
  virtual void FrmError_AggiornaVisualizzazioni(bool tutto) {}
  // The axis headings of the map editors' grids (GrdInj, GrdSmall) from the current axes.
  virtual void FrmMatrix_CaricaAssiInMatrice() {}
  virtual void FRM_GSKCarburazione_CaricaAssiInMatrice() {}
  virtual void FrmMatrix_AbilitaTasti() {}
  virtual void FRM_GSKCarburazione_AbilitaTasti() {}
  virtual void FrmMappetta_DisponiRegioniCarico() {}
  virtual void FrmLogger_ApriFileLogger() {}
  // The correction line and the gas map (MappaGas, TabellaRetta): rebuild the table
  // from the line, pack it into the map, unpack it from the map.
  virtual void ModRetta_CalcolaTabellaDaRetta() {}
  virtual void ModRetta_CompattaTabellaInMatrice() {}
  virtual void ModRetta_EstraiTabellaDaMatrice() {}
  // The firmware page: the start check of an update (false: not allowed), its buttons
  // when an update is armed (CmdOldSW and CmdUpdate off, CmdCancel and CmdOk on,
  // LblMsg := messaggio) and when it ends or is cancelled (CmdCancel and CmdOk off,
  // CmdUpdate on).
  virtual bool ModMain_VerificaCondizioniAggiornamento() { return false; }
  virtual void FrmFirmware_AggiornamentoPronto(const std::string& messaggio) {}
  virtual void FrmFirmware_AggiornamentoConcluso() {}

  // ---- Connect and offline configuration load ------------------------------------
  // The settings page's port buttons from the sorted port list; it may show its port
  // warning once per search (avvisoMostrato).
  virtual void FrmMisc_ElencaPorteDisponibili(std::vector<RecPorta>& elenco, uint8_t& avvisoMostrato) {}
  // The installer archive list rebuilt from block 17.
  virtual void ModArchivioDatiInstallatore_ConvertiArchivio(bool decodifica) {}
  // The correction line's parameters from the correction table.
  virtual void ModRetta_LeggiRettaDaTabella() {}
  // The switching page's system-configuration combo refilled.
  virtual void ModMain_RiempiCmbConfigurazioni() {}
  // The fault grid from block 4; the injection-sequence page from block 15.
  virtual void FrmError_VisualizzaErrori() {}
  virtual void FrmSeqInj_AggiornaSelezioni(bool tutto) {}
};

class RegistroPagine {
 public:
  RegistroPagine() { pagine_.fill(nullptr); }

  // The open page (SCHEDA_MENU at start).
  int32_t SchedaCorrente = SCHEDA_MENU;

  // The page with this id; the null page for an id without a registered page.
  PaginaCalibrazione& Pagina(int32_t id) {
    if (id < 0 || id >= NUMERO_SCHEDE || !pagine_[static_cast<size_t>(id)]) return nulla_;
    return *pagine_[static_cast<size_t>(id)];
  }
  PaginaCalibrazione& PaginaCorrente() { return Pagina(SchedaCorrente); }
  bool Registrata(int32_t id) const {
    return id >= 0 && id < NUMERO_SCHEDE && pagine_[static_cast<size_t>(id)] != nullptr;
  }

  // The page keeps ownership elsewhere; nullptr removes it.
  void Registra(int32_t id, PaginaCalibrazione* pagina) {
    if (id >= 0 && id < NUMERO_SCHEDE) pagine_[static_cast<size_t>(id)] = pagina;
  }

  // The page-specific services (never null).
  ServiziPagine& Servizi() { return servizi_ ? *servizi_ : nulli_; }
  void ImpostaServizi(ServiziPagine* servizi) { servizi_ = servizi; }

 private:
  std::array<PaginaCalibrazione*, NUMERO_SCHEDE> pagine_{};
  PaginaCalibrazione nulla_;
  ServiziPagine nulli_;
  ServiziPagine* servizi_ = nullptr;
};
