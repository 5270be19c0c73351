// ZU740 asked by the session to end (SIGTERM): the window closes as its close box
// closes it, within a moment, with the handle file emptied; a configuration send it
// stops is given up at once (no flash save after it) and the next start says so; a
// firmware update writing the flash runs to its end first, its window saying so, and
// one asked to end before it programs the ECU leaves the ECU untouched.
// First with the window as the program's factory builds it, the signal bound as the
// program binds it, against the simulated ECU on a pseudo-terminal; then the built
// program itself in a tree of its own, polling, and with the ECU gone silent (the
// exchange given up at once). Its own test program: the request to end closes every
// dialog of the process from then on, so each case that drives the update window
// needs a process of its own (CTest runs every case so).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTest>
#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

#include "common/CampiSecondaLinea.h"
#include "common/ComandoEcu.h"
#include "common/ModGlobFunct.h"
#include "common/TramaEcu.h"
#include "common/platform/File.h"
#include "common/platform/Orologio.h"
#include "common/ui/FineDalSistemaQt.h"
#include "common/ui/TestoQt.h"
#include "secondline/FabbricaZU740.h"
#include "secondline/ProgrammaZU740.h"
#include "secondline/dialogs/FrmUpdate.h"
#include "secondline/link/MessaggiFileZU740.h"
#include "secondline/model/SegnoAggiornamentoFw.h"
#include "tests/secondline/support/BancoFinestreFirmware.h"
#include "tests/secondline/support/BancoZU740.h"
#include "tests/support/CartellaTemporanea.h"
#include "tests/support/CartellePorte.h"
#include "tests/support/DialoghiFinti.h"
#include "tests/support/SupportoEcu.h"
#include "tools/ecusim/SimulatoreEcu.h"

extern char** environ;

namespace {

namespace B3 = CampiSecondaLinea::Blocco3;
using BancoZU740::Attendi;
using BancoZU740::Leggi;

std::string Rifilato(std::string s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ')) s.pop_back();
  while (!s.empty() && s.front() == ' ') s.erase(0, 1);
  return s;
}

std::string Handle(const std::string& radice) { return Rifilato(Leggi(radice + "/BIN/Handle.ini")); }

bool Contiene(const MessaggiFinti& m, const std::string& parte) {
  for (const auto& x : m.Mostrati())
    if (x.Testo.find(parte) != std::string::npos) return true;
  return false;
}

}  // namespace

