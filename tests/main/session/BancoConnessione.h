#pragma once
// The connect's test bench: the session bench with its simulated ECU behind the
// scripted bridge, which here also answers PIPE_CONNETTI as the bridge does (the port
// byte, a blank and the ECU's identification reply; link status 1 when an ECU
// answered on that port), a port list of the test's own, a recorded port-search strip
// and main window, and defaults files in a temporary folder. The ECU's axis vectors
// are laid out evenly (rows every 5 x 64 rpm, columns every 7 x 0.128 ms).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "main/link/MemorieEcu.h"
#include "main/link/TabelleEstese.h"
#include "main/session/ConnessioneEcu.h"
#include "main/session/EsecutoreComandiEcu.h"
#include "main/startup/FileTabelle.h"
#include "tests/main/session/BancoSessione.h"
#include "tests/support/CartellaTemporanea.h"

class StrisciaRegistrata final : public StrisciaRicercaPorte {
 public:
  bool Visibile = false;
  bool Timer = false;
  bool BarraNascosta = false;
  bool AlMassimo = false;
  std::vector<std::string> Messaggi;
  void Mostra(bool v) override { Visibile = v; }
  void AbilitaTimer(bool a) override { Timer = a; }
  void ImpostaMessaggio(const std::string& t) override { Messaggi.push_back(t); }
  void BarraAlMassimo() override { AlMassimo = true; }
  void InvertiVisibilitaBarra() override { BarraNascosta = !BarraNascosta; }
};

class FinestraConnessioneRegistrata final : public FinestraConnessione {
 public:
  explicit FinestraConnessioneRegistrata(Registro& r) : r_(r) {}
  bool Commutatore = true;
  std::vector<int32_t> Puntatori;
  void ImpostaPuntatore(int32_t p) override { Puntatori.push_back(p); }
  void MostraCommutatore(bool v) override { Commutatore = v; }
  void MenuTop2_BUT_Menu_Click(int16_t i) override { r_.push_back("MenuTop2 " + std::to_string(i)); }
  void MenuParametri_BUT_Menu_Click(int16_t i) override { r_.push_back("MenuParametri " + std::to_string(i)); }
  void AbilitaDisabilitaForm(bool a) override { r_.push_back(std::string("AbilitaDisabilitaForm ") + (a ? "1" : "0")); }
  std::string Titolo() const override { return "Brimora 5.75.00"; }

 private:
  Registro& r_;
};

struct BancoConnessione : BancoSessione {
  BancoConnessione();

  // The connect with the bench's collaborators (made again after a change of them).
  ConnessioneEcu& Connessione();
  void Connetti() { Connessione().ConnettiCentralina(); }

  SimEcu::ModelloEcu& Sim() { return ecu->Simulatore(); }
  // The ECU's identity: version, day, month, year (BCD bytes as given) and the product
  // line ("HW3", "HW5", "48P").
  void ImpostaIdentita(uint8_t maggiore, uint8_t minore, const std::string& linea = "HW3", uint8_t giorno = 0x27,
                       uint8_t mese = 0x03, uint16_t anno = 0x2015);
  // The block's read command, from its request.
  uint8_t ComandoLettura(int32_t blocco) const;
  // The reply frame the ECU gives now for block n.
  std::string RispostaSim(int32_t blocco);

  // A defaults file in the bench's folder whose blocks and tables carry the marker
  // (every data byte of the sections the connect takes = marker), block 3 with the
  // fuel bit as asked. Its path goes into the table file's defaults.
  void ScriviDefault(bool cng, uint8_t marcatore);
  // "PortCom.ini" with this content (nothing: the file is removed).
  void ScriviPortCom(const std::string* contenuto);

  CartellaTemporanea cartella;
  TabelleFile tabelle;
  DatiConnessione datiConnessione;
  MemorieEcu memorie;
  TabelleEstese estese;
  StrisciaRegistrata striscia;
  // The strip the connect drives instead of the recording one (before Connessione()).
  StrisciaRicercaPorte* AltraStriscia = nullptr;
  FinestraConnessioneRegistrata finestraConnessione{registro};

  // What the search sees: the port list (as the system would list it) and the port
  // the ECU answers on (-1: none).
  std::vector<RecPorta> porte{
      {0, TIPO_PORTA_USB}, {3, TIPO_PORTA_SERIALE}, {5, TIPO_PORTA_SERIALE}, {7, TIPO_PORTA_BLUETOOTH}};
  int32_t portaEcu = 5;
  // Runs after every PIPE_CONNETTI, with the number of attempts so far.
  std::function<void(int tentativi)> DopoConnetti;
  // Runs after every listing of the ports, with the number of listings so far.
  std::function<void(int elencazioni)> DopoElenco;
  // Runs after every ECU frame, with the command.
  std::function<void(uint8_t comando)> DopoScambio;
  std::function<bool()> InAvvio;  // set before the first Connessione()
  std::function<std::string(int32_t)> IdentitaImmagine = [](int32_t f) { return "immagine " + std::to_string(f); };
  std::function<std::string(int32_t)> FileImmagine;  // where the image is expected; none: nowhere known

  std::vector<int32_t> PorteProvate;  // the port of each PIPE_CONNETTI
  int Elencazioni = 0;

 private:
  std::unique_ptr<ConnessioneEcu> connessione_;
};
