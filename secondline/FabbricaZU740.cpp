#include "secondline/FabbricaZU740.h"

#include <array>

#include "common/ServizioMessaggi.h"
#include "secondline/calibration/FrmAbilAutoAdat.h"
#include "secondline/calibration/FrmMappa.h"
#include "secondline/calibration/FrmModellazione.h"
#include "secondline/calibration/FrmTaratura.h"
#include "secondline/dialogs/FrmCompensaTbl.h"
#include "secondline/dialogs/FrmErrEcu.h"
#include "secondline/dialogs/FrmInjSet.h"
#include "secondline/dialogs/FrmLevelSetting.h"
#include "secondline/dialogs/FrmNozzle.h"
#include "secondline/dialogs/FrmResetParam.h"
#include "secondline/dialogs/FrmSampleTara.h"
#include "secondline/dialogs/FrmServ.h"
#include "secondline/dialogs/FrmSetExpert.h"
#include "secondline/dialogs/FrmStartUp.h"
#include "secondline/dialogs/FrmUpdate.h"
#include "secondline/dialogs/FrmView.h"
#include "secondline/files/FileConfigurazioneZU740.h"
#include "secondline/files/ModDiz.h"
#include "secondline/model/InizializzaProgramma.h"
#include "secondline/model/LogicaFirmwareSecondaLinea.h"
#include "secondline/model/ModZU315Collaudo.h"
#include "secondline/model/ModZU315Configurazione.h"
#include "secondline/shell/ModDizUi.h"
#include "secondline/shell/PaginaConfigurazione.h"
#include "secondline/shell/PaginaGenerale.h"

std::unique_ptr<FrmZU315> FabbricaZU740::CreaFinestraPrincipale() {
  // The language item chooses in the same window the start-up chose in.
  c_.Dizionario.Scelta = &scelta_;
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
    if (modellazione_) modellazione_->ImpostaLive(&generale_->StatoLive());
    return generale_;
  }
  if (id == IdPagina::Configurazione) return configurazione_ = new PaginaConfigurazione(ambiente, genitore);
  if (id == IdPagina::Mappa) return new FrmMappa(ambiente, genitore);
  if (id == IdPagina::Taratura) {
    taratura_ = new FrmTaratura(ambiente, genitore);
    return taratura_;
  }
  if (id != IdPagina::Modellazione) return nullptr;
  modellazione_ = new FrmModellazione(ambiente, genitore);
  if (generale_) modellazione_->ImpostaLive(&generale_->StatoLive());
  if (taratura_) modellazione_->ImpostaTaratura(&taratura_->Gestore().Logica());
  QObject::connect(modellazione_, &FrmModellazione::AggiornaCampioni, modellazione_, [this] {
    if (campioni_) campioni_->Aggiorna();
  });
  QObject::connect(modellazione_, &FrmModellazione::CampioniSpenti, modellazione_, [this] {
    if (campioni_) campioni_->close();
  });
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

// The configuration the update window keeps and sends back: the layer's file writer,
// and the main window's send of a whole configuration (written, read back, saved in
// flash). The send starts the polling timer again when it ends; while the update
// window is open the timer stays stopped. A send that fails ends there too: the update
// window says so, so its mark goes (unless the program's end cut it).
class ConfigurazioneAggiornamento final : public ConfigurazioneFrmUpdate {
 public:
  ConfigurazioneAggiornamento(ContestoSecondaLinea& c, AmbientePaginaZU740& a) : c_(c), a_(a) {}
  bool SalvaFileConfigurazione(const std::string& percorso) override {
    return ModZU315::SalvaFileConfigurazione(c_, percorso, ModZU315::CampioniSalvati::Tenuti);
  }
  bool FileParametriInvia(const std::string& percorso, const RecBlocco2& servizio) override {
    TrasferimentiParametri& t = a_.Trasferimenti();
    const bool inviato = t.FileParametriInvia(percorso, &servizio) == -1;
    if (!inviato && !c_.FineInCorso) t.TogliSegnoInvio();
    a_.Vista().FermaTimer2();
    return inviato;
  }

 private:
  ContestoSecondaLinea& c_;
  AmbientePaginaZU740& a_;
};

}  // namespace

void FabbricaZU740::MostraAggiornamento(AmbientePaginaZU740& ambiente) {
  // Already shown (modal: nothing else reaches here), or the program ends.
  if (aggiornamento_ || c_.FineInCorso) return;
  ConfigurazioneAggiornamento configurazione(c_, ambiente);
  FrmUpdate finestra(c_, configurazione, ambiente.Proprietario(), OpzioniAggiornamento);
  aggiornamento_ = &finestra;
  finestra.Apri();
  aggiornamento_ = nullptr;
  StatoFrmZU315& s = ambiente.Stato();
  switch (finestra.UscitaFinestra()) {
    case LogicaFrmUpdate::Uscita::RileggiEcu:
      // Every block is read again, as after a connection, and the pages refreshed.
      s.LetturaInizialeInCorso = true;
      break;
    case LogicaFrmUpdate::Uscita::ChiudiProgramma: s.RichiestaChiusura = true; break;
    case LogicaFrmUpdate::Uscita::Nessuna: break;
  }
}

FrmStartUp* FabbricaZU740::FinestraInformazioni() const { return informazioni_.data(); }

