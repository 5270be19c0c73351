// The calibration engine on a virtual clock against the in-process simulated ECU:
// the driver with stand-in phases, phase 1 with the scripted engine, phase 2's writes
// and the restore after a failure at each of them.

#include <gtest/gtest.h>

#include <algorithm>

#include "common/ComandoEcu.h"
#include "common/ProtocolloPipe.h"
#include "common/platform/File.h"
#include "tests/main/pages/autocal/BancoTaratura.h"

using namespace BancoTaratura;
using namespace Taratura;

namespace {

// Compares whole entries, not parts of them: "T7" is not found in "T7\r\n\r\nT13". Checks for a
// part of a message need their own search.
bool Contiene(const std::vector<std::string>& v, const std::string& t) {
  return std::find(v.begin(), v.end(), t) != v.end();
}

// Adds up how often the ECU received each of the listed write commands; 0 means that none of them
// reached it.
int Scritture(BancoEcu& ecu) {
  int n = 0;
  for (uint8_t c : {CMD_WRT_MEM2, CMD_WRT_MEM3, CMD_WRIT_MEM5, CMD_WRIT_MEM6, CMD_WRITE_COMP_PRES_GAS, CMD_WRT_TBL_COR,
                    CMD_WRIT_DCOL, CMD_WRITE_COMP_MULTIAIR, CMD_WRIT_RPML})
    n += ecu.Conteggio(c);
  return n;
}

// A stand-in for phases 1 and 2's choices, so the real phase 2 can run.
void SceltePronte(Banco& b) {
  // Fasi counts from 0, so this replaces phase 1. It leaves in Stato the injector index and the
  // method that phase 2 works from, and returns ESITO_PROSEGUI so that the driver goes on to the
  // real phase 2.
  b.m->Fasi[0] = [&b] {
    b.m->Stato.IndiceIniettoreTaratura = 1;
    b.m->Stato.MetodoTaratura = METODO_MAPPA;
    return ESITO_PROSEGUI;
  };
}

}  // namespace

// ---- The driver ---------------------------------------------------------------------

