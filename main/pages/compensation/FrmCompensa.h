#pragma once
// The compensation tables page (SCHEDA_COMPENSAZIONI): a floating window in front of
// the map editor that opened it, with the five two-row tables (gas temperature,
// reducer temperature, reducer pressure or MultiAir, lean-out in acceleration) and
// their enable boxes, the lean-out monitor panel and the sensitivity slider, over
// LogicaCompensazioni. It shows one of three views: every table (0), the lean-out
// table's monitor (2) or the sensitivity alone (3).
//
// Edits never change the block table: they rebuild the pending write frames from the
// page and post the compensation write of the edited table. Frames are built only
// from a page filled from the current blocks: before the first fill nothing is built,
// and an edit on a page whose blocks were re-read with other values since (a
// reconnect, a configuration load) refills the page instead and writes nothing.
// A table write refused because another command waits stays marked and is posted by
// the next refresh that finds the slot free.

#include <QPointer>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "main/pages/compensation/GrigliaFlex.h"
#include "main/pages/compensation/LogicaCompensazioni.h"
#include "main/pages/shared/AmbientePagina.h"
#include "main/pages/shared/FinestraFlottante.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QSlider;

enum VistaCompensazioni : int32_t {
  VISTA_TUTTE = 0,
  VISTA_ACCELERAZIONE = 2,
  VISTA_SENSIBILITA = 3,
};

class FrmCompensa final : public FinestraFlottante {
  Q_OBJECT

 public:
  static constexpr int LARGHEZZA_PROGETTO = 11295;  // twips
  static constexpr const char* VERSIONE = " 5.75.00 - 08/05/2015";
  static constexpr int ATTESA_PASSO_US = 10000;  // one of the 16 waits of a key step
  static constexpr int ATTESE_PER_PASSO = 16;

  FrmCompensa(const AmbientePagina& ambiente, QWidget* genitore);

  // ---- Set by the editor that opens the page. ----
  int32_t Visualizza = VISTA_TUTTE;
  int32_t Parito = 0;

  // ---- The page's members. ----
  void AggiornaCheckBox(QCheckBox* box);
  void VisualizzaPuntoTabella();
  // Page to pending frames; posts nothing. False (nothing built) when the page was
  // never filled or a block cannot be encoded.
  bool AggiornaVettoridaTabelle();
  // Blocks to page; posts nothing.
  void AggiornaTabelledaVettori();
  void CaricaLingua() override;
  void RiempiComboSwitch(const std::vector<std::string>& righe);
  void RidisegnaCompensazioni();
  void RichiediAggiornamentoBlocco3();

  // ---- The roles for the main window. ----
  void RiempiCmbSwtch() override;
  void AggiornaSelezioni() override { AggiornaTabelledaVettori(); }
  // The entry: captions, fill, layout (after the window has shown the page).
  void PreparaPagina() override;
  void AggiornaRealTime() override;

