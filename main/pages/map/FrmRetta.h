#pragma once
// FrmRetta: the line-correction editor (page 2) of ECUs whose gas map is a correction
// line. The left frame plots gas injection time over petrol injection time: the nine
// pivots joined by segments, the reference line, the table's dots (Ctrl+X), the live
// marker with its trail, the reference-time bar and the minimum-opening band. The
// right panel lists points 1..8, the slope and the offset, and holds the
// press-and-hold buttons that edit them.
//
// Nothing reaches the ECU while a button is held: 250 ms after the release the page
// posts CP_SCRIVI_RETTA and disables its panel; the executor writes the line, reads it
// back and tells TabellaRettaCambiata, whose redraw enables the panel again. The
// rules are LogicaRetta's.

#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "main/link/ModRetta.h"
#include "main/pages/map/LogicaRetta.h"
#include "main/pages/shared/AmbientePagina.h"
#include "main/shell/FormPagina.h"
#include "main/shell/ScalaControlli.h"

class PulsanteGsk;
class QFrame;
class QLabel;
class QLineEdit;
class QTimer;

class FrmRetta final : public FormPagina {
  Q_OBJECT

 public:
  static constexpr int LARGHEZZA_PROGETTO = 12000;  // twips
  static constexpr int ALTEZZA_PROGETTO = 7005;
  static constexpr uint32_t COLORE_CONTORNO = 0x999999;

  // mappa: the line record the session shares (ServiziPagineProgramma::Mappa); none
  // gives the page its own.
  FrmRetta(const AmbientePagina& ambiente, QWidget* genitore, ModelloMappaGas* mappa = nullptr);
  ~FrmRetta() override;

  // ---- Page role
  void CaricaLingua() override;
  // The 100 ms tick of page 2 (and of page 8 opened from here): the live marker.
  void AggiornaRealTime() override { VisualizzaPuntoInjTimeMod(); }
  void Form_Unload() override;

  // ---- Members the session, the map pages and the main timer call
  void CmdSwitch2Mappa_Click();
  void DeselezionaPuntiMod();
  void ControllaScavalcamentoPunti();
  void PlottaMatricePuntiMod(bool cinema);
  void AggiornaStatoPuntoMod();
  int GetSelPunto() const;
  void DisponiPuntiSuLineaMod();
  void InizVarMod();
  void DisponiMatriceModDefault();
  void Ridisponi_TabMod();
  void CalcolaPuntiDaTabellaCorrezioni();
  // The correction table was rebuilt (the line written, a configuration loaded): the
  // points taken from it, then the plot and read-outs redrawn, the panel enabled.
  void TabellaRettaCambiata();
  void VisualizzaPuntoInjTimeMod();
  void DisponiZonaDiMinimaAperura();

  // ---- Events (public for the tests and the owner-drawn buttons)
  void LblPntMod_Click(int i);
  void TxtPos_Click(int riga);
  void TxtALfaPos_Click();
  void TxtOffsetPos_Click();
  // Press-and-hold: the first step at the press, then repeats on the repeat timer
  // until the release.
  void Tasto_MouseDown(LogicaRetta::Tasto tasto);
  void Tasto_MouseUp(LogicaRetta::Tasto tasto);
  // One repeat of the held button (the repeat timer's tick).
  void Ripeti();
  void Timer1_Timer();
  void CmdReset_Click();
  void CmdResetLine_Click();
  // Compensation views: 0 tables, 2 acceleration lean-out, 3 extra injections.
  void ApriCompensazione(int32_t vista);

