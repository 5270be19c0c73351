#pragma once
// The Configuration page of the second-line tool's main window: the installation's
// settings of blocks 2, 3 and 7 as drop-down lists (switching rpm, temperature and
// delay, forced switching, end-of-gas switching, cylinders and coils, injector, level
// sensor and lambda sensor types, fuel, turbo, service, overlap and sequence), the
// buttons of the expert, level-sensor and injector windows, "Reset All", and the load
// and save of configuration files. What a choice means comes from LogicaConfigurazione;
// the page only wires the controls and shows what is refused.

#include <array>
#include <optional>
#include <string>

#include "secondline/shell/AmbientePaginaZU740.h"
#include "secondline/shell/LogicaConfigurazione.h"
#include "secondline/shell/PaginaZU740.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QPushButton;
class QRadioButton;
class QSlider;

class PaginaConfigurazione final : public PaginaZU740 {
  Q_OBJECT

 public:
  PaginaConfigurazione(AmbientePaginaZU740& ambiente, QWidget* genitore);
  void Evento(EventoFinestra evento, bool aperta) override;

  // Every option list rebuilt, without a selection.
  void RiempiCmbSwtch();
  // The delay list for the chosen temperature, its item for the ECU's delay selected.
  void RiempiCmbSwtchDelay();
  // Every control from the current blocks; no edit is queued.
  void AggiornaPaginaConfigurazione();
  void AbilitaPressioneFineGas(bool abilitato);

  // The File menu's load and save of a configuration file; no save while a long run
  // owns the ECU.
  void CaricaConfigurazione();
  void SalvaConfigurazione();

  // ---- handlers
  void CmbSwtchTemp_Click();
  void CmbTpyInj_Click();
  void CmbSwtchCilindri_Click();
  void CmbSwtchBobine_Click();
  void CmdReserVar_Click();

  const LogicaConfigurazione::ListeOpzioni& Liste() const { return liste_; }

  // ---- controls
  QFrame* FrmCongif = nullptr;
  QComboBox *CmbSwtchRpm = nullptr, *CmbSwtchDrect = nullptr, *CmbSwtchTemp = nullptr, *CmbSwtchDelay = nullptr,
            *CmbSwtchForce = nullptr, *CmbSwtchSeq = nullptr, *CmbSwtchSovra = nullptr, *CmbTpyInj = nullptr,
            *CmbMinOn = nullptr, *CmbTipoSequenza = nullptr, *CmbSwtchCilindri = nullptr, *CmbSwtchBobine = nullptr,
            *CmbTpyGLS = nullptr, *CmbService = nullptr, *CmbEmptyGas = nullptr, *CmbSwtchBar = nullptr,
            *CmbSwtchDelayPress = nullptr, *CmbSwtchLambda = nullptr, *CmbAbilTemp = nullptr;
  std::array<QRadioButton*, 2> OptTypFuel{};
  QCheckBox* ChkTurbo = nullptr;
  QSlider* SldBadBit = nullptr;
  QPushButton *CmdExpert = nullptr, *CmdMaxPower = nullptr, *CmdTpyGLS = nullptr, *CmdTpyInj = nullptr,
              *CmdReserVar = nullptr;

 protected:
  bool eventFilter(QObject* oggetto, QEvent* evento) override;

 private:
  void CreaControlli();
  // A choice made by the user: the edit, or a box saying why nothing was queued.
  void Scelta(LogicaConfigurazione::Comando comando, QComboBox* combo);
  void Modifica(LogicaConfigurazione::Comando comando, int indice, const std::string& voce);
  void Mostra(const LogicaConfigurazione::Esito& esito);
  // The controls usable: offline, or once the first reading after connecting is done.
  void AggiornaAbilitazione();
  std::string Caption(const std::string& percorso) const;
  // A list of another page that shows one of this page's values, by its name.
  QComboBox* Gemello(const char* nome) const;

  AmbientePaginaZU740& a_;
  ContestoSecondaLinea& c_;
  LogicaConfigurazione::ListeOpzioni liste_;
  // Ctrl and Alt (and nothing else, not AltGr) held at the last key pressed in
  // CmbSwtchBobine.
  bool tastoCtrlAlt_ = false;
  bool altGr_ = false;
  // "Reset All" waits for the reset question's answer.
  bool attesaReset_ = false;
};
