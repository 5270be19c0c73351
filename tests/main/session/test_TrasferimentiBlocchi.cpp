// Write-and-verify of one block (the lambda emulation block among them), the production-data write with its flash save and
// the guarded read of the OBD error information, on the small ECU behind the
// scripted bridge, with a failure at each step.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "common/ModGlobFunct.h"
#include "common/ProtocolloPipe.h"
#include "common/TramaEcu.h"
#include "main/link/ModBlck.h"
#include "tests/main/session/BancoSessione.h"

namespace {

using Guasto = BancoEcu::GuastoPonte;

struct Banco : BancoSessione {
  Banco() {
    // The bridge was polling (mode 1) before the transfer: that mode must come back.
    ponte.StatoPonte().Modo = MODO_POLLING_CICLICO;
    ecu->ImpostaElemento(3, 0, 8);
    ecu->ImpostaElemento(3, 1, 4);
    ecu->ImpostaElemento(3, 33, 0x10);
  }
  TrasferimentiBlocchi& T() { return sessione->Trasferimenti(); }
  RecBloccoEcu& B(int32_t n) { return modello.TabellaBlocchi[static_cast<size_t>(n)]; }
  // Pipe commands that fail (result 4) at their k-th occurrence (from 1).
  void GuastaPipe(int32_t comando, int k) {
    auto rispondi = ponte.Rispondi;
    auto conta = std::make_shared<int>(0);
    ponte.Rispondi = [=](const PonteFinto::Richiesta& q) {
      if (q.Comando == comando && ++*conta == k) return PonteFinto::Risposta{4, 1, ""};
      return rispondi(q);
    };
  }
  std::string Leggi(int32_t n) { return "6:" + B(n).Richiesta; }
};

const std::string kModoDiretto = "4:02";
const std::string kModoSalvato = "4:01";

}  // namespace

TEST(TrasferimentiBlocchi, ScritturaVerificataBlocco3) {
  Banco b;
  PaginaRegistrata diagnosi(b.registro, SCHEDA_DIAGNOSI_INIETTORI), popup(b.registro, std::string("Popup"));
  b.pagine.Registra(SCHEDA_DIAGNOSI_INIETTORI, &diagnosi);
  b.pagine.RegistraFinestra(&popup);
  b.pagine.SchedaCorrente = SCHEDA_DIAGNOSI_INIETTORI;
  // The ECU sets a bit of its own when it takes the block.
  b.ecu->DopoScrittura = [&](int32_t blocco) {
    if (blocco == 3) b.ecu->ImpostaElemento(3, 33, b.ecu->Elemento(3, 33) | 0x80);
  };
  b.comandi.ListaScritturaBlocco3 = {{1, 33, 0x20}};
  ASSERT_TRUE(b.T().ScriviListaBlocco3()) << b.T().UltimoErrore();

  const auto richieste = b.Richieste();
  ASSERT_EQ(richieste.size(), 5u);
  EXPECT_EQ(richieste[0], kModoDiretto);
  EXPECT_EQ(richieste[1], b.Leggi(3));
  EXPECT_EQ(richieste[2].substr(0, 10), "6:41024E11");  // 0x41 0x02, 75 data bytes + 3, CMD_WRT_MEM3
  EXPECT_EQ(richieste[3], b.Leggi(3));
  EXPECT_EQ(richieste[4], kModoSalvato);
  // The ECU got the fresh block with the change; the table holds what the ECU holds.
  EXPECT_EQ(static_cast<uint8_t>(b.ecu->UltimaScrittura(3)[52 - 6]), 0x30);
  EXPECT_EQ(b.B(3).Valori[33], 0xB0);
  EXPECT_EQ(b.B(3).UltimaRisposta, TramaEcu::CostruisciRisposta(0x0E, 0, b.ecu->Dati(3)));
  EXPECT_EQ(b.modello.CostanteGiri, ModBlck::CalcolaCostanteGiri(4, 8));
  EXPECT_EQ(b.comandi.ListaScritturaBlocco3, ListaVuota());
  // The open page and the window in front of it hear of the block once it is read
  // back, and no page is redrawn by name from here.
  EXPECT_EQ(b.registro, (Registro{"Pagina3.BloccoAggiornato 3", "Popup.BloccoAggiornato 3"}));
  EXPECT_EQ(b.ponte.Modo(), MODO_POLLING_CICLICO);
  b.pagine.RimuoviFinestra(&popup);
}