// The signal while the update window writes the ECU's flash: the update goes on to
// its end, the window saying at once, and staying on screen, that the program ends
// after it; the mark of the update is there while the flash is written and gone once
// the update has ended; then the update window closes, the main window closes, the
// port with it. First in this program: from the signal on, every dialog of the
// process is closed as it shows.
TEST(FineDalSistemaZU740, AggiornamentoFinitoPoiFine) {
  FinestreFirmware::BancoFinestreFirmware b;
  const std::string id = b.ScriviImmagine(2, 6, 1, 2, 2011);
  const std::unique_ptr<QSocketNotifier> ascolto = ZU740::AscoltaFineDalSistema(b.f);
  ASSERT_TRUE(ascolto);
  b.Avvia();
  bool chiusa = false;
  QObject::connect(b.f.get(), &FrmZU315::FinestraChiusa, [&] { chiusa = true; });
  const std::string segno = b.radice + "/BIN/AggiornamentoInCorso.ini";
  const std::string avviso = MessaggiFileZU740::Testo(*b.c,
                                                      MessaggiFileZU740::IdMessaggioFile::AggFineDopoAggiornamento);
  ASSERT_FALSE(avviso.empty());

  // The signal once a few blocks are written; the window watched from the link's tick.
  using Orologio = std::chrono::steady_clock;
  std::atomic<bool> inviato{false};
  std::atomic<Orologio::rep> istanteSegnale{0};
  struct Visto {
    bool Avviso = false, Visibile = false, Segno = false, Programmazione = false;
    double DopoMs = 0;
  } visto;
  FrmUpdate* w = nullptr;
  bool nascosta = false;  // the window off the screen after the signal, the ECU programming
  OrologioSecondaLinea& o = b.c->Orologio;
  const auto tickFinestra = o.TickLinea;
  o.TickLinea = [&] {
    tickFinestra();
    if (inviato && w && b.c->ProgrammazioneInCorso && !w->isVisible()) nascosta = true;
    if (visto.Avviso || !inviato || !w || TestoQt::AByte(w->LblMsg->text()) != avviso) return;
    visto = {true, w->isVisible(), Piattaforma::FileLeggibile(segno), b.c->ProgrammazioneInCorso,
             static_cast<double>(Orologio::now().time_since_epoch().count() - istanteSegnale) /
                 std::chrono::duration_cast<Orologio::duration>(std::chrono::milliseconds(1)).count()};
  };
  std::thread segnale;
  const bool finestraChiusa = b.NellaFinestraAggiornamento(
      [&](FrmUpdate& f) {
        w = &f;
        FinestreFirmware::Premi(f.CmdUpdate);
        segnale = std::thread([&] {
          for (int i = 0; i < 20000 && b.Scambi(CMD_WRT_FLASH_ZONE) < 3; ++i) Piattaforma::Dormi(1000);
          istanteSegnale = Orologio::now().time_since_epoch().count();
          ::kill(::getpid(), SIGTERM);
          inviato = true;
        });
        FinestreFirmware::Premi(f.CmdUpdate);
        EXPECT_EQ(f.Logica().StatoAggiornamento(), LogicaFrmUpdate::STATO_FINITO) << f.Logica().Errore();
        EXPECT_FALSE(Piattaforma::FileLeggibile(segno)) << "the mark outlived the update";
      },
      30000);
  if (segnale.joinable()) segnale.join();
  o.TickLinea = tickFinestra;
  ASSERT_TRUE(inviato);
  ASSERT_TRUE(finestraChiusa) << "the update window is still open";
  EXPECT_TRUE(visto.Avviso) << "no notice on the window";
  EXPECT_LT(visto.DopoMs, 500) << "the notice came late";
  EXPECT_TRUE(visto.Visibile);
  EXPECT_FALSE(nascosta) << "the window was closed while the ECU was programmed";
  EXPECT_TRUE(visto.Segno) << "no mark while the flash is written";
  EXPECT_TRUE(visto.Programmazione);
  EXPECT_TRUE(b.FlashEcu() == b.ImmagineAttesa()) << "the flash differs from the image";
  EXPECT_EQ(b.Identita(), id);
  ASSERT_TRUE(Attendi([&] { return chiusa; }, 2000)) << "the program did not end after the update";
  EXPECT_EQ(b.c->Comm.ComState, COM_OFFLINE);
  EXPECT_EQ(Handle(b.radice), "");
}

