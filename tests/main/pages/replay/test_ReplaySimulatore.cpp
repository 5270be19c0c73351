// The log replay with the program connected through the real bridge to the simulated
// ECU: the misc page loads a saved log and takes the session offline, and the replay
// then drives the live monitor and the OBD page at the log's recorded pace.
#include <gtest/gtest.h>

#include <QLabel>
#include <map>

#include "common/ElementiBlocchi/Configurazione.h"
#include "common/ElementiBlocchi/TempoReale.h"
#include "common/ModGlobFunct.h"
#include "common/TramaEcu.h"
#include "common/platform/File.h"
#include "common/platform/Orologio.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/Tachyonizer.h"
#include "main/FabbricaPagine.h"
#include "main/link/ModBlck.h"
#include "main/pages/obd/FrmObd.h"
#include "main/pages/obd/LogicaObd.h"
#include "main/pages/replay/FrmReplay.h"
#include "main/pages/settings/misc/FrmMisc.h"
#include "main/session/SessioneProgramma.h"
#include "main/shell/FRM_GSKMain.h"
#include "tests/support/BancoPaginaPonte.h"
#include "tests/support/DialoghiFinti.h"

using namespace BancoPonte;

namespace {

constexpr int32_t DURATA_MS = 60000;   // the recorded drive
constexpr int32_t PASSO_BLOCCO1 = 500;  // one real-time reply every 500 ms
constexpr int32_t PASSO_OBD = 3000;     // one OBD reply every 3 s, 250 ms after a real-time one

std::string Esa(const std::string& trama) { return ModGlobFunct::ConvertiTestoInEsadecimale(trama); }

}  // namespace

class ReplaySimulatore : public BancoPaginaPonte {};

