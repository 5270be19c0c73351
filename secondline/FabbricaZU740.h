#pragma once
// The second-line tool's factory: the only place that creates its windows and pages
// and binds their hooks to the layer, so the program and its tests build them alike.
// What it does not build yet (every page, every window, the menu functions of other
// parts, the guided calibration) the main window shows as a placeholder that says so.

#include <QPointer>
#include <memory>

#include "secondline/dialogs/LogicaFrmUpdate.h"
#include "secondline/link/ContestoSecondaLinea.h"
#include "secondline/shell/FabbricaFinestreZU740.h"
#include "secondline/shell/FrmDiz.h"
#include "secondline/shell/FrmZU315.h"

#include "secondline/dialogs/LogicaFrmSampleTara.h"

class FrmAbilAutoAdat;
class FrmCompensaTbl;
class FrmErrEcu;
class FrmInjSet;
class FrmLevelSetting;
class FrmModellazione;
class FrmNozzle;
class FrmResetParam;
class FrmSampleTara;
class FrmServ;
class FrmSetExpert;
class FrmStartUp;
class FrmTaratura;
class FrmUpdate;
class PaginaConfigurazione;
class PaginaGenerale;

class FabbricaZU740 final : public FabbricaFinestreZU740 {
 public:
  explicit FabbricaZU740(ContestoSecondaLinea& c) : c_(c) {}

  // The dictionary choice window the layer shows (FrmDiz).
  SceltaDizionario& Scelta() { return scelta_; }

  // The update window's waits (the ECU's restart after the writing, about 20 s) and
  // the date in the name of the configuration's dated copy.
  OpzioniFrmUpdate OpzioniAggiornamento;
  // The windows as last shown (nullptr before their first showing or once closed).
  FrmUpdate* FinestraAggiornamento() const { return aggiornamento_; }
  FrmStartUp* FinestraInformazioni() const;

  // The main window, loaded, its timers not yet running, bound to the layer's hooks it
  // serves; it must outlive the polling (the program closes it last).
  std::unique_ptr<FrmZU315> CreaFinestraPrincipale();

  // ---- what the main window asks for
  PaginaZU740* CreaPagina(IdPagina id, AmbientePaginaZU740& ambiente, QWidget* genitore) override;
  bool MostraFinestra(IdFinestra id, AmbientePaginaZU740& ambiente) override;
  bool EseguiFunzione(IdFunzione id, AmbientePaginaZU740& ambiente) override;
  GestoreTaratura* Taratura(AmbientePaginaZU740& ambiente) override;
  void ChiudiFinestre() override;
  void ImpostaEsclusiva(bool impegnata) override;
  void AnnunciaFine() override;

  // What the time comparison keeps between its openings.
  const StatoSampleTara& StatoCampioni() const { return statoCampioni_; }

 private:
  bool MostraFinestraAperta(IdFinestra id, AmbientePaginaZU740& ambiente);

  ContestoSecondaLinea& c_;
  SceltaDizionarioFrmDiz scelta_;
  // The Modeling page and its prompt, owned by the main window.
  QPointer<FrmModellazione> modellazione_;
  // The Configuration page, which carries out the load and save of configuration files.
  QPointer<PaginaConfigurazione> configurazione_;
  QPointer<FrmAbilAutoAdat> promptAdattivita_;
  QPointer<PaginaGenerale> generale_;
  // The compensation tables and the petrol and gas time comparison: each unloads when
  // it closes; the comparison's filtered time lasts the program's life.
  QPointer<FrmCompensaTbl> compensazioni_;
  QPointer<FrmSampleTara> campioni_;
  StatoSampleTara statoCampioni_;
  // The General page's windows, owned by the main window.
  QPointer<FrmErrEcu> erroriEcu_;
  QPointer<FrmServ> servizio_;
  QPointer<FrmNozzle> ugelli_;
  // The update window while it is shown; the About window, owned by the main window.
  FrmUpdate* aggiornamento_ = nullptr;
  QPointer<FrmStartUp> informazioni_;

  void MostraAggiornamento(AmbientePaginaZU740& ambiente);
  void MostraInformazioni(AmbientePaginaZU740& ambiente);
  // The Calibration page, which owns the guided calibration; it measures with the
  // General page's petrol-time history.
  QPointer<FrmTaratura> taratura_;
  // The configuration dialogs, each made afresh after it was closed.
  QPointer<FrmSetExpert> esperto_;
  QPointer<FrmResetParam> reset_;
  QPointer<FrmLevelSetting> livello_;
  QPointer<FrmInjSet> iniettori_;
};

namespace ZU740 {

// The start-up with the program's factory: the dictionary chosen in FrmDiz when
// needed, then the main window shown maximised with its timers running. The window;
// nothing when the start-up ended the program (no dictionary).
std::unique_ptr<FrmZU315> Avvia(ContestoSecondaLinea& c, FabbricaZU740& fabbrica);

}  // namespace ZU740
