#pragma once
// The main window's test bench: the program's state without a start-up (a private
// installation folder with the shipped dictionary and menu pictures), page forms that
// record what the window asks of them and paint their name where they are, page
// services that record themselves, and the window built over them with its own
// menus, bars, live monitor and strip.

#include <QApplication>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "main/link/RegistroPagine.h"
#include "main/shell/FabbricaForm.h"
#include "main/shell/FormPagina.h"
#include "main/shell/MDIFrm.h"
#include "main/startup/ContestoPrincipale.h"
#include "tests/support/CartellaTemporanea.h"
#include "tests/support/MessaggiFinti.h"

// Everything asked, in order, as short texts ("FrmObd.PreparaPagina",
// "AggiornaDatiLive", ...).
using Registro = std::vector<std::string>;

// A form of the bench: records the role members and its unload; paints its name.
class FormRegistrata final : public FormPagina {
  Q_OBJECT

 public:
  FormRegistrata(QWidget* parent, const char* nome, Registro& r) : FormPagina(parent, nome), r_(r) {}
  void CaricaLingua() override { n("CaricaLingua"); }
  void RiempiCmbSwtch() override { n("RiempiCmbSwtch"); }
  void AggiornaSelezioni() override { n("AggiornaSelezioni"); }
  void PreparaPagina() override { n("PreparaPagina"); }
  void AggiornaRealTime() override;
  void Form_Unload() override { n("Form_Unload"); }

  // The next AggiornaRealTime throws (a fault inside a page member).
  bool Guasto = false;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  void n(const std::string& s) { r_.push_back(objectName().toStdString() + "." + s); }
  Registro& r_;
};

class FabbricaRegistrata final : public FabbricaForm {
 public:
  explicit FabbricaRegistrata(Registro& r) : r_(r) {}
  FormPagina* CreaForm(IdForm id, MDIFrm& finestra, QWidget* genitore) override;
  // The ids the window asked for, in order.
  std::vector<IdForm> Chieste;

 private:
  Registro& r_;
};

class ServiziRegistrati final : public ServiziPagine {
 public:
  explicit ServiziRegistrati(Registro& r) : r_(r) {}
  bool ObdMobileVisibile = false;
  int32_t Parito = 0;

  void PreparaDatiCentralina(const std::string&, const std::string& atteso) override {
    n("PreparaDatiCentralina " + atteso);
  }
  void MostraLingueDisponibili() override { n("MostraLingueDisponibili"); }
  void RiempiConfigurazioniSistema() override { n("RiempiConfigurazioniSistema"); }
  bool CorrezioneObdVisibile() override { return ObdMobileVisibile; }
  void AggiornaCorrezioneObd() override { n("AggiornaCorrezioneObd"); }
  void ChiudiCorrezioneObd() override { n("ChiudiCorrezioneObd"); }
  void RipetiPropostaDifferenzaMinima() override { n("RipetiPropostaDifferenzaMinima"); }
  void RipetiPropostaObiettivo() override { n("RipetiPropostaObiettivo"); }
  void AggiornaDatiLive() override { n("AggiornaDatiLive"); }
  void SegnaPuntoLavoroRaggiunto() override { n("SegnaPuntoLavoroRaggiunto"); }
  void AggiornaMappettaLive() override { n("AggiornaMappettaLive"); }
  void PassoWizard() override { n("PassoWizard"); }
  void LampeggiaSospensioneAdattivita() override { n("LampeggiaSospensioneAdattivita"); }
  void AggiornaScanTool() override { n("AggiornaScanTool"); }
  void PostaRichiestaScanTool() override { n("PostaRichiestaScanTool"); }
  int32_t SchedaOrigineCompensazioni() override { return Parito; }
  void CaricaLinguaCorrezioneObd() override { n("CaricaLinguaCorrezioneObd"); }
  void ElencaManualiLingua() override { n("ElencaManualiLingua"); }
  void MostraDatiLive() override { n("MostraDatiLive"); }
  void ChiudiReplay() override { n("ChiudiReplay"); }
  void ChiudiDatiLive() override { n("ChiudiDatiLive"); }
  void ChiudiImmissioneValore() override { n("ChiudiImmissioneValore"); }
  void ChiudiArchivioInstallatore() override { n("ChiudiArchivioInstallatore"); }
  void ChiudiWizard() override { n("ChiudiWizard"); }

 private:
  void n(const std::string& s) { r_.push_back(s); }
  Registro& r_;
};

struct BancoFinestra {
  struct Opzioni {
    bool ConForme = true;  // the recording forms; false: every form a placeholder
    // Given: the window's connect is the program's own over this port list (and
    // whatever bridge the bench starts); none: the loop's null connect.
    std::function<void(std::vector<RecPorta>&)> ElencaPorte;
    // Runs once the program's state is ready, before the window is made.
    std::function<void(BancoFinestra&)> PrimaDellaFinestra;
    // The page forms of this factory instead of the recording ones.
    FabbricaForm* Fabbrica = nullptr;
    // The shipped table file's lines (data/lng/ConfigScBrm.ini) in the program's state,
    // as start-up reads them, before the window is made.
    bool TabelleInstallate = false;
    // The brand's names and emblem (its settings file and dictionary too); none: brand
    // A's program and bridge names only.
    const DatiMarchio* Marchio = nullptr;
  };
  explicit BancoFinestra(bool conForme = true) : BancoFinestra(Opzioni{conForme, {}, {}, nullptr}) {}
  explicit BancoFinestra(const Opzioni& opzioni);
  ~BancoFinestra();

  // The entries recorded since the last call (and forgets them).
  Registro Nuove();
  // Only the entries that start with one of the prefixes, from Nuove().
  Registro Nuove(const std::vector<std::string>& prefissi);

  FormPagina* Form(IdForm id) { return finestra->Form(id); }
  // The form's own visibility flag (true also while the window itself is not on screen).
  bool Visibile(IdForm id) { return finestra->Finestra(id) && !finestra->Finestra(id)->isHidden(); }
  // Saves a picture of the window in the build tree's test output.
  void Fotografa(const std::string& nome);

  CartellaTemporanea t;
  MessaggiFinti messaggi;
  Registro registro;
  DatiMarchio marchio;
  std::unique_ptr<ContestoPrincipale> c;
  ServiziRegistrati servizi{registro};
  FabbricaRegistrata fabbrica{registro};
  ConnessioneCentralina connessioneNulla;
  std::unique_ptr<MDIFrm> finestra;
  size_t letti = 0;
};