// The signal while the update writes the flash, the ECU gone silent, every box
// answered by its first button (Yes), as an unattended run answers them: a block that
// its tries do not write stops the update with no question whether to go on; the
// update window closes, the program with it, within the tries of that block, and the
// mark of the update stays for the next start.
TEST(FineDalSistemaZU740, LineaMortaNellAggiornamentoPoiFine) {
  if (FineDalSistemaQt::InCorso()) GTEST_SKIP() << "the end was asked before in this process";
  FinestreFirmware::BancoFinestreFirmware b;
  b.ScriviImmagine(2, 6, 1, 2, 2011);
  const std::unique_ptr<QSocketNotifier> ascolto = ZU740::AscoltaFineDalSistema(b.f);
  ASSERT_TRUE(ascolto);
  b.Avvia();
  bool chiusa = false;
  QElapsedTimer dalSegnale;
  qint64 chiusaDopoMs = -1;
  QObject::connect(b.f.get(), &FrmZU315::FinestraChiusa, [&] {
    chiusa = true;
    chiusaDopoMs = dalSegnale.isValid() ? dalSegnale.elapsed() : -1;
  });
  const std::string segno = b.radice + "/BIN/AggiornamentoInCorso.ini";

  // The boxes shown before the signal is seen, counted from the link's tick.
  std::atomic<bool> inviato{false};
  size_t boxPrima = 0;
  bool visto = false;
  OrologioSecondaLinea& o = b.c->Orologio;
  const auto tickFinestra = o.TickLinea;
  o.TickLinea = [&] {
    tickFinestra();
    if (visto || !inviato) return;
    visto = true;
    dalSegnale.start();
    boxPrima = b.messaggi.Mostrati().size();
  };
  std::thread segnale;
  const bool finestraChiusa = b.NellaFinestraAggiornamento(
      [&](FrmUpdate& f) {
        FinestreFirmware::Premi(f.CmdUpdate);
        segnale = std::thread([&] {
          for (int i = 0; i < 20000 && b.Scambi(CMD_WRT_FLASH_ZONE) < 3; ++i) Piattaforma::Dormi(1000);
          // Silent; the signal once a block's frame has gone out again unanswered.
          b.sim->ImpostaMuto(true);
          const size_t prima = b.sim->NumeroScambi();
          for (int i = 0; i < 20000 && b.sim->NumeroScambi() < prima + 3; ++i) Piattaforma::Dormi(1000);
          ::kill(::getpid(), SIGTERM);
          inviato = true;
        });
        FinestreFirmware::Premi(f.CmdUpdate);
        EXPECT_EQ(f.Logica().StatoAggiornamento(), LogicaFrmUpdate::STATO_PRONTO) << f.Logica().Errore();
      },
      90000);
  if (segnale.joinable()) segnale.join();
  o.TickLinea = tickFinestra;
  ASSERT_TRUE(inviato);
  ASSERT_TRUE(finestraChiusa) << "the update window is still open";
  ASSERT_TRUE(Attendi([&] { return chiusa; }, 2000)) << "the program did not end";
  size_t domande = 0;
  for (size_t i = boxPrima; i < b.messaggi.Mostrati().size(); ++i)
    if (b.messaggi.Mostrati()[i].Testo.find("YES TO CONTINUE") != std::string::npos) ++domande;
  EXPECT_EQ(domande, 0u) << "asked whether to go on after the signal";
  // The tries of one block: three writes, each with its two resends.
  EXPECT_LT(chiusaDopoMs, 6000) << "the program ended late after the signal";
  EXPECT_TRUE(Piattaforma::FileLeggibile(segno)) << "the mark of the cut update is gone";
  EXPECT_EQ(b.c->Comm.ComState, COM_OFFLINE);
  EXPECT_EQ(Handle(b.radice), "");
}