TEST(TrasferimentiBlocchi, ScritturaVerificataEmulazione) {
  Banco b;
  b.ponte.StatoPonte().Modo = MODO_POLLING_PERIODICO;
  b.ecu->ImpostaElemento(11, 64, 1500);
  b.ecu->ImpostaElemento(11, 70, 0x21);
  const std::string rispostaPrima = b.B(11).UltimaRisposta;
  b.comandi.ListaScritturaLambda = {{0x32, 70, 0}, {2000, 64, 0}, {0, 20, 0}, {-5, -1, 0}};
  b.ecu->ImpostaElemento(11, 20, 99);
  ASSERT_TRUE(b.T().ScriviListaEmulazione()) << b.T().UltimoErrore();
  const auto richieste = b.Richieste();
  ASSERT_EQ(richieste.size(), 5u);
  EXPECT_EQ(richieste[0], kModoDiretto);
  EXPECT_EQ(richieste[1], b.Leggi(11));
  EXPECT_EQ(richieste[2].substr(0, 4), "6:41");
  EXPECT_EQ(richieste[2].substr(8, 2), "42");  // CMD_WRIT_EMUS
  EXPECT_EQ(richieste[3], b.Leggi(11));
  EXPECT_EQ(richieste[4], "4:0" + std::to_string(MODO_POLLING_PERIODICO));
  EXPECT_EQ(b.ecu->Elemento(11, 70), 0x32);
  EXPECT_EQ(b.ecu->Elemento(11, 64), 2000);
  EXPECT_EQ(b.ecu->Elemento(11, 20), 0);  // mask 0 writes a 0 too
  EXPECT_EQ(b.B(11).Valori[70], 0x32);
  EXPECT_NE(b.B(11).UltimaRisposta, rispostaPrima);
  EXPECT_EQ(b.comandi.ListaScritturaLambda, ListaVuota());
  EXPECT_EQ(b.ponte.Modo(), MODO_POLLING_PERIODICO);
  EXPECT_TRUE(b.T().UltimoErrore().empty());
}

// Block 11's request comes from the settings file as written: a frame that is not a
// well-formed read of the emulation block sends nothing and keeps the page's list.
TEST(TrasferimentiBlocchi, EmulazioneSoloConLaSuaRichiestaDiLettura) {
  const char* richieste[] = {
      "4102034400",    // another read command (checksum right)
      "4102034102",    // checksum wrong
      "41020341",      // cut short
      "4202034100",    // a reply's start byte
      "4101034103",    // wrong address
      "410204410100",  // length byte says more than there is
      "zz",            // not hexadecimal
  };
  for (const char* richiesta : richieste) {
    Banco b;
    b.B(11).Richiesta = richiesta;
    const ListaScrittura lista = {{0x32, 70, 0}};
    b.comandi.ListaScritturaLambda = lista;
    const std::string prima = b.ecu->Dati(11);
    EXPECT_FALSE(b.T().ScriviListaEmulazione()) << richiesta;
    EXPECT_NE(b.T().UltimoErrore().find("not a read"), std::string::npos) << b.T().UltimoErrore();
    EXPECT_TRUE(b.Richieste().empty()) << richiesta;
    EXPECT_EQ(b.ecu->Dati(11), prima) << richiesta;
    EXPECT_EQ(b.comandi.ListaScritturaLambda, lista) << richiesta;
  }
}

