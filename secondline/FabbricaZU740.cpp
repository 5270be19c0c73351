#include "secondline/FabbricaZU740.h"

#include "common/ServizioMessaggi.h"
#include "secondline/calibration/FrmAbilAutoAdat.h"
#include "secondline/calibration/FrmModellazione.h"
#include "secondline/dialogs/FrmCompensaTbl.h"
#include "secondline/dialogs/FrmErrEcu.h"
#include "secondline/dialogs/FrmNozzle.h"
#include "secondline/dialogs/FrmSampleTara.h"
#include "secondline/dialogs/FrmServ.h"
#include "secondline/link/FileConfigurazioneZU740.h"
#include "secondline/link/InizializzaProgramma.h"
#include "secondline/link/ModDiz.h"
#include "secondline/link/ModZU315Collaudo.h"
#include "secondline/shell/PaginaGenerale.h"

std::unique_ptr<FrmZU315> FabbricaZU740::CreaFinestraPrincipale() {
  auto finestra = std::make_unique<FrmZU315>(c_, *this);
  // The commissioning write-back the 14 ms cadence makes when its countdown runs out
  // refreshes the window's block-3 controls.
  VistaFrmZU315& vista = *finestra;
  c_.Richieste.Ganci.ScriviDatiCollaudo = [&vista](ContestoSecondaLinea& c) {
    return ModZU315::ScriviDatiCollaudo(c, vista) == -1;
  };
  finestra->Form_Load();
  return finestra;
}

PaginaZU740* FabbricaZU740::CreaPagina(IdPagina id, AmbientePaginaZU740& ambiente, QWidget* genitore) {
  if (id == IdPagina::Generale) {
    generale_ = new PaginaGenerale(ambiente, genitore);
    return generale_;
  }
  if (id != IdPagina::Modellazione) return nullptr;
  modellazione_ = new FrmModellazione(ambiente, genitore);
  QObject::connect(modellazione_, &FrmModellazione::AggiornaCampioni, modellazione_, [this] {
    if (campioni_) campioni_->Aggiorna();
  });
  QObject::connect(modellazione_, &FrmModellazione::CampioniSpenti, modellazione_, [this] {
    if (campioni_) campioni_->close();
  });
  return modellazione_;
}

bool FabbricaZU740::MostraFinestra(IdFinestra id, AmbientePaginaZU740& ambiente) {
  switch (id) {
    case IdFinestra::FrmErrEcu:
      if (!erroriEcu_) erroriEcu_ = new FrmErrEcu(ambiente, ambiente.Proprietario());
      erroriEcu_->Apri();
      return true;
    case IdFinestra::FrmServ:
      if (!servizio_) servizio_ = new FrmServ(ambiente, ambiente.Proprietario());
      servizio_->Apri();
      return true;
    case IdFinestra::FrmNozzle:
      if (!ugelli_) ugelli_ = new FrmNozzle(ambiente, ambiente.Proprietario());
      ugelli_->Apri();
      return true;
    default: break;
  }
  if (id == IdFinestra::FrmCompensaTbl) {
    if (!compensazioni_) {
      compensazioni_ = new FrmCompensaTbl(c_, ambiente.Proprietario());
      compensazioni_->Chiusa = [this] {
        if (modellazione_) modellazione_->SpegniCampioni();
      };
    }
    compensazioni_->Apri();
    return true;
  }
  if (id == IdFinestra::FrmSampleTara) {
    if (!generale_) return false;
    if (!campioni_) campioni_ = new FrmSampleTara(c_, statoCampioni_, generale_->StatoLive(), ambiente.Proprietario());
    campioni_->show();
    campioni_->raise();
    return true;
  }
  if (id != IdFinestra::FrmAbilAutoAdat || !modellazione_) return false;
  if (!promptAdattivita_)
    promptAdattivita_ = new FrmAbilAutoAdat(c_, modellazione_->Sospensione(), ambiente.Proprietario());
  promptAdattivita_->Apri();
  return true;
}

bool FabbricaZU740::EseguiFunzione(IdFunzione, AmbientePaginaZU740&) { return false; }

GestoreTaratura* FabbricaZU740::Taratura(AmbientePaginaZU740&) { return nullptr; }

void FabbricaZU740::ChiudiFinestre() {
  if (promptAdattivita_) promptAdattivita_->close();
  if (compensazioni_) compensazioni_->close();
  if (campioni_) campioni_->close();
  if (erroriEcu_) erroriEcu_->close();
  if (servizio_) servizio_->ChiudiSubito();
  if (ugelli_) ugelli_->close();
}

namespace ZU740 {

std::unique_ptr<FrmZU315> Avvia(ContestoSecondaLinea& c, FabbricaZU740& fabbrica) {
  c.Dizionario.Scelta = &fabbrica.Scelta();
  std::unique_ptr<FrmZU315> finestra;
  const bool avviato = ModGlobFunct::InizializzaProgramma(c, [&] {
    // From now on every box carries the tool's title and release.
    Messaggi::ImpostaTitoloProgramma(ModDiz::TestoDizionario(c, 0) + " - " + FileConfigurazioneZU740::RILASCIO);
    finestra = fabbrica.CreaFinestraPrincipale();
    finestra->showMaximized();
    finestra->AvviaTimer();
  });
  c.Dizionario.Scelta = nullptr;
  if (!avviato) return nullptr;
  return finestra;
}

}  // namespace ZU740