// Every phase passes: the map is read back into the editors and its editor opens, the
// bridge goes back to polling, the archive record is posted, the reports rotate.
TEST(MotoreTaratura, SuccessoLeggeLaMappaEArchivia) {
  Banco b;
  // Five old reports, each with its own number as text, so that after the rotation the content
  // tells which file it came from.
  for (int k = 0; k <= 4; ++k)
    b.cartella.Scrivi("Tune/StatoTun" + (k == 0 ? std::string() : std::to_string(k)) + ".Txt", "run " + std::to_string(k));
  std::vector<int32_t> chiamate;
  for (int n = 1; n <= 6; ++n)
    b.m->Fasi[static_cast<size_t>(n - 1)] = [&b, &chiamate] {
      // Notes the number held in Stato, not the lambda's own place: the later comparison with 1 to
      // 6 shows that the driver sets FaseTaratura before it calls each phase, and calls them in
      // order.
      chiamate.push_back(b.m->Stato.FaseTaratura);
      return ESITO_PROSEGUI;
    };
  // The same two values go into the simulated ECU here and into the program's model below, so the
  // two agree. They come back in the new report as 77 and 31.
  b.ecu->ImpostaElemento(1, 42, 77);
  b.ecu->ImpostaElemento(1, 43, 31);
  b.modello.TabellaBlocchi[1].ImpostaValore(42, 77);
  b.modello.TabellaBlocchi[1].ImpostaValore(43, 31);
  b.m->EseguiAutoTaratura();

  EXPECT_EQ(chiamate, (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(b.m->UltimoEsito, ESITO_PROSEGUI);
  EXPECT_TRUE(Contiene(b.finestra.Registro, "editor"));
  EXPECT_TRUE(Contiene(b.finestra.Registro, "editors map") || Contiene(b.finestra.Registro, "editors line"));
  EXPECT_EQ(b.comandi.SlotComandoPendente, CP_SCRIVI_ARCHIVIO_INSTALLATORE);
  EXPECT_EQ(b.stato.StatoSessioneAttuale, SESSIONE_CONNESSA);
  // Looks at the last request on the pipe: the mode request with a single zero byte must have
  // nothing after it, or the bridge would not be left polling.
  EXPECT_EQ(b.ponte.Richieste().back().Comando, PIPE_IMPOSTA_MODO);
  EXPECT_EQ(b.ponte.Richieste().back().Dati, std::string(1, '\0'));
  EXPECT_EQ(b.dati.MarcatoreAutoTaratura, 0.0);
  EXPECT_EQ(b.pagina.Testo, "T4 <T40>");
  EXPECT_TRUE(b.pagina.Finita);
  EXPECT_EQ(b.pagina.Barra, 0);
  // The six phases are replaced, so a write counted here could come only from the driver. On a
  // success it must read the map back and write nothing.
  EXPECT_EQ(Scritture(*b.ecu), 0);

  // Each report moves up one place: "run 3" goes from StatoTun3 to StatoTun4, "run 0" from
  // StatoTun to StatoTun1, and the old "run 4" is dropped. StatoTun.Txt is then free for the new
  // report.
  EXPECT_EQ(LeggiTutto(b.cartella.File("Tune/StatoTun4.Txt")), "run 3");
  EXPECT_EQ(LeggiTutto(b.cartella.File("Tune/StatoTun1.Txt")), "run 0");
  EXPECT_EQ(LeggiTutto(b.cartella.File("Tune/StatoTun.Txt")),
            "Brimora - 19/12/2026 10:00:00\r\nTEMP - 77TEMP 1 - 31\r\n");
}

// The ends that are not a success, each as the installer meets it.
TEST(MotoreTaratura, FineDopoAnnullamentoGuastoECollegamentoPerso) {
  struct Caso {
    const char* nome;
    // Runs after the snapshot of the ECU's memories is taken, so whatever it or its phases change
    // in the ECU counts as a change made by the run.
    std::function<void(Banco&)> prepara;
    int32_t esito;
    bool ripristino;   // the ECU is as before the run
    // True stands for a marker of -1, false for 0. ESITO_COMUNICAZIONE alone does not decide it: a
    // write refused while the link holds is restored at once and leaves 0, while a lost link after
    // phase 2 leaves -1.
    bool marcatore;    // the next connection must restore
    bool riconnessione;
    const char* messaggio;  // the text shown before the Cancel prompt (null: none)
  };
  const std::vector<Caso> casi = {
      {"cancel in phase 1: no copies, nothing written",
       [](Banco& b) {
         // Ends the run before phase 2 has made any copies, so there is nothing to write back and
         // the memories match the snapshot as they are.
         b.m->Fasi[0] = [&b] {
           b.m->Stato.TastoEscTaratura = -1;
           return ESITO_ANNULLATA;
         };
       },
       ESITO_ANNULLATA, true, false, false, nullptr},
      {"a phase after 2 does not settle: everything saved is written back",
       [](Banco& b) {
         SceltePronte(b);
         // Index 2 is phase 3. Phase 2 stays the real one, so by now the copies exist and its
         // writes have reached the ECU; the restore must undo those as well as the changes below.
         b.m->Fasi[2] = [&b] {
           // What the later phases change: the map, the axes, blocks 5 and 16.
           SimEcu::ModelloEcu& e = b.ecu->Simulatore();
           e.ImpostaDatiZona(SimEcu::Zona::MappaGas, 100, std::string(50, '\x55'));
           e.ImpostaDatiZona(SimEcu::Zona::VettoreRpm, 0, std::string(10, '\x01'));
           e.ImpostaElemento(5, 7, 99);
           e.ImpostaElemento(16, 3, 42);
           // Books the Cancel on the virtual clock before the phase returns, so that the prompt
           // shown after the failure gets its answer.
           b.CancelDopo(5e6);
           return ESITO_NON_STABILE;
         };
       },
       ESITO_NON_STABILE, true, false, false, "T7\r\n\r\nT13"},
      {"the link lost in phase 3: no restore now, the next connection does it",
       [](Banco& b) {
         SceltePronte(b);
         b.m->Fasi[2] = [&b] {
           // Queues one reply with zeros and no data, and the message read below uses it up at
           // once. The loss is thus noted while phase 3 is still running, before the driver has to
           // choose between restoring now and leaving the marker.
           b.ponte.Accoda({0, 0, ""});
           std::string r;
           b.ponte.InviaRiceviPipe(PIPE_LEGGI_MESSAGGIO, "x", r);
           b.CancelDopo(1e6);
           return ESITO_COMUNICAZIONE;
         };
       },
       ESITO_COMUNICAZIONE, false, true, true, "T12"},
      {"a pipe time-out counts as a lost link",
       [](Banco& b) {
         SceltePronte(b);
         b.m->Fasi[2] = [&b] {
           // The command code is the fourth byte of the block's request text: two hexadecimal
           // digits from offset 6. Taking it from the layout makes the fault hit this block's
           // read, whatever code the layout gives it.
           b.ecu->Guasta(
               static_cast<uint8_t>(std::stoi(b.modello.TabellaBlocchi[1].Richiesta.substr(6, 2), nullptr, 16)),
               BancoEcu::GuastoPonte::ErrorePipe, -1);
           // Cleared first, so that the code found afterwards is the one left by the failing read
           // and not by an earlier transfer.
           b.trasferimenti.UltimoCodice = 0;
           b.trasferimenti.LeggiBlocco(1, b.modello.TabellaBlocchi[1]);
           b.CancelDopo(1e6);
           return ESITO_COMUNICAZIONE;
         };
       },
       ESITO_COMUNICAZIONE, false, true, true, "T12"},
      {"every phase passed, then the link was lost: the calibration stays",
       [](Banco& b) {
         // Phase 2 is replaced too, so nothing is written to the ECU. The memories match the
         // snapshot without a restore, and the marker is expected at 0 although the link is gone.
         for (auto& f : b.m->Fasi) f = [] { return ESITO_PROSEGUI; };
         // Keeps the bench's own answers and changes a single one: the request for mode 0, sent
         // when the phases are over, reports the link as down. The lambda holds ecu by value
         // because the local ends with prepara and b.ponte.Rispondi is being replaced.
         auto ecu = b.ponte.Rispondi;
         b.ponte.Rispondi = [ecu](const PonteFinto::Richiesta& q) {
           PonteFinto::Risposta r = ecu(q);
           if (q.Comando == PIPE_IMPOSTA_MODO && q.Dati == std::string(1, '\0')) r.StatoLink = 0;
           return r;
         };
         b.CancelDopo(1e6);
       },
       ESITO_COMUNICAZIONE, true, false, true, "T12"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // A new bench for each case, since faults, replaced phases and booked events would otherwise
    // carry over to the next one.
    Banco b;
    const Banco::Memorie prima = b.Istantanea();
    c.prepara(b);
    b.m->EseguiAutoTaratura();
    EXPECT_EQ(b.m->UltimoEsito, c.esito);
    EXPECT_EQ(b.Istantanea() == prima, c.ripristino);
    // Also empty when the restore was put off until the next connection: the list names writes
    // that were tried and failed, not those still to come.
    EXPECT_TRUE(b.m->NonRipristinati.empty());
    EXPECT_EQ(b.dati.MarcatoreAutoTaratura, c.marcatore ? -1.0 : 0.0);
    EXPECT_EQ(b.stato.RichiestaConnessione, c.riconnessione ? 1 : 0);
    EXPECT_EQ(b.stato.StatoSessioneAttuale, SESSIONE_CONNESSA);
    EXPECT_EQ(b.comandi.SlotComandoPendente, 0) << "no archive record after a failure or a cancel";
    EXPECT_TRUE(b.pagina.Finita);
    EXPECT_TRUE(b.pagina.Visibile);
    // The text alone, as a whole entry. The reason for the failure is a different, longer entry,
    // checked below together with its prompt.
    EXPECT_TRUE(Contiene(b.pagina.Messaggi, "T7")) << "the cancel text blinks at the end";
    if (c.messaggio) {
      EXPECT_TRUE(Contiene(b.pagina.Messaggi, std::string(c.messaggio) + "\r\n\r\nT17 < T38 >"));
    }
    EXPECT_EQ(b.pagina.Testo, "T4 <T40>");
  }
}

// A restore whose write the ECU refuses names it, and leaves the marker for the next
// connection.
TEST(MotoreTaratura, RipristinoIncompletoLoDice) {
  Banco b;
  SceltePronte(b);
  b.m->Fasi[2] = [&b] {
    // Set in phase 3, after the real phase 2 has already used this command for block 15. The
    // refusal therefore meets the restore and not the phase, and just this block ends up in
    // NonRipristinati.
    b.ecu->Guasta(CMD_WRIT_MEM6, BancoEcu::GuastoPonte::Rifiuto, -1);
    b.CancelDopo(1e6);
    return ESITO_NON_STABILE;
  };
  b.m->EseguiAutoTaratura();
  EXPECT_EQ(b.m->NonRipristinati, std::vector<std::string>{"block 15"});
  EXPECT_EQ(b.dati.MarcatoreAutoTaratura, -1.0);
  EXPECT_TRUE(std::any_of(b.pagina.Messaggi.begin(), b.pagina.Messaggi.end(),
                          [](const std::string& m) { return m.find("T54 [block 15]") != std::string::npos; }));
}

// ---- Phase 1 ------------------------------------------------------------------------

// Each case: the engine as the installer finds it, what happens meanwhile, and what
// phase 1 ends with.
TEST(MotoreTaratura, Fase1CondizioniDiPartenza) {
  struct Caso {
    const char* nome;
    std::function<void(Banco&)> prepara;
    int32_t esito;
    // Other texts may come between these; what counts is that each is found at or after the place
    // of the one before it.
    std::vector<std::string> messaggi;  // shown on the way (in this order)
    // May be null when the result and the messages say enough; the loop tests it before the call.
    std::function<void(Banco&)> controlla;
  };
  const std::vector<Caso> casi = {
      {"warm, idling on petrol: straight to the choices",
       [](Banco& b) { b.Scelte(); },
       ESITO_PROSEGUI,
       {"T18", "T9 <T39>", "T52"},
       [](Banco& b) {
         EXPECT_EQ(b.m->Stato.IndiceIniettoreTaratura, 1);
         EXPECT_EQ(b.m->Stato.MetodoTaratura, METODO_MAPPA);
         EXPECT_EQ(b.m->Stato.CngTaratura, 0);
         EXPECT_EQ(b.ecu->Conteggio(CMD_WRT_MEM2), 0) << "no fuel switch on petrol";
         // Little time may pass on the virtual clock: with the conditions already met, the phase
         // must not sit through a waiting stage.
         EXPECT_LT(b.orologio.Adesso, 2e6);
       }},
      {"on gas: the fuel switch brings it to petrol",
       [](Banco& b) {
         b.motore->ImpostaCarburante(3);
         b.Scelte();
       },
       ESITO_PROSEGUI,
       {"T18", "T52"},
       [](Banco& b) {
         EXPECT_GE(b.ecu->Conteggio(CMD_WRT_MEM2), 1);
         EXPECT_EQ(b.E(2, 1), 0);
         EXPECT_EQ(b.E(2, 0), 0);
       }},
      {"gas requested, still on petrol: waits for the switch, then back to petrol",
       [](Banco& b) {
         // Fuel in use and fuel requested are set apart: still on petrol, but with gas asked for.
         // Phase 1 must not take this for a settled petrol engine, hence the waiting text T53
         // before the rest.
         b.motore->ImpostaCarburante(0);
         b.motore->ChiediCarburante(3);
         b.Scelte();
       },
       ESITO_PROSEGUI,
       {"T53", "T18", "T52"},
       [](Banco& b) { EXPECT_EQ(b.E(2, 1), 0); }},
      {"back on petrol with gas requested and injector 0 switching over: the switch still goes to petrol",
       [](Banco& b) {
         b.motore->ImpostaCarburante(3);
         // The delay is long compared with the event at 70000, so the changeover is still pending
         // when the engine is put back on petrol with the gas request left standing. Looking only
         // at the fuel in use would end the wait too early and leave that request in the ECU.
         b.motore->Imposta([](SimEcu::LettureMotore& l) { l.RitardoCommutazioneUs = 20000000; });
         b.ecu->ImpostaElemento(3, 16, 1);
         b.orologio.Dopo(70000, [&b] {
           b.motore->ImpostaCarburante(0);
           b.motore->ChiediCarburante(3);
         });
         b.Scelte();
       },
       ESITO_PROSEGUI,
       {"T18", "T52"},
       [](Banco& b) {
         EXPECT_GE(b.ecu->Conteggio(CMD_WRT_MEM2), 1);
         EXPECT_EQ(b.E(2, 0), 0) << "no gas request left for the ECU to follow";
         EXPECT_EQ(b.E(2, 1), 0);
       }},
      {"engine off at the start: asks for it, no error",
       [](Banco& b) {
         b.motore->Imposta([](SimEcu::LettureMotore& l) {
           l.Acceso = false;
           l.Giri = 0;
         });
         // The engine starts at 3e6, and the check that the clock has reached 3e6 shows that the
         // phase waited for it instead of ending with an engine error.
         b.orologio.Dopo(3e6, [&b] {
           b.motore->Imposta([](SimEcu::LettureMotore& l) {
             l.Acceso = true;
             l.Giri = 800;
           });
         });
         b.Scelte();
       },
       ESITO_PROSEGUI,
       {"T3", "T18", "T52"},
       [](Banco& b) { EXPECT_GE(b.orologio.Adesso, 3e6); }},
      {"cold engine: waits as long as it takes",
       [](Banco& b) {
         b.motore->Imposta([](SimEcu::LettureMotore& l) { l.TempMotore = 40; });
         // The limit in the message is 60, so 61 is just enough. The rise comes at 60e6, long
         // after the start, to show that no time limit ends the wait for a warm engine.
         b.orologio.Dopo(60e6, [&b] { b.motore->Imposta([](SimEcu::LettureMotore& l) { l.TempMotore = 61; }); });
         b.Scelte();
       },
       ESITO_PROSEGUI,
       {"T6 (< 60)", "T9 <T39>"},
       [](Banco& b) { EXPECT_GE(b.orologio.Adesso, 60e6); }},
      {"CNG vehicle: the second values",
       [](Banco& b) {
         // The OR sets bit 5 and keeps the other bits of the element. The model gets the same
         // value on the next line so that it agrees with the ECU.
         b.ecu->ImpostaElemento(3, 33, b.E(3, 33) | 0x20);
         b.modello.TabellaBlocchi[3].ImpostaValore(33, b.E(3, 33));
         b.Scelte();
       },
       ESITO_PROSEGUI,
       {"T52"},
       [](Banco& b) {
         // The flag keeps the masked bit itself, 0x20 = 32, and not 1, so code that uses it should
         // test for non-zero.
         EXPECT_EQ(b.m->Stato.CngTaratura, 32);
         EXPECT_EQ(b.m->Stato.Parametri.RpmMinimi, 550);
         EXPECT_EQ(b.m->Stato.Parametri.TempTaratura, 55);
       }},
      {"Ok with no injector type: goes on waiting",
       [](Banco& b) {
         // The hook runs when the injector choice opens, so both delays count from there. Ok at
         // 200000 finds no type chosen (index -1) and must not end the choice; the Cancel at 5e6
         // does, which is why the clock has to be at 5e6 or beyond.
         b.pagina.AllaSceltaIniettore = [&b] {
           b.orologio.Dopo(200000, [&b] { b.m->Stato.TastoOkTaratura = -1; });
           b.orologio.Dopo(5e6, [&b] { b.m->Stato.TastoEscTaratura = -1; });
         };
       },
       ESITO_ANNULLATA,
       {"T9 <T39>"},
       [](Banco& b) {
         EXPECT_EQ(b.m->Stato.IndiceIniettoreTaratura, -1);
         EXPECT_GE(b.orologio.Adesso, 5e6);
       }},
      {"the engine stalls while the installer chooses",
       [](Banco& b) {
         b.pagina.AllaSceltaIniettore = [&b] {
           b.orologio.Dopo(1e6, [&b] { b.motore->Imposta([](SimEcu::LettureMotore& l) { l.Acceso = false; }); });
         };
       },
       ESITO_MOTORE_SPENTO,
       {"T9 <T39>"},
       nullptr},
      {"only the speed drops: code 2 after twelve failing checks, whatever an earlier run left",
       [](Banco& b) {
         // A count left over from an earlier run. The exact 12 checked below comes out only if
         // phase 1 starts the count afresh. Acceso stays true here while Giri falls to 300, which
         // is what separates this end from ESITO_MOTORE_SPENTO in the case above.
         b.m->Stato.ContoMotoreAcceso = -3;
         b.pagina.AllaSceltaIniettore = [&b] {
           b.motore->Imposta([](SimEcu::LettureMotore& l) { l.Giri = 300; });
         };
       },
       ESITO_MOTORE_FERMO,
       {"T9 <T39>"},
       [](Banco& b) { EXPECT_EQ(b.pagina.Cornice, 12) << "the checks of stage 6, one frame blink each"; }},
      {"Cancel while the engine is cold",
       [](Banco& b) {
         b.motore->Imposta([](SimEcu::LettureMotore& l) { l.TempMotore = 20; });
         b.CancelDopo(2e6);
       },
       ESITO_ANNULLATA,
       {"T6 (< 60)"},
       nullptr},
      {"the parameter file went missing",
       [](Banco& b) { Piattaforma::CancellaFile(b.fileParametri); },
       ESITO_INTERROTTA,
       {},
       [](Banco& b) { EXPECT_NE(b.m->Stato.Motivo.find("BrimTun.Txt"), std::string::npos); }},
      {"a block read that fails",
       [](Banco& b) {
         b.ecu->Guasta(static_cast<uint8_t>(std::stoi(b.modello.TabellaBlocchi[2].Richiesta.substr(6, 2), nullptr, 16)),
                       BancoEcu::GuastoPonte::Silenzio, -1);
       },
       ESITO_COMUNICAZIONE,
       {},
       nullptr},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Banco b;
    // Set by hand because the phase is called directly, without the driver that otherwise numbers
    // it.
    b.m->Stato.FaseTaratura = 1;
    c.prepara(b);
    // An exception fails this case alone: its name and the last text on the page are reported, and
    // the loop goes on with the next one.
    try {
      EXPECT_EQ(b.m->AttendiCondizioniTaratura(), c.esito);
    } catch (const std::exception& e) {
      ADD_FAILURE() << c.nome << ": " << e.what() << " (last message " << b.pagina.Testo << ")";
      continue;
    }
    // Position of the last match. Each search starts from it, so a text shown only before the
    // previous one does not count.
    size_t da = 0;
    for (const std::string& atteso : c.messaggi) {
      auto it = std::find(b.pagina.Messaggi.begin() + static_cast<std::ptrdiff_t>(da), b.pagina.Messaggi.end(), atteso);
      ASSERT_NE(it, b.pagina.Messaggi.end()) << atteso;
      da = static_cast<size_t>(it - b.pagina.Messaggi.begin());
    }
    // The figure fits the phase number over seven: 1 / 7 is 14.3 %, shown as 14, and phase 2 gives
    // 2 / 7 = 28.6 %, shown as 29.
    EXPECT_EQ(b.pagina.Progresso, "Progress 14 %");
    EXPECT_EQ(b.pagina.Chiusure, 1) << "the choices are put back on every exit";
    EXPECT_FALSE(b.pagina.SceltaIniettore || b.pagina.SceltaMetodo);
    // An empty Richiesta marks a copy that has not been taken. Phase 1 must leave it so, or a
    // later failure could write back data saved by another run.
    EXPECT_TRUE(b.esecutore.Taratura.CopiaTaraturaBlocco2.Richiesta.empty()) << "no copy of an earlier run counts";
    if (c.controlla) c.controlla(b);
  }
}

// ---- Phase 2 ------------------------------------------------------------------------

// The copies first, then the writes in their order; what the ECU then holds is the
// injector type, the method's editor, the suspended bits cleared and noted.
TEST(MotoreTaratura, Fase2PreparaLaCentralina) {
  struct Caso {
    int32_t metodo;
    // Element 2 of block 2 before the phase. In 0x1D bits 2, 3 and 4 are set, so all three are
    // noted (0b111) and the element becomes (0x1D & ~0x1C) | 1 = 1. In 0x08 only bit 3 is set,
    // which gives 0b010.
    int32_t stato;
    // Of the values tried, just 1 makes the phase write block 9 and clear its element 30; with 0
    // and 2 the block stays as it was.
    int32_t disabilita;
    uint8_t byte15;
    int32_t elemento0;
    int32_t sospesi;  // bits 2, 3, 4 noted
  } casi[] = {
      {METODO_RETTA, 0x1D, 0, 4, 0, 0b111},
      {METODO_MAPPA, 0x00, 1, 8, 17, 0},
      {METODO_EASY, 0x08, 2, 8, 17, 0b010},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.metodo);
    Banco b("Disabilita Centraggio Compensazione=" + std::to_string(c.disabilita) + "\r\n");
    // Phase 1 is skipped here, so the parameters it would have loaded are read directly; phase 2
    // takes its settings from Stato.Parametri.
    ASSERT_TRUE(ModTaratura::LeggiParametriTaratura(b.fileParametri, false, b.m->Stato.Parametri).Letto);
    b.ecu->ImpostaElemento(2, 2, c.stato);
    b.ecu->ImpostaElemento(2, 6, 40);
    b.ecu->ImpostaElemento(3, 20, 5);
    b.ecu->ImpostaElemento(3, 50, 0x13);
    b.ecu->ImpostaElemento(15, 73, 9);
    // The zone starts with the other method's bit, plus bit 0, which has to survive. For a wanted
    // 4 the byte goes from 8 | 1 = 9 to 4 | 1 = 5, so the phase must clear one bit as well as set
    // the other.
    const uint8_t altro = c.byte15 == 4 ? 8 : 4;
    std::string z5 = b.ecu->Simulatore().DatiZona(SimEcu::Zona::Zona5);
    z5[15] = static_cast<char>(altro | 0x01);
    b.ecu->Simulatore().ImpostaDatiZona(SimEcu::Zona::Zona5, 0, z5);
    // Taken after the set-up, so it shows the ECU as phase 2 finds it; the saved copy of zone 5 is
    // compared with it further on.
    const Banco::Memorie prima = b.Istantanea();
    b.m->Stato.IndiceIniettoreTaratura = 1;
    b.m->Stato.MetodoTaratura = c.metodo;
    b.m->Stato.FaseTaratura = 2;
    std::vector<uint8_t> ordine;
    // The hook gets block numbers, and zone 5 does not appear in the expected list. Its write is
    // checked by the count of CMD_WRIT_MEM5 instead.
    b.ecu->DopoScrittura = [&](int32_t blocco) { ordine.push_back(static_cast<uint8_t>(blocco)); };

    ASSERT_EQ(b.m->PreparaEcuTaratura(), ESITO_PROSEGUI) << b.trasferimenti.UltimoErrore;
    EXPECT_EQ(b.pagina.Progresso, "Progress 29 %");
    std::vector<uint8_t> attese = {3, 15, 2};
    if (c.disabilita == 1) attese.push_back(9);
    EXPECT_EQ(ordine, attese) << "zone 5 goes between blocks 3 and 15";
    EXPECT_EQ(b.ecu->Conteggio(CMD_WRIT_MEM5), 1);
    EXPECT_EQ(b.ecu->Conteggio(CMD_DIAG_ATT), 1);

    const CopieTaratura& t = b.esecutore.Taratura;
    EXPECT_TRUE(t.MappaSalvata && t.VettoriSalvati);
    EXPECT_FALSE(t.CopiaTaraturaBlocco5.Richiesta.empty());
    EXPECT_FALSE(t.CopiaTaraturaBlocco16.Richiesta.empty());
    EXPECT_EQ(t.CopiaTaraturaZona5, prima.Zona5);
    // The copy still holds the 5 put in before the phase, while the ECU's element 20 is 0
    // afterwards: the copy was taken before the write, without which the old value could not be
    // restored.
    EXPECT_EQ(t.CopiaTaraturaBlocco3.Valore(20), 5);

    for (int k = 17; k <= 24; ++k) EXPECT_EQ(b.E(3, k), 0) << k;
    EXPECT_EQ(b.E(3, 4), 7);
    EXPECT_EQ(b.E(3, 6), 11);
    EXPECT_EQ(b.E(3, 7), 12);
    EXPECT_EQ(b.E(3, 8), 13);
    EXPECT_EQ(b.E(3, 36), 16);
    EXPECT_EQ(b.E(3, 50), 0x03);
    EXPECT_EQ(static_cast<uint8_t>(b.ecu->Simulatore().DatiZona(SimEcu::Zona::Zona5)[15]), c.byte15 | 0x01);
    EXPECT_EQ(b.E(15, 0), c.elemento0);
    EXPECT_EQ(b.E(15, 73), 0);
    EXPECT_EQ(b.E(2, 2), (c.stato & ~0x1C) | 1);
    EXPECT_EQ(b.E(2, 6), 0);
    // Packs the three notes into one number, bit 2 lowest; << binds tighter than |. With all three
    // at 1 this is 1 | 2 | 4 = 0b111.
    EXPECT_EQ(b.m->Stato.Bit2StatoSospeso | b.m->Stato.Bit3StatoSospeso << 1 | b.m->Stato.Bit4StatoSospeso << 2, c.sospesi);
    EXPECT_EQ(b.E(9, 30), c.disabilita == 1 ? 0 : t.CopiaTaraturaBlocco9.Valore(30));
    // The program's own image of the configuration bytes must follow the write to the ECU, or
    // later code would work from the old method.
    EXPECT_EQ(b.modello.ByteConfig[15], c.byte15 | 0x01);
  }
}

// A write of phase 2 that fails ends the run with code 4, and the restore leaves the
// ECU's memories exactly as they were before the run (the writes of phase 2 and the
// later changes the copies cover).
TEST(MotoreTaratura, GuastoAOgniScritturaDellaFase2Ripristina) {
  for (uint8_t comando : {CMD_WRT_MEM3, CMD_WRIT_MEM5, CMD_WRIT_MEM6, CMD_WRT_MEM2, CMD_WRITE_COMP_PRES_GAS}) {
    SCOPED_TRACE(static_cast<int>(comando));
    Banco b("Disabilita Centraggio Compensazione=1\r\nRpm minimi=500\r\n");
    // Bits 2 and 3 set here and element 30 of block 9 set below give the phase something to
    // change. With the parameter at 1 block 9 is written too, so the last command in the list is
    // reached.
    b.ecu->ImpostaElemento(2, 2, 0x0C);
    b.ecu->ImpostaElemento(9, 30, 1);
    const Banco::Memorie prima = b.Istantanea();
    // The choices go through the real phase 1 here, so the run covers the path from the start up
    // to the refused write.
    b.Scelte(METODO_RETTA);
    // The fault comes at the phase's own write: the restore's writes go through.
    b.ecu->Guasta(comando, BancoEcu::GuastoPonte::Rifiuto, 1,
                  comando == CMD_WRT_MEM2 ? b.ecu->Conteggio(CMD_WRT_MEM2) : 0);
    b.CancelDopo(30e6);
    b.m->EseguiAutoTaratura();
    EXPECT_EQ(b.m->UltimoEsito, ESITO_COMUNICAZIONE);
    EXPECT_TRUE(b.m->NonRipristinati.empty());
    // Holds wherever the fault strikes: the writes made before it are undone, and a block that was
    // never reached keeps its old content.
    EXPECT_TRUE(b.Istantanea() == prima);
    EXPECT_EQ(b.E(2, 1), 0) << "on petrol";
    // The ECU refused a write but the link held, so the restore could run at once and nothing is
    // left for the next connection.
    EXPECT_EQ(b.dati.MarcatoreAutoTaratura, 0.0);
    EXPECT_TRUE(Contiene(b.pagina.Messaggi, "T12\r\n\r\nT17 < T38 >"));
  }
}