TEST(TrasferimentiBlocchi, RegoleDelleVoci) {
  struct Caso {
    ListaScrittura lista;
    int32_t iniziale;
    int32_t blocco2;
    int32_t blocco20;
  } casi[] = {
      {{{0, 0, 0}}, 0x36, 0x00, 0x00},
      {{{5, 0, 0x20}}, 0x01, 0x21, 0x05},
      {{{0, 0, 0x20}}, 0x21, 0x01, 0x01},
      {{{1, 0, 0x0F}}, 0x36, 0x3F, 0x31},
      {{{1, 0, 0x01}, {0, 0, 0x01}}, 0x00, 0x00, 0x00},
      {{{9, 0, -1}}, 0x36, 0x09, 0x09},
      {ListaVuota(), 0x36, 0x36, 0x36},
  };
  for (const Caso& c : casi) {
    Banco b;
    // Block 2 element 2 and block 20 element 0 are both single bytes.
    ListaScrittura l2 = c.lista;
    for (auto& r : l2)
      if (r.Elemento == 0) r.Elemento = 2;
    b.ecu->ImpostaElemento(2, 2, c.iniziale);
    b.ecu->ImpostaElemento(20, 0, c.iniziale);
    b.comandi.ListaScritturaBlocco2 = l2;
    b.comandi.ListaErroriSelettivi = c.lista;
    EXPECT_TRUE(b.T().ScriviListaBlocco2());
    EXPECT_TRUE(b.T().ScriviListaBlocco20());
    EXPECT_EQ(b.ecu->Elemento(2, 2), c.blocco2) << c.iniziale;
    EXPECT_EQ(b.ecu->Elemento(20, 0), c.blocco20) << c.iniziale;
    EXPECT_EQ(b.B(2).Valori[2], c.blocco2);
    EXPECT_EQ(b.B(20).Valori[0], c.blocco20);
  }
  // The same rules on the emulation block's probe byte.
  struct CasoEmulazione {
    ListaScrittura lista;
    int32_t iniziale, atteso;
  } emulazione[] = {
      {{{1, 69, 0x10}, {0, 69, 0x01}}, 0x01, 0x10},  // set bit 4, then clear bit 0
      {{{0, -1, 0}}, 0x07, 0x07},                    // every entry skipped: rewritten unchanged
      {{{9, 69, -1}}, 0x07, 0x09},                   // negative mask replaces
  };
  for (const CasoEmulazione& c : emulazione) {
    Banco b;
    b.ecu->ImpostaElemento(11, 69, c.iniziale);
    b.comandi.ListaScritturaLambda = c.lista;
    EXPECT_TRUE(b.T().ScriviListaEmulazione()) << b.T().UltimoErrore();
    EXPECT_EQ(b.ecu->Elemento(11, 69), c.atteso);
    EXPECT_EQ(b.B(11).Valori[69], c.atteso);
  }
}