namespace {

// The signal before the update programs the ECU: idle between the engine check and
// the second Next (no mark), or inside the second Next while it reads the ECU's
// identity (with a mark of this ECU's update cut before). Nothing is sent to program
// the ECU, so nothing is erased or written: every part of its memory and its flash
// read back as before the start; the update window closes, the program with it, and
// a mark there stays for the next start. Each in a process of its own: once the
// program has ended, no later dialog waits.
void FinePrimaDellaProgrammazione(bool conSegno) {
  if (FineDalSistemaQt::InCorso()) GTEST_SKIP() << "the end was asked before in this process";
  FinestreFirmware::BancoFinestreFirmware b;
  b.ScriviImmagine(2, 6, 1, 2, 2011);
  b.Semina();
  const std::string segno = b.radice + "/BIN/AggiornamentoInCorso.ini";
  std::string testoSegno;
  if (conSegno) {
    SegnoAggiornamentoFw::Contenuto s;
    s.Immagine = "02.06 - 01/02/2011";
    s.Configurazione = b.radice + "\\LNG\\DefaultCng.Xar";
    s.Collaudo = TramaEcu::CostruisciRisposta(CMD_READ_DCOL_FL, 0, b.Memoria().Collaudo);
    ASSERT_TRUE(SegnoAggiornamentoFw::Scrivi(*b.c, s));
    testoSegno = Leggi(segno);
  }
  const FinestreFirmware::MemoriaCompleta prima = b.Tutto();
  const std::string flash = b.FlashEcu();
  const std::unique_ptr<QSocketNotifier> ascolto = ZU740::AscoltaFineDalSistema(b.f);
  ASSERT_TRUE(ascolto);
  b.Avvia();
  bool chiusa = false;
  QObject::connect(b.f.get(), &FrmZU315::FinestraChiusa, [&] { chiusa = true; });

  std::thread segnale;
  const bool finestraChiusa = b.NellaFinestraAggiornamento([&](FrmUpdate& f) {
    FinestreFirmware::Premi(f.CmdUpdate);
    ASSERT_EQ(f.Logica().StatoAggiornamento(), LogicaFrmUpdate::STATO_PRONTO) << f.Logica().Errore();
    if (!conSegno) {
      ::kill(::getpid(), SIGTERM);
      return;
    }
    // A slow ECU: the signal comes while the identity's read awaits its reply.
    b.sim->AzzeraScambi();
    b.sim->ImpostaRitardoRisposta(300000);
    segnale = std::thread([&] {
      for (int i = 0; i < 20000 && SupportoEcu::Ricevute(*b.sim, CMD_READ_FIRMWARE) == 0; ++i) Piattaforma::Dormi(1000);
      ::kill(::getpid(), SIGTERM);
    });
    FinestreFirmware::Premi(f.CmdUpdate);
  });
  if (segnale.joinable()) segnale.join();
  b.sim->ImpostaRitardoRisposta(0);
  ASSERT_TRUE(finestraChiusa) << "the update window is still open";
  ASSERT_TRUE(Attendi([&] { return chiusa; }, 2000)) << "the program did not end";
  EXPECT_EQ(b.c->Comm.ComState, COM_OFFLINE);
  for (const uint8_t comando : {CMD_SET_ECU_PRG, CMD_ERASE_FLASH, CMD_WRT_FLASH_ZONE, CMD_WRIT_DCOL})
    EXPECT_EQ(SupportoEcu::Ricevute(*b.sim, comando), 0u) << "command 0x" << std::hex << static_cast<int>(comando);
  FinestreFirmware::Confronta(prima, b.Tutto(), {});
  EXPECT_TRUE(b.FlashEcu() == flash) << "the flash changed";
  EXPECT_EQ(Leggi(segno), testoSegno);
}

}  // namespace

TEST(FineDalSistemaZU740, FineTraIDueAvantiSenzaSegno) { FinePrimaDellaProgrammazione(false); }

TEST(FineDalSistemaZU740, FineNelSecondoAvantiConSegno) { FinePrimaDellaProgrammazione(true); }