void FabbricaZU740::MostraInformazioni(AmbientePaginaZU740& ambiente) {
  bool immagine = false;
  LogicaFirmwareSecondaLinea::IngressoInformazioni in;
  {
    // The identities are read at once: the main window does not unload meanwhile.
    const auto occupato = ambiente.Occupato();
    in = LogicaFirmwareSecondaLinea::LeggiInformazioni(c_, immagine);
  }
  const bool offline = ambiente.Stato().ModoOffline || c_.Comm.ComState == COM_OFFLINE;
  if (!informazioni_) {
    informazioni_ = new FrmStartUp(c_, ambiente.Proprietario());
    informazioni_->setAttribute(Qt::WA_DeleteOnClose);
    informazioni_->Form_Load();
  }
  informazioni_->Mostra(
      LogicaFirmwareSecondaLinea::TestoInformazioni(in),
      LogicaFirmwareSecondaLinea::MostraAggiornamentoInformazioni(in.Ecu, in.File, immagine, offline));
}

bool FabbricaZU740::MostraFinestra(IdFinestra id, AmbientePaginaZU740& ambiente) {
  const bool mostrata = MostraFinestraAperta(id, ambiente);
  // A window that edits the ECU, shown while a long run owns it, is shown shut.
  if (mostrata && c_.EcuInEsclusiva != ContestoSecondaLinea::Esclusiva::Nessuna) ImpostaEsclusiva(true);
  return mostrata;
}

bool FabbricaZU740::MostraFinestraAperta(IdFinestra id, AmbientePaginaZU740& ambiente) {
  if (id == IdFinestra::FrmView) {
    // Modal, made afresh at every showing and discarded when it closes.
    FrmView viewer(ambiente, ambiente.Proprietario());
    viewer.Form_Load();
    viewer.exec();
    return true;
  }
  QWidget* p = ambiente.Proprietario();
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
  if (id == IdFinestra::FrmUpdate) {
    MostraAggiornamento(ambiente);
    return true;
  }
  if (id == IdFinestra::FrmStartUp) {
    MostraInformazioni(ambiente);
    return true;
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
  if (!promptAdattivita_) {
    promptAdattivita_ = new FrmAbilAutoAdat(c_, modellazione_->Sospensione(), ambiente.Proprietario());
    // The page's notices come down while the installer's suspension stands.
    QObject::connect(promptAdattivita_, &FrmAbilAutoAdat::SospensioneCambiata, modellazione_,
                     [p = modellazione_] { p->MostraBlocco(); });
  }
  promptAdattivita_->Apri();
  return true;
}

bool FabbricaZU740::EseguiFunzione(IdFunzione id, AmbientePaginaZU740& ambiente) {
  switch (id) {
    case IdFunzione::InformazioniSu: MostraInformazioni(ambiente); return true;
    case IdFunzione::CaricaConfigurazione:
      if (!configurazione_) return false;
      configurazione_->CaricaConfigurazione();
      return true;
    case IdFunzione::SalvaConfigurazione:
      if (!configurazione_) return false;
      configurazione_->SalvaConfigurazione();
      return true;
    default: return false;
  }
}

GestoreTaratura* FabbricaZU740::Taratura(AmbientePaginaZU740&) {
  if (!taratura_) return nullptr;
  // The calibration's petrol references are the General page's history of the mean
  // petrol time.
  taratura_->ImpostaStorico(
      [g = generale_] { return g ? g->StatoLive().StoricoTempoBenzinaMedio : std::array<double, 17>{}; });
  return &taratura_->Gestore();
}

void FabbricaZU740::ChiudiFinestre() {
  if (promptAdattivita_) promptAdattivita_->close();
  if (informazioni_) informazioni_->close();
  if (compensazioni_) compensazioni_->close();
  if (campioni_) campioni_->close();
  if (erroriEcu_) erroriEcu_->close();
  if (servizio_) servizio_->ChiudiSubito();
  if (ugelli_) ugelli_->close();
  if (esperto_) esperto_->close();
  if (reset_) reset_->close();
  if (livello_) livello_->close();
  if (iniettori_) iniettori_->close();
}

void FabbricaZU740::ImpostaEsclusiva(bool impegnata) {
  // Every window whose controls post a write: the ECU errors' enables and clear, the
  // service reminder, the expert, level sensor and injector settings, the reset
  // question, the compensation tables and the adaptivity prompt.
  const std::array<QWidget*, 8> finestre{erroriEcu_.data(),     servizio_.data(),        esperto_.data(),
                                         reset_.data(),         livello_.data(),         iniettori_.data(),
                                         compensazioni_.data(), promptAdattivita_.data()};
  for (QWidget* w : finestre)
    if (w && w->isEnabled() == impegnata) w->setEnabled(!impegnata);
  // About stays, its "Update firmware" shut.
  if (informazioni_) informazioni_->ImpostaEsclusiva(impegnata);
}

void FabbricaZU740::AnnunciaFine() {
  if (aggiornamento_) aggiornamento_->AnnunciaFine();
}

namespace ZU740 {

std::unique_ptr<FrmZU315> Avvia(ContestoSecondaLinea& c, FabbricaZU740& fabbrica) {
  c.Dizionario.Scelta = &fabbrica.Scelta();
  std::unique_ptr<FrmZU315> finestra;
  const bool avviato = ModGlobFunct::InizializzaProgramma(c, [&] {
    ModDiz::ApplicaLinguaQt(c);
    // From now on every box carries the tool's title and release (the window's
    // caption pass sets it again in each language).
    Messaggi::ImpostaTitoloProgramma(ModDiz::TestoDizionario(c, 0) + " - " + FileConfigurazioneZU740::RILASCIO);
    finestra = fabbrica.CreaFinestraPrincipale();
    finestra->showMaximized();
    finestra->AvviaTimer();
  });
  if (!avviato) {
    c.Dizionario.Scelta = nullptr;
    return nullptr;
  }
  return finestra;
}

}  // namespace ZU740