// Every step that can fail, on a block whose list goes back to rest after a failure
// (block 3) and on the emulation block, whose list keeps its entries.
TEST(TrasferimentiBlocchi, OgniPassoCheFallisce) {
  struct Scrittore {
    const char* nome;
    int32_t blocco, elemento, prima, dopo;
    uint8_t lettura, scrittura;  // the ECU commands that read and write the block
    ListaScrittura ComandiPendenti::*lista;
    bool (TrasferimentiBlocchi::*scrivi)();
    bool conservaLista;
  } scrittori[] = {
      {"block 3", 3, 33, 0x10, 0x30, 0x0E, 0x11, &ComandiPendenti::ListaScritturaBlocco3,
       &TrasferimentiBlocchi::ScriviListaBlocco3, false},
      {"block 11", 11, 64, 1500, 3000, 0x41, 0x42, &ComandiPendenti::ListaScritturaLambda,
       &TrasferimentiBlocchi::ScriviListaEmulazione, true},
  };
  struct Caso {
    const char* nome;
    std::function<void(Banco&, const Scrittore&)> guasta;
    bool scrittoNellEcu;  // the ECU took the change despite the failure
  } casi[] = {
      {"direct mode", [](Banco& b, const Scrittore&) { b.GuastaPipe(PIPE_IMPOSTA_MODO, 1); }, false},
      {"fresh read", [](Banco& b, const Scrittore& w) { b.ecu->Guasta(w.lettura, Guasto::Silenzio); }, false},
      {"element", [](Banco& b, const Scrittore& w) { (b.comandi.*w.lista).push_back({1, 500, 0}); }, false},
      {"write silent", [](Banco& b, const Scrittore& w) { b.ecu->Guasta(w.scrittura, Guasto::Silenzio); }, false},
      {"write refused", [](Banco& b, const Scrittore& w) { b.ecu->Guasta(w.scrittura, Guasto::Rifiuto); }, false},
      {"write echo", [](Banco& b, const Scrittore& w) { b.ecu->Guasta(w.scrittura, Guasto::EcoErrata); }, false},
      {"write link", [](Banco& b, const Scrittore& w) { b.ecu->Guasta(w.scrittura, Guasto::LinkPerso); }, false},
      {"write pipe", [](Banco& b, const Scrittore& w) { b.ecu->Guasta(w.scrittura, Guasto::ErrorePipe); }, false},
      {"write reply lost", [](Banco& b, const Scrittore& w) { b.ecu->Guasta(w.scrittura, Guasto::RispostaPersa); },
       true},
      {"read-back", [](Banco& b, const Scrittore& w) { b.ecu->Guasta(w.lettura, Guasto::Silenzio, 1, 1); }, true},
      {"mode restore", [](Banco& b, const Scrittore&) { b.GuastaPipe(PIPE_IMPOSTA_MODO, 2); }, true},
  };
  for (const Scrittore& w : scrittori) {
    for (const Caso& c : casi) {
      const std::string nome = std::string(w.nome) + ", " + c.nome;
      Banco b;
      b.pagine.SchedaCorrente = SCHEDA_COMMUTAZIONE;
      b.ecu->ImpostaElemento(w.blocco, w.elemento, w.prima);
      b.B(w.blocco).Valori[static_cast<size_t>(w.elemento)] = w.prima;
      const int32_t maschera = w.blocco == 3 ? 0x20 : 0;
      b.comandi.*w.lista = {{w.blocco == 3 ? 1 : w.dopo, w.elemento, maschera}};
      c.guasta(b, w);
      const ListaScrittura lista = b.comandi.*w.lista;
      EXPECT_FALSE((b.T().*w.scrivi)()) << nome;
      EXPECT_FALSE(b.T().UltimoErrore().empty()) << nome;
      // The ECU holds the change only where it took it; the table never shows a change
      // the ECU did not confirm.
      const int32_t atteso = c.scrittoNellEcu ? w.dopo : w.prima;
      EXPECT_EQ(b.ecu->Elemento(w.blocco, w.elemento), atteso) << nome;
      EXPECT_EQ(b.B(w.blocco).Valori[static_cast<size_t>(w.elemento)], atteso) << nome;
      // Block 3's list is not left for a later command; the emulation list keeps its
      // entries, and the next filler replaces it.
      EXPECT_EQ(b.comandi.*w.lista, w.conservaLista ? lista : ListaVuota()) << nome;
      const auto richieste = b.Richieste();
      ASSERT_FALSE(richieste.empty());
      EXPECT_EQ(richieste.back(), kModoSalvato) << nome;
      // No refresh of the open page after a failure.
      EXPECT_TRUE(b.registro.empty()) << nome;
      if (std::string(c.nome) == "direct mode") {
        EXPECT_TRUE(b.ecu->NessunaRichiesta());
        EXPECT_EQ(richieste, (std::vector<std::string>{kModoDiretto, kModoSalvato}));
      }
      if (std::string(c.nome) == "mode restore") {
        // The saved mode is sent once more after the failed restore.
        EXPECT_EQ(std::count(richieste.begin(), richieste.end(), kModoSalvato), 2);
      }
    }
  }
  // The next, unrelated write of the block carries nothing of the failed one.
  Banco b;
  b.comandi.ListaScritturaBlocco3 = {{1, 33, 0x20}};
  b.ecu->Guasta(0x11, Guasto::Rifiuto);
  EXPECT_FALSE(b.T().ScriviListaBlocco3());
  b.comandi.ListaScritturaBlocco3 = {{3, 2, 0}};
  EXPECT_TRUE(b.T().ScriviListaBlocco3());
  EXPECT_EQ(b.ecu->Elemento(3, 33), 0x10);
  EXPECT_EQ(b.ecu->Elemento(3, 2), 3);
}