// The signal while a configuration send is on its way to the ECU, and while a send the
// ECU refused waits to go out again: the window is gone within 2 s, the send given up
// (nothing saved in flash), the port closed and its handle file emptied, the mark
// left; the next start names the file and the mark goes.
TEST(FineDalSistemaZU740, InvioInterrottoDettoAlProssimoAvvio) {
  struct Caso {
    const char* Nome;
    bool Rifiutato;  // the ECU refuses block 3: the send fails and is tried again
  };
  for (const Caso& k : {Caso{"during the send", false}, Caso{"while a refused send waits", true}}) {
    SCOPED_TRACE(k.Nome);
    BancoZU740::Banco b(1);
    DialoghiFinti dialoghi;
    std::unique_ptr<FrmZU315> finestra;
    const std::unique_ptr<QSocketNotifier> ascolto = ZU740::AscoltaFineDalSistema(finestra);
    ASSERT_TRUE(ascolto);
    finestra = ZU740::Avvia(*b.c, *b.fabbrica);
    ASSERT_TRUE(finestra);
    bool chiusa = false;
    QObject::connect(finestra.get(), &FrmZU315::FinestraChiusa, [&] { chiusa = true; });
    const RichiesteEcu& r = b.c->Richieste;
    ASSERT_TRUE(Attendi([&] { return r.EcuVerificata && !finestra->Stato().LetturaInizialeInCorso; }, 8000));
    EXPECT_NE(Handle(b.radice), "");

    const std::string salvato = b.radice + "\\prima.tzv";
    dialoghi.risposte.push_back(b.radice + "\\prima");
    finestra->MnuFileSaveConf->trigger();
    ASSERT_TRUE(ModGlobFunct::EsisteFile(salvato)) << b.UltimoMessaggio();
    // Another vehicle's block 3, and a slow ECU, so that the send takes its time.
    b.sim->Accedi([&](SimEcu::ModelloEcu& m) { m.SecondaLinea().Blocco3()[B3::SEQUENZA_COMMUTAZIONE] = 4; });
    b.sim->ImpostaRitardoRisposta(60000);
    size_t attese = 1;
    if (k.Rifiutato) {
      SimEcu::Guasto rifiuto;
      rifiuto.Esito = 1;
      b.sim->GuastoComando(CMD_WRT_MEM3, rifiuto);
      attese = 4;  // the first try with its two resends, then the next try
    }
    const size_t salvataggiPrima = SupportoEcu::Ricevute(*b.sim, CMD_SAVE_FLASH);

    // The signal as the session sends it, once block 3 of the file has reached the ECU.
    std::atomic<bool> inviato{false};
    QElapsedTimer dalSegnale;
    std::thread segnale([&] {
      for (int i = 0; i < 20000 && SupportoEcu::Ricevute(*b.sim, CMD_WRT_MEM3) < attese; ++i) Piattaforma::Dormi(1000);
      ::kill(::getpid(), SIGTERM);
      inviato = true;
    });
    dialoghi.risposte.push_back(salvato);
    finestra->MnuFileLoadConf->trigger();
    const bool inTempo = Attendi([&] { return inviato.load(); }, 25000);
    segnale.join();
    ASSERT_TRUE(inTempo);
    dalSegnale.start();
    ASSERT_TRUE(Attendi([&] { return chiusa; }, 2000)) << "still up after the signal";
    EXPECT_LT(dalSegnale.elapsed(), 2000);
    EXPECT_TRUE(finestra->isHidden());
    EXPECT_EQ(b.c->Comm.ComState, COM_OFFLINE);
    EXPECT_EQ(Handle(b.radice), "");
    BancoZU740::Pausa(300);
    EXPECT_EQ(SupportoEcu::Ricevute(*b.sim, CMD_SAVE_FLASH), salvataggiPrima);
    const std::string segno = finestra->Trasferimenti().PercorsoSegnoInvio();
    const std::string testoSegno = Leggi(Piattaforma::PercorsoNativo(segno));
    EXPECT_EQ(testoSegno.substr(0, testoSegno.find('\r')), salvato) << testoSegno;
    finestra.reset();

    // The next start.
    b.sim->RimuoviGuasti();
    b.sim->ImpostaRitardoRisposta(0);
    b.messaggi.Svuota();
    ContestoSecondaLinea c2(b.radice);
    FabbricaZU740 fabbrica2(c2);
    std::unique_ptr<FrmZU315> seconda = ZU740::Avvia(c2, fabbrica2);
    ASSERT_TRUE(seconda);
    EXPECT_TRUE(Contiene(b.messaggi, "did not end")) << b.UltimoMessaggio();
    // The file named as the system writes its path.
    EXPECT_TRUE(Contiene(b.messaggi, Piattaforma::PercorsoNativo(salvato))) << b.UltimoMessaggio();
    EXPECT_FALSE(ModGlobFunct::EsisteFile(segno));
    seconda->Timer1->stop();
    seconda->Timer2->stop();
    seconda->Timer3->stop();
    c2.Comm.ComState = COM_OFFLINE;
    c2.Comm.CloseComPort();
  }
}

