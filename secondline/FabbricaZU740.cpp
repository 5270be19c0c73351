#include "secondline/FabbricaZU740.h"

#include "common/ServizioMessaggi.h"
#include "secondline/calibration/FrmAbilAutoAdat.h"
#include "secondline/calibration/FrmModellazione.h"
#include "secondline/dialogs/FrmInjSet.h"
#include "secondline/dialogs/FrmLevelSetting.h"
#include "secondline/dialogs/FrmResetParam.h"
#include "secondline/dialogs/FrmSetExpert.h"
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
  if (id == IdPagina::Generale) return new PaginaGenerale(ambiente, genitore);
  if (id != IdPagina::Modellazione) return nullptr;
  modellazione_ = new FrmModellazione(ambiente, genitore);
  return modellazione_;
}

namespace {

// A window made at its showing: a closed one (hidden) is made afresh, so that each
// opening loads it as new.
template <typename F, typename Crea>
F* Finestra(QPointer<F>& f, Crea crea) {
  if (f && !f->isVisible()) delete f.data();
  if (!f) f = crea();
  return f;
}

}  // namespace

bool FabbricaZU740::MostraFinestra(IdFinestra id, AmbientePaginaZU740& ambiente) {
  QWidget* p = ambiente.Proprietario();
  switch (id) {
    case IdFinestra::FrmSetExpert:
      Finestra(esperto_, [&] { return new FrmSetExpert(c_, ambiente.Stato(), p); })->Apri();
      return true;
    case IdFinestra::FrmResetParam:
      Finestra(reset_, [&] { return new FrmResetParam(c_, ambiente.Stato(), p); })->Apri();
      return true;
    case IdFinestra::FrmLevelSetting:
      Finestra(livello_, [&] { return new FrmLevelSetting(c_, p); })->Apri();
      return true;
    case IdFinestra::FrmInjSet: Finestra(iniettori_, [&] { return new FrmInjSet(c_, p); })->Apri(); return true;
    default: break;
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
  if (esperto_) esperto_->close();
  if (reset_) reset_->close();
  if (livello_) livello_->close();
  if (iniettori_) iniettori_->close();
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
