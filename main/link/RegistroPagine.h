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

#include "main/link/PaginaCalibrazione.h"

class ServiziPagine {
 public:
  virtual ~ServiziPagine() = default;

  // ---- Write lists applied offline, ECU command transfers, injection sequence -----
  // (the switching, sensors and lambda pages' AggiornaSelezioni is their role's)
  virtual void FrmInjSetPopUp_AggiornaSelezioni(bool tutte) {}
  virtual void FRM_GSKSensori_CaricaSoglieLivello() {}
  virtual void FrmObd_AggiornaSelezioniObd() {}
  virtual void FrmObd_AggiornaVisualizzazione() {}
  virtual void FrmError_AggiornaAbilitazioni() {}
  virtual void FrmError_AggiornaVisualizzazioni(bool tutto) {}
  // Blanks the 45 bar cells of the floating OBD correction window.
  virtual void Frm_OBD_Mobile_Sbiancante() {}
  // The sequence page's message for an acquisition the ECU reports as impossible
  // (its dictionary text, current language).
  virtual std::string FrmSeqInj_STR_IMPOSSIBILE() { return {}; }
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