TEST(TrasferimentiBlocchi, ModificheDuranteIlTrasferimentoNonViaggiano) {
  Banco b;
  b.comandi.ListaScritturaBlocco3 = {{1, 33, 0x20}};
  auto rispondi = b.ponte.Rispondi;
  b.ponte.Rispondi = [&](const PonteFinto::Richiesta& q) {
    // While the fresh read waits, a page queues another change.
    if (q.Comando == PIPE_LEGGI_MESSAGGIO && static_cast<uint8_t>(q.Dati[3]) == 0x0E)
      b.comandi.ListaScritturaBlocco3.push_back({0x55, 2, 0});
    return rispondi(q);
  };
  EXPECT_TRUE(b.T().ScriviListaBlocco3());
  EXPECT_EQ(b.ecu->Elemento(3, 33), 0x30);
  EXPECT_EQ(b.ecu->Elemento(3, 2), 0);
  EXPECT_EQ(b.comandi.ListaScritturaBlocco3, ListaVuota());
}

TEST(TrasferimentiBlocchi, RiletturaDelBloccoSpecchio) {
  struct Caso {
    bool blocco12;
    int32_t elemento;
    bool specchio;
  } casi[] = {{true, 18, true}, {true, 25, true}, {true, 17, false}, {true, 26, false}, {true, -1, false},
              {false, 7, true}, {false, 0, true}, {false, 8, false}};
  for (const Caso& c : casi) {
    Banco b;
    b.pagine.SchedaCorrente = SCHEDA_COMMUTAZIONE;
    (c.blocco12 ? b.comandi.ListaScritturaBlocco12 : b.comandi.ListaScritturaBlocco19) = {{1, c.elemento, 0}};
    EXPECT_TRUE(c.blocco12 ? b.T().ScriviListaBlocco12() : b.T().ScriviListaBlocco19(false));
    const uint8_t lettoAltro = c.blocco12 ? 0x92 : 0x44;
    EXPECT_EQ(b.ecu->Conteggio(lettoAltro), c.specchio ? 1 : 0) << c.blocco12 << " " << c.elemento;
    if (c.specchio) {
      EXPECT_FALSE(b.B(c.blocco12 ? 19 : 12).UltimaRisposta.empty());
    }
    // The written block, then the mirrored one when it was read again.
    Registro attesi{c.blocco12 ? "Pagina17.BloccoAggiornato 12" : "Pagina17.BloccoAggiornato 19"};
    if (c.specchio) attesi.push_back(c.blocco12 ? "Pagina17.BloccoAggiornato 19" : "Pagina17.BloccoAggiornato 12");
    EXPECT_EQ(b.registro, attesi) << c.blocco12 << " " << c.elemento;
  }
}

TEST(TrasferimentiBlocchi, ListaARiposoRiscriveIlBlocco) {
  Banco b;
  b.ecu->ImpostaElemento(14, 0, 7);
  EXPECT_TRUE(b.T().ScriviListaBlocco14());
  EXPECT_TRUE(b.T().ScriviListaBlocco14());
  EXPECT_EQ(b.ecu->Conteggio(0x63), 2);
  EXPECT_EQ(b.ecu->UltimaScrittura(14), b.ecu->Dati(14));
  EXPECT_EQ(b.B(14).Valori[0], 7);
}

TEST(TrasferimentiBlocchi, AttesaGlobaleCodificata) {
  struct Caso {
    double ms;
    std::string dati;
    bool limitata;
  } casi[] = {
      {5000, std::string("\x88\x13\x00\x00", 4), false}, {250, std::string("\xFA\x00\x00\x00", 4), false},
      {2.5, std::string("\x02\x00\x00\x00", 4), false},  {3.5, std::string("\x04\x00\x00\x00", 4), false},
      {65535.4, std::string("\xFF\xFF\x00\x00", 4), false}, {75000, std::string("\xFF\xFF\x00\x00", 4), true},
      {-3, std::string("\x00\x00\x00\x00", 4), true},
  };
  for (const Caso& c : casi) {
    const ModBlck::AttesaGlobale a = ModBlck::CodificaAttesaGlobale(c.ms);
    EXPECT_EQ(a.Dati, c.dati) << c.ms;
    EXPECT_EQ(a.Limitata, c.limitata) << c.ms;
  }
}