  // ---- Page state
  ModelloMappaGas* Mappa;
  ParametriRetta& Retta() { return Mappa->Retta; }
  bool TastoPremuto = false;
  LogicaRetta::Tasto TastoAttivo = LogicaRetta::Tasto::Up;
  int SelezionePremuta = -1;
  double RitardoRipetizione = LogicaRetta::RITARDO_INIZIALE;
  double ScadenzaScrittura = 0;
  bool PuntiTabellaVisibili = false;
  LogicaRetta::GeometriaGraficoRetta Geometria;
  LogicaRetta::StoricoMarcatore Storico;
  uint32_t ColoreMarcatore = LogicaRetta::COLORE_MARCATORE;
  bool BarraVisibile = false;
  double BarraLeft = 0;  // twips in the plot frame
  int16_t IndiceVoceFrmRetta = -1;
  // The microsecond clock (tests set their own).
  std::function<double()> Orologio;
  // Opens page 8 on a view (FrmCompensa.Visualizza) with this page as its parent
  // (Parito 2); unset: the main window's page change to 8.
  std::function<void(int32_t vista, int32_t parito)> ApriCompensa;

  // ---- Controls, by their design names
  QWidget* FrmMod = nullptr;
  QFrame* FRM_RetCtrl = nullptr;
  std::array<QLabel*, 9> LblPntMod{};
  QLineEdit* TxtGasMod = nullptr;
  QLineEdit* TxtPetrolMod = nullptr;
  QLineEdit* Text1 = nullptr;
  QLabel* LblPlace = nullptr;
  QLabel* LblMul = nullptr;
  std::array<QLabel*, 8> LblXPos{};  // design indexes 8..15
  std::array<QLabel*, 8> TxtXPos{};
  std::array<QLabel*, 8> TxtYPos{};
  QLabel* lbl_Correz = nullptr;
  QLabel* lbl_Pivot = nullptr;
  QLabel* lbl_ResetRetta = nullptr;
  QLabel* LblAlfa = nullptr;
  QLabel* LblOffset = nullptr;
  QLabel* TxtALfaPos = nullptr;
  QLabel* TxtOffsetPos = nullptr;
  QLabel* LblMinOn = nullptr;
  std::string TagMinOn;
  std::string TagTDead;
  PulsanteGsk* CmdResetLine = nullptr;
  PulsanteGsk* CmdDown = nullptr;
  PulsanteGsk* CmdUp = nullptr;
  PulsanteGsk* CmdRight = nullptr;
  PulsanteGsk* CmdLeft = nullptr;
  PulsanteGsk* CmdReset = nullptr;
  PulsanteGsk* CmdAlfaDown = nullptr;
  PulsanteGsk* CmdAlfaUp = nullptr;
  PulsanteGsk* CmdOffsetDown = nullptr;
  PulsanteGsk* CmdOffsetUp = nullptr;
  PulsanteGsk* CmdSwitch2Mappa = nullptr;
  PulsanteGsk* CmdTableComp = nullptr;
  PulsanteGsk* CmdAccelera = nullptr;
  PulsanteGsk* CmdExtraInj = nullptr;
  // Confirmation texts the dictionary gives the buttons (their tags).
  std::string TagCmdReset;
  std::string TagCmdResetLine;
  std::string TagCmdSwitch2Mappa;
  QTimer* Timer1 = nullptr;
  QTimer* TimerRipetizione = nullptr;

 protected:
  void Sincronizza() override;
  void keyReleaseEvent(QKeyEvent* evento) override;
  bool eventFilter(QObject* oggetto, QEvent* evento) override;

 private:
  class Grafico;
  friend class Grafico;

  void CreaControlli();
  void Form_Load();
  void DisegnaRettaMod();
  void DisegnaGraficoMod();
  void SelezionaPuntoMod(int n);
  void PassoTasto();
  void ColoraSelezione(QLabel* e, uint32_t colore);
  void PosizionaPunti();
  bool Libero() const;
  PulsanteGsk* Pulsante(QWidget* genitore, const char* nome, int l, int t, int w, int h);
  QLabel* Etichetta(QWidget* genitore, const char* nome, int l, int t, int w, int h, bool bordo);
  std::string VoceM(int k) const;

  AmbientePagina amb_;
  ModelloMappaGas propria_;
  ScalaControlli scala_{LARGHEZZA_PROGETTO, ALTEZZA_PROGETTO};
  Grafico* grafico_ = nullptr;
  std::array<PulsanteGsk*, 8> tasti_{};
};