namespace {

// The built program, started from a tree of its own, its output in a file.
class ProgrammaZU740 {
 public:
  ProgrammaZU740(const std::string& programma, const std::string& casa, const std::vector<std::string>& extra,
                 const std::string& uscita)
      : uscita_(uscita) {
    std::vector<std::string> ambiente;
    for (char** e = environ; *e; ++e) {
      std::string v = *e;
      for (const char* nome : {"HOME=", "XDG_", "DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=", "GSK_"})
        if (v.rfind(nome, 0) == 0) v.clear();
      if (!v.empty()) ambiente.push_back(v);
    }
    ambiente.push_back("HOME=" + casa);
    ambiente.push_back("QT_QPA_PLATFORM=offscreen");
    ambiente.push_back("GSK_MESSAGGI_STDERR=1");
    for (const std::string& v : extra) ambiente.push_back(v);
    std::vector<char*> envp;
    for (auto& v : ambiente) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string p = programma;
    char* argv[] = {p.data(), nullptr};
    posix_spawn_file_actions_t azioni;
    posix_spawn_file_actions_init(&azioni);
    posix_spawn_file_actions_addopen(&azioni, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&azioni, 1, uscita.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&azioni, 1, 2);
    if (posix_spawn(&pid_, programma.c_str(), &azioni, nullptr, argv, envp.data()) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&azioni);
  }
  ~ProgrammaZU740() {
    if (pid_ > 0 && !finito_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  pid_t Pid() const { return pid_; }
  // The exit code once it has ended within ms; -1 when it did not.
  int Attendi(int ms) {
    int stato = 0;
    QElapsedTimer t;
    t.start();
    while (!(finito_ = ::waitpid(pid_, &stato, WNOHANG) == pid_)) {
      if (t.elapsed() > ms) return -1;
      Piattaforma::Dormi(5000);
    }
    return WIFEXITED(stato) ? WEXITSTATUS(stato) : 128 + WTERMSIG(stato);
  }
  std::string Uscita() const { return Leggi(uscita_); }

 private:
  std::string uscita_;
  pid_t pid_ = 0;
  bool finito_ = false;
};

bool AttendiFinche(const std::function<bool()>& cond, int ms) {
  QElapsedTimer t;
  t.start();
  while (!cond()) {
    if (t.elapsed() > ms) return false;
    Piattaforma::Dormi(5000);
  }
  return true;
}

// The built program's own tree: its data and program copied in, English chosen, the
// link's settings changed by `setCom`; the root (its BIN and LNG inside).
std::string AlberoProgramma(CartellaTemporanea& t, const std::function<void(std::string&)>& setCom) {
  const std::string radice = t.Cartella("ZU740");
  std::string testo = Leggi(BancoZU740::DATI + "/BIN/SetCom.ini");
  setCom(testo);
  t.Scrivi("ZU740/BIN/SetCom.ini", testo);
  for (const char* n : {"TabNoz.txt", "English.diz", "ico.img", "Default.Xar", "ConfigScale.ini"})
    t.Scrivi(std::string("ZU740/LNG/") + n, Leggi(BancoZU740::DATI + "/LNG/" + n));
  t.Scrivi("ZU740/LNG/diz.con", radice + "\\lng\\English.diz\r\n");
  const std::string programma = radice + "/BIN/ZU740";
  EXPECT_TRUE(Piattaforma::CopiaFile(std::string(GSK_ROOT_DIR) + "/ZU740/BIN/ZU740", programma, true));
  ::chmod(programma.c_str(), 0755);
  return radice;
}

// One key's value line of SetCom.ini's text replaced.
void ImpostaChiave(std::string& setCom, const std::string& chiave, const std::string& da, const std::string& a) {
  const std::string vecchio = chiave + "\r\n" + da + "\r\n";
  const size_t i = setCom.find(vecchio);
  ASSERT_NE(i, std::string::npos) << chiave;
  setCom.replace(i, vecchio.size(), chiave + "\r\n" + a + "\r\n");
}

}  // namespace

// The built program: a mark left by an interrupted send is told at its start (the box
// on standard error) and goes; connected and polling, SIGTERM ends it within 2 s with
// exit code 0 and the handle file emptied.
TEST(FineDalSistemaZU740, ProgrammaVero) {
  if (!QApplication::instance()) new QApplication(BancoZU740::argc, BancoZU740::argv);
  CartellaTemporanea t;
  CartellePorte porte(t);
  const std::string radice = AlberoProgramma(t,
                                             [](std::string& s) { ImpostaChiave(s, "[Idle_usec]", "100000", "5000"); });
  const std::string programma = radice + "/BIN/ZU740";
  const std::string inviato = radice + "\\LNG\\Officina.tzv";
  t.Scrivi("ZU740/BIN/InvioInCorso.ini", inviato + "\r\n");

  SimEcu::SimulatoreEcu sim(SupportoEcu::Famiglia(SimEcu::FamigliaEcu::SecondaLinea));
  std::string errore;
  ASSERT_TRUE(sim.Avvia(&errore)) << errore;
  ASSERT_TRUE(sim.CollegaCom(porte.Com, 1, &errore)) << errore;
  ProgrammaZU740 p(programma, t.Cartella("casa"), {"GSK_PORTE_DIR=" + porte.Com, "GSK_FTDI_DIR=" + porte.Ftdi},
                   t.File("uscita.txt"));
  ASSERT_GT(p.Pid(), 0);
  ASSERT_TRUE(AttendiFinche([&] { return SupportoEcu::Ricevute(sim, CMD_READ_MEM1) >= 3; }, 30000)) << p.Uscita();
  EXPECT_NE(p.Uscita().find("did not end"), std::string::npos) << p.Uscita();
  EXPECT_NE(p.Uscita().find(radice + "/LNG/Officina.tzv"), std::string::npos) << p.Uscita();
  EXPECT_FALSE(Piattaforma::FileLeggibile(radice + "/BIN/InvioInCorso.ini"));
  EXPECT_NE(Handle(radice), "");

  ::kill(p.Pid(), SIGTERM);
  EXPECT_EQ(p.Attendi(2000), 0) << p.Uscita();
  EXPECT_EQ(Handle(radice), "");
}

// The built program polling an ECU that stops answering: the signal comes while the
// link sends its request again and again (ten resends, each after a whole reply
// wait). The exchange is given up at once, and the program ends through its close
// within 2 s, the handle file emptied.
TEST(FineDalSistemaZU740, LineaMortaProgrammaVero) {
  if (!QApplication::instance()) new QApplication(BancoZU740::argc, BancoZU740::argv);
  CartellaTemporanea t;
  CartellePorte porte(t);
  // A reply wait of 1 s: the resends still outlast the 2 s many times over.
  const std::string radice = AlberoProgramma(t, [](std::string& s) {
    ImpostaChiave(s, "[Idle_usec]", "100000", "5000");
    ImpostaChiave(s, "[AttesaGlobale_usec]", "4000000", "1000000");
  });
  SimEcu::SimulatoreEcu sim(SupportoEcu::Famiglia(SimEcu::FamigliaEcu::SecondaLinea));
  std::string errore;
  ASSERT_TRUE(sim.Avvia(&errore)) << errore;
  ASSERT_TRUE(sim.CollegaCom(porte.Com, 1, &errore)) << errore;
  ProgrammaZU740 p(radice + "/BIN/ZU740", t.Cartella("casa"),
                   {"GSK_PORTE_DIR=" + porte.Com, "GSK_FTDI_DIR=" + porte.Ftdi}, t.File("uscita.txt"));
  ASSERT_GT(p.Pid(), 0);
  ASSERT_TRUE(AttendiFinche([&] { return SupportoEcu::Ricevute(sim, CMD_READ_MEM1) >= 3; }, 30000)) << p.Uscita();
  ASSERT_NE(Handle(radice), "");

  // The ECU goes silent; the signal once the unanswered request has gone out again.
  sim.ImpostaMuto(true);
  const size_t prima = sim.NumeroScambi();
  ASSERT_TRUE(AttendiFinche([&] { return sim.NumeroScambi() >= prima + 2; }, 10000)) << p.Uscita();
  ::kill(p.Pid(), SIGTERM);
  EXPECT_EQ(p.Attendi(2000), 0) << "still running 2 s after the signal\n" << p.Uscita();
  EXPECT_EQ(Handle(radice), "");
}