TEST(TrasferimentiBlocchi, SalvataggioInFlash) {
  const std::string dati5(16, '\x05');
  const std::string trama = TramaEcu::Richiesta(0x2C, dati5);
  const std::string salva = "6:" + ModGlobFunct::ConvertiTestoInEsadecimale(TramaEcu::Richiesta(0x15));
  {
    Banco b;
    b.impostazioni.AttesaGlobale_usec = 250000;
    b.impostazioni.MolAttesaGlobale = 20;
    ASSERT_TRUE(b.T().InviaComandoSalvaFlash(trama)) << b.T().UltimoErrore();
    EXPECT_EQ(b.Richieste(), (std::vector<std::string>{kModoDiretto, "6:" + ModGlobFunct::ConvertiTestoInEsadecimale(trama),
                                                       "8:88130000", salva, "8:FA000000", b.Leggi(5), kModoSalvato}));
    EXPECT_EQ(b.B(5).UltimaRisposta, TramaEcu::CostruisciRisposta(0x30, 0, dati5));
  }
  struct Caso {
    const char* nome;
    uint8_t comando;
    std::vector<std::string> attese;  // the reply-window commands sent
  } casi[] = {
      {"production data refused", 0x2C, {}},
      {"save refused", 0x15, {"8:88130000", "8:FA000000"}},  // the normal window comes back
      {"read-back", 0x30, {"8:88130000", "8:FA000000"}},
  };
  for (const Caso& c : casi) {
    Banco b;
    b.ecu->Guasta(c.comando, Guasto::Rifiuto);
    const std::string prima = b.B(5).UltimaRisposta;
    EXPECT_FALSE(b.T().InviaComandoSalvaFlash(trama)) << c.nome;
    std::vector<std::string> attese;
    const auto richieste = b.Richieste();
    for (const auto& r : richieste)
      if (r.rfind("8:", 0) == 0) attese.push_back(r);
    EXPECT_EQ(attese, c.attese) << c.nome;
    EXPECT_EQ(richieste.back(), kModoSalvato) << c.nome;
    EXPECT_EQ(b.B(5).UltimaRisposta, prima) << c.nome;
  }
  // Nothing prepared: nothing sent.
  Banco vuoto;
  EXPECT_FALSE(vuoto.T().InviaComandoSalvaFlash(""));
  EXPECT_TRUE(vuoto.Richieste().empty());
}

TEST(TrasferimentiBlocchi, FinestraTroppoLungaLimitataESegnalata) {
  Banco b;
  b.impostazioni.AttesaGlobale_usec = 250000;
  b.impostazioni.MolAttesaGlobale = 300;  // 75,000 ms
  const std::string trama = TramaEcu::Richiesta(0x2C, std::string(16, '\0'));
  EXPECT_TRUE(b.T().InviaComandoSalvaFlash(trama));
  EXPECT_TRUE(b.T().InviaComandoSalvaFlash(trama));
  int lunghe = 0;
  for (const auto& r : b.Richieste()) lunghe += r == "8:FFFF0000";
  EXPECT_EQ(lunghe, 2);
  ASSERT_EQ(b.messaggi.Mostrati().size(), 1u);
  EXPECT_NE(b.messaggi.Mostrati()[0].Testo.find("[MolAttesaGlobale]"), std::string::npos);
}

TEST(TrasferimentiBlocchi, InformazioniErroriObd) {
  for (int32_t valore : {0x08, 0x07}) {
    Banco b;
    b.ecu->ImpostaElemento(21, 0, valore);
    b.ecu->ImpostaElemento(21, 2, 0x1234);
    EXPECT_TRUE(b.T().LeggiOBDInfoError());
    const bool sostituito = valore == 0x08;
    EXPECT_EQ(b.B(21).Valori[2], sostituito ? 0x1234 : 0);
    EXPECT_EQ(b.B(21).UltimaRisposta.empty(), !sostituito);
    EXPECT_EQ(b.Richieste(), (std::vector<std::string>{b.Leggi(21)}));  // the bridge mode is left alone
  }
  Banco b;
  b.ecu->ImpostaElemento(21, 0, 0x08);
  b.ecu->Guasta(0x9D, Guasto::Silenzio);
  EXPECT_FALSE(b.T().LeggiOBDInfoError());
  EXPECT_TRUE(b.B(21).UltimaRisposta.empty());
}
