// The OBD protocol search through the real bridge executable and the real pipe
// client, against the simulated ECU on a pseudo-terminal with a car on its OBD line:
// the reply window the bridge is given carries the slow initialisation replies, and
// a search that fails or is cancelled leaves the ECU as it was.
#include <gtest/gtest.h>

#include "common/ComandoEcu.h"
#include "main/link/CollegamentoPonte.h"
#include "main/link/ModBlck.h"
#include "main/link/TrasferimentoEcu.h"
#include "main/session/RicercaProtocolloObd.h"
#include "main/startup/FileImpostazioni.h"
#include "tests/support/PonteVero.h"
#include "tests/support/SupportoEcu.h"
#include "tests/main/session/FinestraInitObdFinta.h"
#include "tools/ecusim/LatoObd.h"

using namespace SupportoEcu;

namespace {

// The ECU takes longer over an initialisation than the normal reply window allows.
constexpr int32_t FINESTRA_NORMALE_US = 60000;
// Two and a half times the 60000 us normal window, yet well inside twenty times it (1.2 s), so a
// reply gets through only while the search has the long window in force.
constexpr int64_t DURATA_INIZIALIZZAZIONE_US = 150000;

// The lambda stored in the clock captures this, so a bench must stay where it was built. Tests
// change lato, Ricerca or the ECU's elements first and then call Cerca.
struct BancoPonte {
  BancoPonte() : ponte(SetCom(Tempi{})), collegamento(ponte.d, attesaPipe), finestra(eventi) {
    ModBlck::LeggiFileImpostazioni(FileInstallato("SetBrm.ini"), modello, impostazioni, false);
    impostazioni.AttesaGlobale_usec = FINESTRA_NORMALE_US;
    impostazioni.MolAttesaGlobale = 20;
    for (int v = 26; v <= 34; ++v) dizionario.VoceDizionario(0, static_cast<int16_t>(v), "V" + std::to_string(v));
    dizionario.VoceDizionario(0, 43, "V43");
    dizionario.IdLingua(0);

    SimEcu::OpzioniSimulatore o;
    o.Cadenza = false;
    sim = Sim(ponte.porte.Com, 1, o);
    lato = SimEcu::LatoObd::AutoTipica(0);
    lato.DurataInizioUs = DURATA_INIZIALIZZAZIONE_US;
    // Element 2 of block 2 starts at 0x10, with the OBD bit 0x04 clear, so by default the search
    // has nothing to switch off before its tries.
    sim->Accedi([&](SimEcu::ModelloEcu& m) {
      lato.Collega(m);
      m.ImpostaElemento(1, 37, 1);  // engine running
      m.ImpostaElemento(2, 2, 0x10);
      m.ImpostaElemento(3, 1, 4);
    });
    // Runs during the search's waits. The test's own hook goes first; once the button reads V34
    // the result is on show, and setting the flag closes the dialog as an installer would. Without
    // it a failed search would keep waiting.
    orologio.Azione = [this] {
      if (Ricerca) Ricerca();
      if (finestra.Pulsante == "V34") dati.RicercaObdAnnullata = true;
    };
  }

  void Imposta(int blocco, int elemento, int64_t valore) {
    sim->Accedi([&](SimEcu::ModelloEcu& m) { m.ImpostaElemento(blocco, elemento, valore); });
  }
  // Gives -1 when the block has no such element, so a missing one fails a comparison instead of
  // passing as 0.
  int64_t Elemento(int blocco, int elemento) {
    int64_t v = -1;
    sim->Accedi([&](SimEcu::ModelloEcu& m) { v = m.Elemento(blocco, elemento).value_or(-1); });
    return v;
  }
  std::vector<std::string> Memoria() {
    std::vector<std::string> m;
    for (int b = 0; b < NUMERO_BLOCCHI; ++b) m.push_back(sim->DatiBlocco(b));
    return m;
  }

  // Connects, fills the table, runs the search and checks what must hold after success, failure
  // and cancel alike: bridge restored, earlier mode back, dialog unloaded once. The search object
  // stays in ricerca so that the test can ask for its outcome afterwards.
  bool Cerca(int32_t famiglia = 1) {
    ponte.Scambia(PIPE_IMPOSTA_IDENTIFICAZIONE, IdentitaAttese());
    EXPECT_EQ(ponte.Scambia(PIPE_CONNETTI, B({1})), 0);
    EXPECT_EQ(ponte.d.StatoPonte.StatoLink, LINK_PONTE_ATTIVO) << ponte.Traccia();
    // What the connect read.
    for (int32_t n : {3, 15}) {
      RecBloccoEcu& b = modello.TabellaBlocchi[static_cast<size_t>(n)];
      std::string r;
      EXPECT_EQ(ModTrasferimento::ScambiaEcu(collegamento, ModGlobFunct::ConvertiEsadecimaleInTesto(b.Richiesta), r),
                ModTrasferimento::EsitoScambio::Ok);
      ModBlck::DecodificaBlocco(r, b, modello);
    }
    modoPrima = ponte.d.StatoPonte.Modo;
    // Taken after the connect and right before the search, so a later difference can only come
    // from the search.
    prima = Memoria();
    ricerca = std::make_unique<RicercaProtocolloObd>(ContestoRicercaObd{
        collegamento, modello, impostazioni, dizionario, orologio, finestra, dati, famiglia, true, ""});
    const bool r = ricerca->CercaProtocolloObd();
    EXPECT_TRUE(ricerca->PonteRipristinato());
    EXPECT_EQ(ponte.d.StatoPonte.Modo, modoPrima);
    EXPECT_EQ(finestra.Scaricata, 1);
    return r;
  }

