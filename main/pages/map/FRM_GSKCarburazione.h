#pragma once
// FRM_GSKCarburazione: the small carburation map page (page 19), opened instead of
// the full map editor when the ECU has a small map. Its 12 x 12 grid shows every
// second breakpoint of the 24 x 23 gas map; every edit rebuilds the whole map from
// the grid (LogicaCarburazione) and posts one map write. The easy panel in front of
// the grid shifts the whole map by the gain.
//
// The page never talks to the ECU: an edit changes the grid texts, the grid goes
// into MappaGas and one pending code is posted with the notice; the executor writes
// it, the grid follows the map as the ECU took it (MappaGasCambiata) and the keys are
// given back (AbilitaTasti).

#include <QColor>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

#include "main/link/ModRetta.h"
#include "main/pages/map/LogicaCarburazione.h"
#include "main/pages/shared/AmbientePagina.h"
#include "main/shell/FormPagina.h"
#include "main/shell/ScalaControlli.h"

class PulsanteGsk;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTableWidget;

class FRM_GSKCarburazione final : public FormPagina {
  Q_OBJECT

 public:
  static constexpr int LARGHEZZA_PROGETTO = 12000;  // twips
  static constexpr int ALTEZZA_PROGETTO = 7005;
  static constexpr const char* MARCATORE = "[Frm_Matrix]";
  // The section of the page's own texts (entry 1: the smoothing box).
  static constexpr const char* MARCATORE_PAGINA = "[FRM_GSKCarburazione]";
  // The cell pictures' roles, as cell colours: heading, selected and other data cells.
  static constexpr QRgb COLORE_RIFERIMENTO = 0xFFC8D2E6;
  static constexpr QRgb COLORE_SELEZIONATA = 0xFFFFE680;
  static constexpr QRgb COLORE_NON_SELEZIONATA = 0xFFFFFFFF;

  FRM_GSKCarburazione(const AmbientePagina& ambiente, QWidget* genitore);
  ~FRM_GSKCarburazione() override;

  // What the program binds after creating the page (the lead's wiring): the map
  // pages' shared state (undo flag, line record); the default configuration file
  // of the ECU (ModMain::TrovaFileConfigurazioneDefault); the adaptivity check
  // (ModMain::VerificaSospensioneAdattivita: true drops the edit); the compensation
  // page's opening (view 0 tables, 2 acceleration, 3 extra injections; the page
  // to come back to is 19); the floating OBD window.
  void ImpostaModelloMappa(ModelloMappaGas& mappa) { mappa_ = &mappa; }
  std::function<std::string()> FileConfigurazioneDefault;
  std::function<bool()> VerificaSospensioneAdattivita;
  std::function<void(int32_t visualizza)> ApriCompensazioni;
  std::function<void()> ApriObdMobile;
  // The line editor's steps of the switch to the line correction, as the full
  // editor has them (LogicaRetta::PassiEditorRetta; empty: the model part alone).
  std::function<void()> RettaDisponiDefault;
  std::function<void()> RettaDaTabella;

  // ---- The page role.
  void CaricaLingua() override;
  void AggiornaSelezioni() override { CaricaDaMappa(); }
  void PreparaPagina() override { CambiaTipoGriglia(SCHEDA_CARBURAZIONE); }

  // ---- Public operations.
  void CambiaTipoGriglia(int32_t scheda);
  // The heading cells' marks, and the selected / unselected marks of the data cells.
  void RedrawFixed();
  void GestisciSelezioneGriglia();
  static bool StessaSelezione(const LogicaCarburazione::SelezioneCarburazione& a,
                              const LogicaCarburazione::SelezioneCarburazione& b);
  // Grid -> map (factor 1 from the page); false with the error box when a cell is
  // no number or beyond 16 bits, the map then untouched.
  bool CaricaGrigliaInMatrice(MatriceMappa& mappa, uint8_t fattore);
  void CaricaMatriceInGriglia(const MatriceMappa& mappa, uint8_t fattore);
  void CaricaMatriceInTextEasy(uint8_t valore, uint8_t fattore);
  // The gas map memory changed (a map write read back, a map read): the grid and the
  // easy panel's value show it.
  void MappaGasCambiata() { CaricaDaMappa(); }
  void ModificaValoriGrigliaLibera(int32_t operazione, float valore, uint8_t fattore);
  void AggiornaUndo();
  void ReplaceUndo();
  void AbilitaTasti();
  // Headings from the axes (the arguments are not used: the program's axes are read).
  void CaricaAssiInMatrice();
  // The 100 ms refresh of the page: recolouring, marker over the live cell, the
  // petrol/gas comparison bars, the read-out and the warning beep.
  void VisualizzaPuntoMatrice(int32_t t, int32_t r);
  // Every tick on any page: the highest indexes the engine reached.
  void AggiornaXY();
  void ColoraIlFontDelleCelle(int32_t tMassimo, int32_t rMassimo, QRgb dentro, QRgb fuori);
  void PescaTolleranze();
  // The main window's 100 ms redraw while the page is open.
  void AggiornaRealTime() override;
  // The 100 ms refresh of the smoothing switch and the hidden small-map switch.
  void AggiornaCursMappaSmall();
  void LimitaGuadagno();
  void CmdSwitch2Retta_Click();