TEST_F(ReplaySimulatore, IlLogGuidaMonitorEPaginaObdAlSuoPasso) {
  p = std::make_unique<BancoPonteVero>(&fabbrica);
  DialoghiFinti dialoghi;
  MDIFrm& f = F();
  ContestoPrincipale& c = C();
  InstallaServizi();
  ASSERT_TRUE(MostraEConnetti(1280, 800));
  auto B = [&](int32_t n) { return c.Modello.TabellaBlocchi[static_cast<size_t>(n)]; };

  // The recorded replies, built on the connected ECU's own layouts.
  RecBloccoEcu b3 = B(BLOCCO_CONFIGURAZIONE);
  b3.ImpostaValore(ElementiBlocchi::Configurazione::NUMERO_BOBINE, 4);
  b3.ImpostaValore(ElementiBlocchi::Configurazione::NUMERO_CILINDRI, 4);  // 15,000,000 / period
  b3.ImpostaValore(33, b3.Valore(33) & ~1);
  const std::string configurazione = Esa(ModBlck::CodificaBloccoComeRisposta(b3, 0x0E));
  ASSERT_EQ(configurazione.substr(0, 8), "42014F0E");
  RecBloccoEcu b2 = B(BLOCCO_STATO);
  b2.ImpostaValore(2, b2.Valore(2) | 4);  // OBD active
  const std::string stato = Esa(TramaEcu::CostruisciRisposta(0x0D, 0, ModBlck::CodificaBlocco(b2).substr(0, 10)));
  ASSERT_EQ(stato.substr(0, 8), "42010E0D");
  auto periodo = [](int i) { return 3000 + 10 * i; };
  auto tempoReale = [&](int i) {
    RecBloccoEcu b = B(BLOCCO_TEMPO_REALE);
    std::fill(b.Valori.begin(), b.Valori.end(), 0);
    b.ImpostaValore(ElementiBlocchi::TempoReale::PERIOD_GM, periodo(i));
    b.ImpostaValore(ElementiBlocchi::TempoReale::FLAG01_0, 1);  // the engine turns
    const std::string h = Esa(ModBlck::CodificaBloccoComeRisposta(b, 0x0C));
    EXPECT_EQ(h.substr(0, 10), "4201630C00");
    return h;
  };
  auto obd = [&](int j) {
    RecBloccoEcu b = B(BLOCCO_OBD_DATA);
    std::fill(b.Valori.begin(), b.Valori.end(), 0);
    b.ImpostaValore(0, 1);         // one OBD unit
    b.ImpostaValore(19, 1);        // short-term trim of bank 1 available
    b.ImpostaValore(30, 100 + j);  // its raw byte
    const std::string h = Esa(TramaEcu::CostruisciRisposta(0x44, 0, ModBlck::CodificaBlocco(b).substr(0, 58)));
    EXPECT_EQ(h.substr(0, 8), "42013E44");
    return h;
  };

  // The log in the recorder's form: header, then three lines per reply.
  std::string log = "0 TimerApi_uSec 5000 Now 19/12/2026 14:00:00\r\n";
  auto record = [&](const char* nome, const char* richiesta, int32_t t, const std::string& h) {
    log += std::string(nome) + "\r\n" + std::to_string(t) + " T " + richiesta + "\r\n" + std::to_string(t) + " R " +
           h + "\r\n";
  };
  std::map<int32_t, std::string> giriAttesi, obdAttesi;  // recorded time -> text shown
  record("CMD_READ_MEM1", "4102032161", 0, tempoReale(0));
  record("CMD_READ_CONFIG", "4102030E4E", 0, configurazione);
  record("CMD_READ_STATE", "4102030D4D", 0, stato);
  for (int i = 1; i * PASSO_BLOCCO1 <= DURATA_MS; ++i) {
    const int32_t t = i * PASSO_BLOCCO1;
    record("CMD_READ_MEM1", "4102032161", t, tempoReale(i));
    giriAttesi[t] = std::to_string(15000000 / periodo(i));
    if (t % PASSO_OBD == 0) {
      record("CMD_READ_OBD_DATA", "4102034404", t + 250, obd(t / PASSO_OBD));
      obdAttesi[t + 250] = LogicaObd::TestoCorrezione(100 + t / PASSO_OBD, ModGlobFunct::SeparatoreDecimale());
    }
  }
  // The last reply only closes the last wait.
  record("CMD_READ_MEM1", "4102032161", DURATA_MS + PASSO_BLOCCO1, tempoReale(0));
  giriAttesi.erase(DURATA_MS + PASSO_BLOCCO1);
  const std::string file = p->b.t.File("giro.vfl");
  ASSERT_TRUE(Piattaforma::ScriviFileAtomico(file, log));

  // The live monitor open; the misc page's replay button loads the log and goes offline.
  f.SelezioneScheda(SCHEDA_AVANZATE);
  auto* misc = dynamic_cast<FrmMisc*>(f.Form(IdForm::FrmMisc));
  ASSERT_NE(misc, nullptr);
  dialoghi.risposte = {file};
  misc->CmdReplay->Clicca();
  FrmReplay* w = servizi->FinestraReplay();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(GiraFinche([&] { return c.Sessione.StatoSessioneAttuale == SESSIONE_OFFLINE; }, 10000));
  f.SelezioneScheda(SCHEDA_MONITOR);
  auto* monitor = dynamic_cast<FRM_GSKMain*>(f.Form(IdForm::FRM_GSKMain));
  auto* paginaObd = dynamic_cast<FrmObd*>(f.Form(IdForm::FrmObd));
  ASSERT_NE(monitor, nullptr);
  ASSERT_NE(paginaObd, nullptr);
  const auto scambi = p->sim->Scambi().size();

  // Play; when each text first shows, against its recorded time.
  std::map<std::string, int64_t> visti;
  const int64_t inizio = Piattaforma::MicrosecondiMonotoni();
  w->CmdP->Clicca();
  auto annota = [&](const std::string& testo) {
    if (!visti.count(testo)) visti[testo] = (Piattaforma::MicrosecondiMonotoni() - inizio) / 1000;
  };
  GiraFinche(
      [&] {
        annota("rpm " + monitor->TK_RPM->TK_ValCha());
        annota("obd " + paginaObd->LblPidVal06->text().toStdString());
        return !w->Timer1->isActive();
      },
      DURATA_MS * 2);
  const int64_t fine = (Piattaforma::MicrosecondiMonotoni() - inizio) / 1000;
  EXPECT_FALSE(w->Timer1->isActive());

  // Never early; late by at most 5 % of the recorded time and a display refresh.
  auto controlla = [&](const std::map<int32_t, std::string>& attesi, const char* tipo) {
    for (const auto& [t, testo] : attesi) {
      const auto v = visti.find(std::string(tipo) + " " + testo);
      if (v == visti.end()) {
        ADD_FAILURE() << tipo << " " << testo << " (" << t << " ms) never shown";
        continue;
      }
      EXPECT_GE(v->second, t - 5) << tipo << " " << testo;
      EXPECT_LE(v->second, t + t / 20 + 250) << tipo << " " << testo;
    }
  };
  controlla(giriAttesi, "rpm");
  controlla(obdAttesi, "obd");
  // The whole drive took its recorded minute, within 5 %.
  EXPECT_GE(fine, DURATA_MS + PASSO_BLOCCO1);
  EXPECT_LE(fine, (DURATA_MS + PASSO_BLOCCO1) * 105 / 100);
  // Offline: the replay asked the ECU for nothing.
  EXPECT_EQ(p->sim->Scambi().size(), scambi);
  c.Pagine.ImpostaServizi(nullptr);
}