  // Declaration order matters: ponte and attesaPipe are needed to build collegamento, and eventi
  // must exist before finestra receives it.
  PonteVero ponte;
  int32_t attesaPipe = 15000000;
  CollegamentoPipe collegamento;
  ModelloEcu modello;
  ImpostazioniProgramma impostazioni;
  ClsLingue dizionario;
  std::vector<std::string> eventi;
  FinestraInitObdFinta finestra;
  OrologioAttivo orologio;
  DatiRicercaObd dati;
  std::function<void()> Ricerca;
  std::unique_ptr<SimEcu::SimulatoreEcu> sim;
  SimEcu::LatoObd lato;
  std::unique_ptr<RicercaProtocolloObd> ricerca;
  std::vector<std::string> prima;
  int16_t modoPrima = 0;
};

}  // namespace

TEST(RicercaObdPonte, TrovaIlProtocollo) {
  BancoPonte b;
  b.lato.Protocollo = 6;
  b.Imposta(12, 1, 4);
  ASSERT_TRUE(b.Cerca()) << b.ricerca->UltimoErrore() << "\n" << b.ponte.Traccia();
  // The remembered protocol 4 is tried first with try kind 2; then the walk starts over at 4 with
  // kind 1 and stops at 6, the one the car speaks.
  EXPECT_EQ(b.lato.Inizializzazioni(), (std::vector<std::array<uint8_t, 3>>{{4, 4, 2}, {4, 4, 1}, {4, 5, 1}, {4, 6, 1}}));
  EXPECT_EQ(b.Elemento(12, 1), 6);
  EXPECT_EQ(b.Elemento(12, 17), 0xE8);
  EXPECT_EQ(b.Elemento(12, 19), 6);
  EXPECT_EQ(b.Elemento(19, 20), (*b.lato.Centraline[0].Supporto[0])[0]);
  EXPECT_EQ(b.Elemento(20, 0), 0x01);
  // The starting 0x10 is kept and 0x04 (OBD) and 0x08 (its adaptivity) are added: 0x1C.
  EXPECT_EQ(b.Elemento(2, 2), 0x1C);
  EXPECT_EQ(b.finestra.Titolo, "V33");
}

TEST(RicercaObdPonte, FallitaOAnnullataLasciaLaCentralinaComEra) {
  for (bool annulla : {false, true}) {
    SCOPED_TRACE(annulla ? "cancelled while OBD is off" : "no protocol answers");
    BancoPonte b;
    int giri = 0;
    if (annulla) {
      b.Imposta(2, 2, 0x14);  // OBD on: the search switches it off first
      b.Ricerca = [&] {
        // Counts only the waits under title V26, so the cancel comes on the third one, when OBD is
        // already off and has to be switched on again.
        if (b.finestra.Titolo == "V26" && ++giri == 3) b.dati.RicercaObdAnnullata = true;
      };
    } else {
      // An Hw3 ECU with 8 cylinders searches from protocol 4 in place of GENERIC.
      b.Imposta(3, 1, 8);
      b.Imposta(12, 1, 11);
    }
    EXPECT_FALSE(b.Cerca(annulla ? 1 : 0));
    EXPECT_EQ(b.ricerca->Esito(), annulla ? ESITO_OBD_ANNULLATO : ESITO_OBD_NESSUN_PROTOCOLLO)
        << b.ricerca->UltimoErrore();
    // Both cases alter the ECU before they end, one by switching OBD off and the other by
    // replacing protocol 11 with 4, so a restore is due in each.
    EXPECT_EQ(b.ricerca->Ripristino(), RipristinoObd::Riuscito);
    // Seven tries are protocols 4 to 8 and then 1 and 3; the cancel comes before the first.
    EXPECT_EQ(b.lato.Inizializzazioni().size(), annulla ? 0u : 7u);
    const auto dopo = b.Memoria();
    for (int n = 0; n < NUMERO_BLOCCHI; ++n)
      EXPECT_EQ(Hex(dopo[static_cast<size_t>(n)]), Hex(b.prima[static_cast<size_t>(n)])) << "block " << n;
  }
}