  // The grid's texts and selection, as the widget holds them.
  LogicaCarburazione::GrigliaCarburazione TestiGriglia() const;
  LogicaCarburazione::SelezioneCarburazione Selezione() const;
  void Seleziona(const LogicaCarburazione::SelezioneCarburazione& s);

  // ---- Page state.
  uint8_t TipoMat = 0;
  int32_t ModoSelezione = 0;
  bool ImpostazioneInCorso = false;
  // The pressed buttons' marks and the switches' pending changes ("0" / "1").
  std::string TagChkSpiana = "0", TagChkSIM = "0";
  int32_t TabXMassimo = 0, TabYMassimo = 0;
  bool RicoloraCelle = false;
  LogicaCarburazione::StatoLettura Lettura;
  LogicaCarburazione::Tolleranze Tolleranze;
  std::string TagProgBen = "0", TagProgGas = "0";
  // Beeps of the out-of-window warning (tests count them).
  int32_t BeepSuonati = 0;
  // The fixed-pitch beeps: the out-of-window warning and a cancelled value dialog.
  static constexpr int FREQUENZA_AVVISO = 800;  // Hz
  static constexpr int DURATA_AVVISO = 40;      // ms
  static constexpr int FREQUENZA_ANNULLA = 600;
  static constexpr int DURATA_ANNULLA = 100;
  // The beep (frequency Hz, duration ms); defaults to a generated tone, the system
  // beep where none can sound (Segnale::Beep).
  std::function<void(int, int)> Beep;
  bool TrascinamentoInCorso = false;
  bool SelezioneInCorso = false;
  LogicaCarburazione::SelezioneCarburazione SelezionePrecedente{-1, -1, -1, -1};
  float FattoreScala = 1.0f;
  uint8_t DimensionamentoGrigliaInCorso = 0;

  // ---- Controls, by their design names.
  QLineEdit *txtGain{}, *txtValEasy{};
  QFrame* FrmEasy{};
  PulsanteGsk *CmdAbilModifica{}, *CmdDwEasy{}, *CmdUpEasy{}, *CmdSwitch2Retta{}, *CmdOBDMobile{}, *TxtMat{},
      *CmdDw{}, *CmdResetMap{}, *CmdUp{}, *CmdUndo{}, *CmdTableComp{}, *CmdChgAxis{}, *CmdAccelera{},
      *CmdExtraInj{};
  QLabel *LblAbilModificaTitolo{}, *LAB_PLUSMINUS{}, *Lblms{}, *Lblrpm{};
  QCheckBox *CHK_Audio{}, *ChkSpiana{}, *ChkSIM{};
  QProgressBar *PROG_GAS{}, *PROG_BEN{};
  QTableWidget* GrdSmall{};

 public slots:
  void CmdUp_Click();
  void CmdDw_Click();
  void CmdUpEasy_Click();
  void CmdDwEasy_Click();
  void CmdAbilModifica_Click();
  void CmdUndo_Click();
  void CmdResetMap_Click();
  void CmdTableComp_Click();
  void CmdAccelera_Click();
  void CmdExtraInj_Click();
  void CmdChgAxis_Click();
  void CmdOBDMobile_Click();
  void ChkSpiana_Click();
  void ChkSIM_Click();
  // Grid key-up: Enter (the value dialog), Ctrl+C, Ctrl+V.
  void GrdSmall_KeyUp(int tasto, Qt::KeyboardModifiers modificatori);

 protected:
  bool eventFilter(QObject* oggetto, QEvent* evento) override;
  void keyReleaseEvent(QKeyEvent* evento) override;
  void Sincronizza() override;

 private:
  void CreaControlli();
  void Form_Load();
  void Guadagno(bool piu);
  void CaricaDaMappa();
  void IncollaDaAppunti();
  bool Pendente() const;
  bool Sospesa() const { return VerificaSospensioneAdattivita && VerificaSospensioneAdattivita(); }
  void Posta(int32_t codice);
  std::string Voce(int k) const;
  std::string VoceM(int k) const;
  void Disabilita();

  AmbientePagina amb_;
  ScalaControlli scala_;
  ModelloMappaGas mappaPropria_;
  ModelloMappaGas* mappa_ = &mappaPropria_;
};