  // ---- Events. ----
  void Form_Load();
  void Form_Resize();
  void Form_Activate() override;
  void Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode) override;
  void ChkGriglia_Click(int32_t numero);  // the enable box of table numero (1..5)
  void CmdRipristinaTutto_Click();
  void CmdAutoMinMaxSmagTInj_Click();
  void CmdAutoMinMaxSmagPerc_Click();
  void CmbRpmSoh_Click();
  void cmbVacSoh_Click();
  void CmbSmagAcc_Click();
  void HSC_Correzione_Change();
  void HSC_Permanenza_Change();
  void SldBadBit_Change();
  // Key-down and key-up of the grid of table numero (key codes of GrigliaFlex).
  void Griglia_KeyDown(int32_t numero, int codice, int shift);
  void Griglia_KeyUp(int32_t numero, int codice, int shift);

  // ---- Controls, by their design names. ----
  QFrame *FrmGrdTemp{}, *FrmGrdTempRid{}, *FrmGrdPres{}, *FrmGrdMultiAir{}, *FrmGrdSmag{}, *FrmSenseDeffo{};
  std::array<QFrame*, 7> SHP{};
  GrigliaFlex *GrdTemp{}, *GrdTempRid{}, *GrdPres{}, *GrdSmag{}, *GrdMultiAir{};
  QCheckBox *ChkGrdTemp{}, *ChkGrdTempRid{}, *ChkGrdPres{}, *ChkGrdSmag{}, *ChkGrdMultiAir{};
  QLabel *PctGrdTemp{}, *PctGrdTempRid{}, *PctGrdPres{}, *PctGrdSmag{}, *PctGrdMultiAir{};
  QLabel *LblGrdTemp{}, *LblGrdTempRid{}, *LblGrdPres{}, *LblGrdMultiAir{}, *LblGrdSmag{};
  QLabel *LblSens{}, *LblBadBit_Val{}, *LblRipristina{}, *lblRpmSoh{}, *lblVacSoh{};
  QComboBox *CmbRpmSoh{}, *cmbVacSoh{}, *CmbSmagAcc{};
  QPushButton *CmdAutoMinMaxSmagTInj{}, *CmdAutoMinMaxSmagPerc{}, *CmdRipristinaTutto{};
  QFrame* PctSlider{};
  QScrollBar *HSC_Correzione{}, *HSC_Permanenza{};
  QLineEdit *TXT_Correzione{}, *TXT_Permanenza{};
  QFrame *SHP_Contorno{}, *SHP_Interno{};
  QLabel *LBL_Correzione{}, *LBL_Permanenza{}, *LBL_SmagMonitor{};
  QSlider* SldBadBit{};

  // The five grids and boxes by table number - 1.
  std::array<GrigliaFlex*, 5> Griglie{};
  std::array<QCheckBox*, 5> Abilitazioni{};

  // ---- Page state. ----
  std::string TestoAbilitato;
  std::string TestoDisabilitato;
  int16_t AggiornamentoInCorso = 0;
  int32_t RidisegnoInCorso = 0;
  bool RegolazioneInCorso = false;
  int32_t LarghezzaColonnaIntestazione = 0;  // twips
  int32_t LarghezzaColonnaDati = 0;
  int32_t ColonnaPuntoLavoro = 0;
  int32_t RigaSelezionata = -1;
  int32_t ColonnaSelezionata = -1;
  std::string TagSldBadBit;
  // The page's height and the marker places, in twips (what the layout set).
  int32_t AltezzaPagina = 0;
  int32_t AltezzaShp1 = 0;
  // Tables whose write was refused because another command waited (bit n-1 for table n).
  uint32_t TabelleDaScrivere = 0;
  // The wait between the repeats of a held key (the program's message-flowing wait).
  std::function<void(double)> Attendi;
  // The fuel-supply choice of the restore-all button (bound by the program's page
  // factory): the configuration file to load, "" when the installer cancels.
  std::function<std::string()> ScegliAlimentazione;

 protected:
  void hideEvent(QHideEvent* evento) override;
  void changeEvent(QEvent* evento) override;
  void TastoEsc() override;
  bool eventFilter(QObject* oggetto, QEvent* evento) override;

 private:
  void CreaControlli();
  Compensazioni::StatoCompensazioni LeggiPagina() const;
  void ScriviPagina(const Compensazioni::StatoCompensazioni& stato);
  // VerificaSospensioneAdattivita: true when the edit must be dropped.
  bool Rifiutato();
  // Before an edit: true when the page may build frames; otherwise it is refilled.
  bool PaginaAttuale();
  void RichiediScrittura(int32_t numero);
  void ScriviTabelleRimaste();
  void EvidenziaCellaGriglia(GrigliaFlex& g);
  void RipristinaCellaGriglia(GrigliaFlex& g, int riga, int colonna);
  void RegolaCella(int32_t numero, int codice, int shift);
  void ValoreDaDialogo(int32_t numero);
  void PosizionaMarcatore(QLabel* marcatore, GrigliaFlex* griglia, int32_t punto);
  void SelezionaSogliaSmagrimento(int32_t soglia);
  void RimettiPermanenza();
  // TXT_Permanenza: the bar's value, or the block's threshold beyond the bar, greyed.
  void MostraPermanenza();
  int32_t SogliaSelezionata() const;
  int32_t NumeroGriglia(const QObject* griglia) const;

  AmbientePagina amb_;
  Compensazioni::RiempimentoCompensazioni riempimento_;
  bool scaricata_ = false;
};
