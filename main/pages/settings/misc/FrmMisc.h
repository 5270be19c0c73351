#pragma once
// FrmMisc: the misc settings page (SCHEDA_AVANZATE). The dictionary language, the
// communication port (the ports of the last connect, a search, offline work), the
// start of a log replay, the PDF manuals, the ECU data text of the ECU page and the
// production-data editor FrmLotto that Ctrl+Shift+Alt+X reveals.
//
// The page never talks to the ECU: the port buttons raise RichiestaConnessione, the
// offline button RichiestaStop, a production-data edit posts the production-data write
// (code 19) with its frame once the installer confirmed it.

#include <QFrame>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "main/pages/settings/misc/LogicaMisc.h"
#include "main/pages/shared/AmbientePagina.h"
#include "main/shell/FormPagina.h"

class PulsanteGsk;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;

class FrmMisc final : public FormPagina {
  Q_OBJECT

 public:
  static constexpr int LARGHEZZA_PROGETTO = 12000;  // twips
  static constexpr int ALTEZZA_PROGETTO = 7005;
  static constexpr int NUMERO_LINGUE = 12;
  static constexpr uint32_t COLORE_CAMPO = 0xFAD5C7;
  static constexpr uint32_t COLORE_MODIFICATO = 0x00FFFF;  // yellow

  // Entries after "[FrmMisc]" for the page's own messages.
  static constexpr int VOCE_ERRORE_PORTE = 13;
  static constexpr int VOCE_DOMANDA_COLLAUDO = 14;
  static constexpr int VOCE_FUORI_LIMITI = 15;
  static constexpr int VOCE_COMANDO_IN_CORSO = 16;
  static constexpr int VOCE_FILE_PORTA = 17;
  static constexpr int VOCE_REPLAY_ASSENTE = 18;
  static constexpr int VOCE_COLLAUDO_NON_LETTO = 19;

  FrmMisc(const AmbientePagina& ambiente, QWidget* genitore);

  // ---- The page role.
  void CaricaLingua() override;
  // Entry into page 10: the bridge's port, the ECU data text, the languages.
  void PreparaPagina() override;
  // The identity (block 0) or the production data (block 5) brought up to date, or a
  // status write (block 2), after which the text has always been made again: the ECU
  // data text and the production-data boxes.
  void BloccoAggiornato(int32_t blocco) override;

  // ---- Public members of the page.
  void ElencaSelezionaLingue();
  void ElencaPorteDisponibili(std::vector<RecPorta>& elenco, uint8_t& avvisoMostrato);
  void SettaPortaDiComunicazione(int32_t porta);
  void VisualizzaDatiCentralina(const std::string& identita, const std::string& identitaFile);
  void OtpSelLng_Click();
  void CmdSearchCom_Click();

  int16_t OffsetDizionario = -1;
  uint8_t EventiSospesi = 0;
  // The ECU data title and text of the last VisualizzaDatiCentralina.
  std::string TitoloDatiCentralina;
  std::string TestoDatiCentralina;

  // ---- Controls, by their design names.
  QLabel* LblLingua = nullptr;
  QLabel* lblPorta = nullptr;
  QLabel* lblpdf = nullptr;
  std::array<QRadioButton*, NUMERO_LINGUE> OptLng{};
  std::array<PulsanteGsk*, NUMERO_LINGUE> BUT_Lang{};
  std::array<QRadioButton*, LogicaMisc::NUMERO_OPZIONI_PORTA> OptCom{};
  std::array<std::string, LogicaMisc::NUMERO_OPZIONI_PORTA> TagCom{};
  PulsanteGsk* CmdSearchCom = nullptr;
  PulsanteGsk* CmdRun = nullptr;
  PulsanteGsk* CmdReplay = nullptr;
  QListWidget* LST_PDF = nullptr;
  QCheckBox* OtpSelLng = nullptr;
  QLabel* ImgSelLng = nullptr;
  PulsanteGsk* BUT_PDF = nullptr;
  QFrame* FrmLotto = nullptr;
  std::array<QLabel*, LogicaMisc::NUMERO_DATI_COLLAUDO> Label1{};
  std::array<QLineEdit*, LogicaMisc::NUMERO_DATI_COLLAUDO> Text1{};

 public slots:
  void OptLng_Click(int indice);
  void BUT_Lang_Click(int indice);
  void OptCom_MouseDown(int indice);
  void CmdRun_Click();
  void CmdReplay_Click();
  void ImgSelLng_Click();
  void BUT_PDF_Click();

  // The production-data boxes' events.
  void Text1_Change(int k);
  void Text1_GotFocus(int k);
  void Text1_LostFocus(int k);
  void Text1_KeyDown(int k);
  void Text1_KeyUp(int k, int tasto);

 protected:
  bool eventFilter(QObject* oggetto, QEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;
  void Sincronizza() override;

 private:
  struct Posto {
    QWidget* controllo;
    int left, top, width, height;
    double font;
  };
  void Colloca(QWidget* w, int left, int top, int width, int height, double font);
  std::string Voce(int k) const;
  void Avviso(int voce, bool critico = false) const;
  void SfondoCampo(int k, uint32_t colore);
  void ElencaManuali(const std::string& parola, const std::string& esclusa);
  bool ScriviFilePorta(const std::string& riga);
  std::string CartellaPdf() const;

  AmbientePagina amb_;
  std::vector<Posto> posti_;
  int32_t larghezzaDisposta_ = 0;
  int32_t altezzaDisposta_ = 0;
  std::string testoIniziale_;
  std::string testoAccettato_;
  // While the write question is up: it takes the focus from the box, which keeps the
  // new value meanwhile.
  bool domandaCollaudo_ = false;
};
