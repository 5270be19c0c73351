#pragma once
// The installation-check wizard's step machine, free of widgets: one Tick() per
// 100 ms display tick. The dialog FrmWizard only turns its buttons into the click
// flags (Si, No, Esci) and shows the Vista after every tick.
//
// States: test 1 battery 10-13, test 2 temperatures 20-22, test 3 ECU routine 1 30-32,
// test 4 ECU routine 3 and gas pressure 40-43, test 5 MAP 50-52, test 6 ECU routine 2
// per cylinder 60-62, the idle thresholds of the OBD page 150-152 and 200. Every ECU
// job is posted through the pending-command slot on a tick on which it is free; the
// machine learns the result from the block table and the diagnosis reply only.
//
// Beyond the plain steps:
//  - tests 4 and 6 change block 15 on their first tick; every way out of them (Exit,
//    the program's exit through RipristinoDovuto) writes the saved values back;
//  - a reply shorter than the bytes a test reads fails the test; no reply for
//    ATTESA_RISPOSTA_TICK ticks after the command slot was free again ends the wait
//    with a message on the dialog (Exit leaves with "not run");
//  - test 4 without a pressure row for the configuration ends "not run";
//  - tests 4 and 6 change nothing while block 15 was never read.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "main/link/ComandiPendenti.h"
#include "main/pages/diagnosis/LogicaDiagnosi.h"

class ModelloEcu;

namespace LogicaWizard {

inline constexpr int CAMPIONI_MISURA = 101;
inline constexpr int ATTESA_RISPOSTA_TICK = 50;  // 5 s without a reply once the slot is free
inline constexpr int FREQUENZA_RIFIUTO = 750;
inline constexpr int DURATA_RIFIUTO_MS = 250;
inline constexpr int32_t MASCHERA_BIT_MAP = 8;   // block 15 element 5 bit 3, written by test 5
inline constexpr int STATO_SOGLIE_MINIMO = 150;

// Texts the machine adds to the wizard's section past its last step text.
inline constexpr int TESTO_NESSUNA_RISPOSTA = 83;
inline constexpr int TESTO_RISPOSTA_CORTA = 84;
inline constexpr int TESTO_PRESSIONE_NON_PREVISTA = 85;
inline constexpr int TESTO_DATI_NON_LETTI = 86;

// What the machine reads and asks outside itself.
struct Ambiente {
  ModelloEcu& Modello;
  ComandiPendenti& Comandi;
  std::string& RispostaDiagnosi;                 // RispostaComandoDiagnosi
  std::array<int32_t, 14>& Esiti;                // EsitiTestGuidati
  bool& WizardConcluso;
  const LogicaDiagnosi::LimitiDiagnosi& Limiti;
  std::function<std::string(int)> Testo;         // text +n of the wizard's section
  std::function<std::string(uint8_t)> TestoErrore;  // the ECU's error text of a status
  std::function<bool(const std::string&)> ChiediSiNo;  // true = Yes
  std::function<void()> Beep;                    // 750 Hz, 250 ms, returns at once
  std::function<int32_t()> RigaMap;              // ModRetta::CalcolaRigaMap
  std::function<int32_t()> FasciaGiri;           // ModMain::CalcolaFasciaGiri
  std::function<int32_t()> PassoRigaMap;         // 64 or 128
  // The system configuration id of the fuel's default calibration file (0 when the
  // file is missing); cng: block 3 element 33 bit 0x20.
  std::function<int32_t(bool cng)> IdConfigurazioneDefault;
  std::function<void()> AggiornaStato;           // FRM_GSKDiagnosi.AggiornaStato
  std::function<void(const std::string&)> Suggerimento;  // lbl_diagsuggest
  std::function<std::string()> Separatore;       // the decimal separator shown
};

// What the dialog shows after a tick.
struct Vista {
  bool Si = false, No = false, Esci = false;  // Enabled
  std::string Etichetta;                      // TXT_Istruzioni
  int32_t Barra = 0;                          // Prog_Bar
  std::string DidascaliaSi, DidascaliaNo, DidascaliaEsci;
  std::string Titolo;  // the window caption; empty = the main window's
};

class Macchina {
 public:
  explicit Macchina(Ambiente a) : a_(std::move(a)) {}

