#pragma once
// FrmAbilAutoAdat: the small tool window that asks, before a manual edit, whether to
// switch the ECU's running automatic adaptivity off for the moment. On yes it shrinks
// into a blinking restore button over the compact live strip that stays until the
// installer restores the adaptivity or closes it. The question itself is asked and
// waited for by ModMain::VerificaSospensioneAdattivita, which reads the state this
// window sets (DatiServiziModulo::StatoSospensioneAdattivita) and posts the clearing
// write on yes; this window posts only the restore. The restore window stays until
// its restore is posted: while another code waits, each 100 ms tick (the blink) tries
// again, and the close box does not close it meanwhile.

#include <QWidget>
#include <cstdint>
#include <string>

#include "main/link/ComandiPendenti.h"
#include "main/pages/shared/AmbientePagina.h"

class ClsLingue;
class PulsanteGsk;
class QTextEdit;
struct DatiServiziModulo;

namespace LogicaAbilAutoAdat {

inline constexpr const char* MARCATORE = "[Frm_AbilAutoAdat]";
inline constexpr uint32_t COLORE_SFONDO = 0xFAD5C7;
inline constexpr uint32_t COLORE_GIALLO = 0x00FFFF;
inline constexpr uint32_t COLORE_FACCIA_PULSANTE = 0x8000000F;  // system button face

struct Testi {
  std::string Messaggio;  // entry M+1, CR LF, CR LF, entry M+2
  std::string Si;         // M+3
  std::string No;         // M+4
  std::string Ripristina; // M+5
};

// The window's texts in the current language; all empty when the marker is missing.
Testi LeggiTesti(const ClsLingue& dizionario);

// The one-entry restore list: {value 1, element 2, mask bits} (the bits the
// suspension cleared, both when both were on).
ListaScrittura ListaRipristino(int32_t bitAdattivita);

// One blink step: yellow becomes the button face, anything else yellow.
uint32_t ColoreLampeggio(uint32_t attuale);

}  // namespace LogicaAbilAutoAdat

class FrmAbilAutoAdat final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int LARGHEZZA_PROGETTO = 5880;  // twips
  static constexpr int ALTEZZA_PROGETTO = 2280;
  // The restore button's design place; the shrunk window is sized around it.
  static constexpr int RIPRISTINO_LEFT = 225;
  static constexpr int RIPRISTINO_TOP = 90;
  static constexpr int RIPRISTINO_WIDTH = 2355;
  static constexpr int RIPRISTINO_HEIGHT = 555;

  FrmAbilAutoAdat(const AmbientePagina& ambiente, QWidget* genitore);

  // The page service MostraSospensioneAdattivita: loads the window afresh (texts, state
  // SOSPENSIONE_IN_ATTESA, the question controls) and shows it modeless over the main
  // window. Always true.
  bool Mostra();

  // The page service LampeggiaSospensioneAdattivita: one blink step of the background;
  // a restore that could not be posted yet is tried again.
  void Lampeggio();

  // Unload by code (program exit, a suspension that was not posted): no restore is
  // written; the state becomes closed.
  void Scarica();

  // A restore was asked for and waits for the slot.
  bool RipristinoInAttesa() const { return ripristinoInAttesa_; }

  uint32_t ColoreSfondo() const { return sfondo_; }

  // ---- Controls, by their design names.
  QTextEdit* TxtMsg = nullptr;
  PulsanteGsk* CmdSi = nullptr;
  PulsanteGsk* CmdNo = nullptr;
  PulsanteGsk* CmdReplace = nullptr;

 public slots:
  void CmdSi_Click();
  void CmdNo_Click();
  void CmdReplace_Click();

 protected:
  // The close box (unload mode 0): restores when suspended; never cancelled.
  void closeEvent(QCloseEvent* evento) override;
  // Also the program's keys: Esc while the question is open answers it as No.
  bool eventFilter(QObject* oggetto, QEvent* evento) override;

 private:
  void Form_Load();
  void Form_Unload();
  // Posts the restore; false, nothing changed, while another code waits.
  bool PostaRipristino();
  // The restore button and the close box: restored and closed, or left waiting.
  void Ripristina();
  void ImpostaSfondo(uint32_t colore);
  DatiServiziModulo& Dati();
  // The question is shown and waits for its answer.
  bool DomandaAperta() const;
  // An Esc press or release for the main window or this one that the question takes:
  // the press answers No, and its release (and repeat) go nowhere else.
  bool EscDellaDomanda(QObject* oggetto, QEvent* evento);

  AmbientePagina amb_;
  uint32_t sfondo_ = LogicaAbilAutoAdat::COLORE_SFONDO;
  bool chiusuraDaCodice_ = false;
  bool ripristinoInAttesa_ = false;
  bool escRisposta_ = false;  // an Esc answered the question and is still held
};