  // Form_Load for the opener's Step and title.
  void Carica(int32_t step, const std::string& titolo);
  // One tick of the step machine.
  void Tick();

  // The buttons' clicks: flags the next ticks consume.
  void Si() { premutoSi_ = true; }
  void No() { premutoNo_ = true; }
  void Esci() { premutoEsci_ = true; }

  // A close of the window by the user: allowed once the dialog may be closed;
  // otherwise refused with the beep.
  bool ChiusuraConsentita();

  // The block-15 values to write back before the dialog may go (tests 4 and 6 once
  // they changed block 15); nullopt when nothing is to restore.
  std::optional<ListaScrittura> RipristinoDovuto() const;
  // The program's exit: the dialog goes without a tick; the caller has written the
  // restore list, if any.
  void ChiudiPerUscita();
  // The restore list of tests 4 and 6 was posted by Exit.
  bool RipristinoPostato() const { return ripristinoPostato_; }

  int32_t Step = 0;
  std::string TitleDia;
  bool Res = false;
  bool AbletoExit = false;
  bool Chiuso() const { return chiuso_; }
  const Vista& Mostra() const { return vista_; }
  const std::string& Istruzioni() const { return istruzioni_; }
  int32_t ContaCampioni() const { return conta_; }
  int64_t Somma1() const { return somma1_; }
  int64_t Somma2() const { return somma2_; }
  bool AzioneDovuta() const { return azioneDovuta_; }

 private:
  std::string T(int n) const { return a_.Testo(n); }
  int Test() const { return Step >= 10 && Step < 70 ? Step / 10 : 0; }
  void Pulsanti(bool si, bool no, bool esci);
  bool Libero() const { return a_.Comandi.Libero(); }
  void Posta(int32_t codice, bool avviso = false) { a_.Comandi.RichiediComando(codice, avviso); }
  void Scrivi15(const ListaScrittura& lista);
  // The first missing start condition as a refusal; false when all hold.
  bool Rifiuta(bool chiave, bool motore, int testoMotore = 15);
  void Azzera();
  // One sample into the sums; true on the 101st, with the means in the sums.
  bool Campiona(double q1, double q2 = 0);
  void Abbandona(int testoAbbandono);
  void Risultato();
  void Chiudi();
  // Exit in tests 4 and 6: the restore is posted first, on a tick with the slot free.
  bool EsciConRipristino();
  // Tests 4 and 6 before their first write: block 15 never read; true while so.
  bool SenzaBlocco15(int testoAbbandono);
  // The reply once it is there: status and data bytes; nullopt while none came.
  struct Risposta {
    bool Corta = false;
    uint8_t Esito = 0;
    std::array<uint8_t, 9> Dati{};  // 1-based data bytes
  };
  std::optional<Risposta> LeggiRisposta(int datiNecessari);
  bool AttesaScaduta();
  std::string Volt() const;

  void Stato10();
  void Stato11e12();
  void Stato13e22();
  void Stato20();
  void Stato21();
  void Stato30();
  void Stato31();
  void Stato40();
  void Stato41();
  void Stato42();
  void Stato4x6x();  // 43, 62: the result screens of tests 4 and 6
  void Stato50();
  void Stato51();
  void Stato52();
  void Stato60();
  void Stato61();
  void Stato150();
  void Stato151();
  void Stato152();

  Ambiente a_;
  Vista vista_;
  std::string istruzioni_;
  bool premutoSi_ = false, premutoNo_ = false, premutoEsci_ = false;
  bool chiave_ = false, motore_ = false, gas_ = false;
  int32_t conta_ = 0;
  int64_t somma1_ = 0, somma2_ = 0;
  bool misuraVisibile_ = false;
  bool azioneDovuta_ = false;
  bool chiuso_ = false;
  std::array<int32_t, 2> salvati15_{};
  std::array<int32_t, 8> cilindriSalvati_{};
  bool blocco15Cambiato_ = false;
  bool ripristinoPostato_ = false;
  RecScrittura scritturaMap_{};
  bool nonEseguito_ = false;
  bool senzaDati_ = false;
  int attesaTick_ = 0;
  bool attesaFinita_ = false;
  int32_t mediaRiga_ = 0, mediaFascia_ = 0;
};

}  // namespace LogicaWizard
