// ZU740's link as the program builds it (its own factory, no hook bound by the test),
// on a pseudo-terminal against the simulated second-line ECU: one exchange on the line
// at a time. A click or a port change that comes while an exchange is on the line (a
// frame half written, the reply awaited, the reply being read) is served once that
// exchange is over: the viewer opens, records and stops; the port change closes the
// port and restarts the link with nothing sent, read or asked on the closed port. The
// simulated ECU's transcript shows every frame whole, each answered before the next.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "common/ComandoEcu.h"
#include "common/platform/File.h"
#include "secondline/FabbricaZU740.h"
#include "secondline/calibration/FrmTaratura.h"
#include "secondline/dialogs/FrmView.h"
#include "secondline/link/AccessoPorta.h"
#include "secondline/model/ModZU315.h"
#include "secondline/shell/ControlliZU740.h"
#include "tests/secondline/support/BancoZU740.h"
#include "tools/ecusim/SimulatoreEcu.h"

namespace {

using BancoZU740::Attendi;

// The system's port calls, watched: every byte written is handed to AlByte with its
// place in the frame (0 first) and the frame's length (0 while not known yet); every
// read that brings bytes to AlLettura; a call on the COM port while it is closed is
// counted.
class PortaOsservata final : public AccessoPorta {
 public:
  std::function<void(size_t posizione, size_t lunghezza)> AlByte;
  std::function<void()> AlLettura;
  int SuPortaChiusa = 0;
  std::vector<int64_t> Scritture;  // when each byte was handed to the port (µs)

  bool ApriCom(int numero) override { return p_.ApriCom(numero); }
  int HandleCom() const override { return p_.HandleCom(); }
  bool LeggiLineaCom(Piattaforma::ImpostazioniSeriale& l) override { return p_.LeggiLineaCom(l); }
  bool ImpostaLineaCom(const Piattaforma::ImpostazioniSeriale& l) override { return p_.ImpostaLineaCom(l); }
  bool LeggiTempiCom(Piattaforma::TempiSeriale& t) override { return p_.LeggiTempiCom(t); }
  bool ImpostaTempiCom(const Piattaforma::TempiSeriale& t) override { return p_.ImpostaTempiCom(t); }
  bool StatoCom(Piattaforma::StatoCodaSeriale& s) override {
    Guarda();
    return p_.StatoCom(s);
  }
  bool LeggiCom(void* buf, uint32_t n, uint32_t& letti) override {
    Guarda();
    const bool ok = p_.LeggiCom(buf, n, letti);
    if (ok && letti > 0 && AlLettura) AlLettura();
    return ok;
  }
  bool ScriviCom(uint8_t byte, uint32_t& scritti) override {
    Guarda();
    if (frame_.size() >= 3 && frame_.size() >= static_cast<uint8_t>(frame_[2]) + 2u) frame_.clear();
    const size_t posizione = frame_.size();
    frame_.push_back(static_cast<char>(byte));
    const size_t lunghezza = frame_.size() >= 3 ? static_cast<uint8_t>(frame_[2]) + 2u : 0;
    Scritture.push_back(Piattaforma::MicrosecondiMonotoni());
    const bool ok = p_.ScriviCom(byte, scritti);
    if (AlByte) AlByte(posizione, lunghezza);
    return ok;
  }
  bool SvuotaCom(uint32_t azioni) override {
    Guarda();
    return p_.SvuotaCom(azioni);
  }
  bool ChiudiCom() override { return p_.ChiudiCom(); }
  int UltimoErroreCom() const override { return p_.UltimoErroreCom(); }

  Piattaforma::StatoFtdi ContaFtdi(uint32_t& n) override { return p_.ContaFtdi(n); }
  Piattaforma::StatoFtdi ApriFtdi(uint32_t i) override { return p_.ApriFtdi(i); }
  int HandleFtdi() const override { return p_.HandleFtdi(); }
  Piattaforma::StatoFtdi ImpostaBaudFtdi(uint32_t b) override { return p_.ImpostaBaudFtdi(b); }
  Piattaforma::StatoFtdi ImpostaCaratteristicheFtdi(uint8_t d, uint8_t s, uint8_t p) override {
    return p_.ImpostaCaratteristicheFtdi(d, s, p);
  }
  Piattaforma::StatoFtdi ImpostaFlussoFtdi(uint16_t f, uint8_t on, uint8_t off) override {
    return p_.ImpostaFlussoFtdi(f, on, off);
  }
  Piattaforma::StatoFtdi ImpostaTempiFtdi(uint32_t l, uint32_t s) override { return p_.ImpostaTempiFtdi(l, s); }
  Piattaforma::StatoFtdi ImpostaCaratteriFtdi(uint8_t e, bool ea, uint8_t er, bool era) override {
    return p_.ImpostaCaratteriFtdi(e, ea, er, era);
  }
  Piattaforma::StatoFtdi StatoCodaFtdi(uint32_t& n) override { return p_.StatoCodaFtdi(n); }
  Piattaforma::StatoFtdi LeggiFtdi(void* b, uint32_t n, uint32_t& l) override { return p_.LeggiFtdi(b, n, l); }
  Piattaforma::StatoFtdi ScriviFtdi(uint8_t b, uint32_t& s) override { return p_.ScriviFtdi(b, s); }
  Piattaforma::StatoFtdi SvuotaFtdi(uint32_t m) override { return p_.SvuotaFtdi(m); }
  Piattaforma::StatoFtdi ChiudiFtdi() override { return p_.ChiudiFtdi(); }
  int UltimoErroreFtdi() const override { return p_.UltimoErroreFtdi(); }

 private:
  void Guarda() {
    if (p_.HandleCom() < 0) ++SuPortaChiusa;
  }
  AccessoPortaSistema p_;
  std::string frame_;
};

// The phases of an exchange at which the test's click comes.
enum class Fase { PrimoByte, QuintoByte, PenultimoByte, FrameScritto, RispostaLetta };

struct CasoFase {
  const char* Nome;
  Fase F;
};

constexpr CasoFase FASI[] = {
    {"after the frame's first byte", Fase::PrimoByte},  {"after its fifth byte", Fase::QuintoByte},
    {"before its last byte", Fase::PenultimoByte},      {"with the reply awaited", Fase::FrameScritto},
    {"with the reply being read", Fase::RispostaLetta},
};

// The first fault of the simulated ECU's transcript from entry `da`: a frame the ECU
// could not take whole, a byte held longer than `maxByteUs` behind the one before, a
// frame without a reply, or a frame that began before the reply to the one before was
// over (two exchanges on the line at once). "" when there is none.
std::string GuastoDellaLinea(const SimEcu::SimulatoreEcu& sim, size_t da, int64_t maxByteUs) {
  const std::vector<SimEcu::Scambio> s = sim.Scambi();
  for (size_t i = da; i < s.size(); ++i) {
    const SimEcu::Scambio& x = s[i];
    const std::string n = "exchange " + std::to_string(i) + " (command " +
                          std::to_string(x.Richiesta.size() > 3 ? static_cast<uint8_t>(x.Richiesta[3]) : 0) + "): ";
    if (!x.ChecksumValido) return n + "frame not whole";
    for (size_t k = 1; k < x.TempiRichiesta.size(); ++k) {
      const int64_t gap = x.TempiRichiesta[k] - x.TempiRichiesta[k - 1];
      if (gap > maxByteUs) return n + "byte " + std::to_string(k) + " held " + std::to_string(gap) + " us";
    }
    const bool ultimo = i + 1 == s.size();
    if (x.Risposta.empty() && !ultimo) return n + "no reply";
    if (!ultimo && !s[i + 1].TempiRichiesta.empty() && !x.TempiRisposta.empty() &&
        s[i + 1].TempiRichiesta.front() < x.TempiRisposta.back())
      return n + "the next frame began before its reply was over";
  }
  return "";
}

struct Banco : BancoZU740::Banco {
  PortaOsservata* osservata;
  explicit Banco(PortaOsservata& p) : BancoZU740::Banco(1, Opzioni(p)), osservata(&p) {
    sim->Accedi([](SimEcu::ModelloEcu& m) { m.SecondaLinea().AvviaMotore(Piattaforma::MicrosecondiMonotoni); });
    f = ZU740::Avvia(*c, *fabbrica);
  }
  ~Banco() override {
    osservata->AlByte = nullptr;
    osservata->AlLettura = nullptr;
    Ferma();
  }
  static BancoZU740::Opzioni Opzioni(PortaOsservata& p) {
    BancoZU740::Opzioni o;
    o.Porte = &p;
    return o;
  }
  bool Collegato() {
    return Attendi([&] { return c->Richieste.EcuVerificata && c->Comm.ComState == COM_LIBERA; }, 5000) &&
           Attendi([&] { return !c->Richieste.RICH_LEGGI_BLOCCO2 && !c->Richieste.RICH_LEGGI_BLOCCO3; }, 5000);
  }
  // Once, at phase `fase` of the next exchange on the line, `azione` is posted to the
  // window as a click is; `nelloScambio` tells, when it runs, whether an exchange was
  // still on the line then.
  void AllaFase(Fase fase, std::function<void()> azione, bool& eseguita, bool& nelloScambio) {
    auto postata = std::make_shared<bool>(false);
    auto posta = [this, azione, postata, &eseguita, &nelloScambio] {
      if (*postata) return;
      *postata = true;
      QMetaObject::invokeMethod(
          f.get(),
          [this, azione, &eseguita, &nelloScambio] {
            nelloScambio = c->ScambioInViaggio != nullptr || c->Orologio.InAttesaLinea();
            eseguita = true;
            azione();
          },
          Qt::QueuedConnection);
    };
    auto frameScritto = std::make_shared<bool>(false);
    osservata->AlByte = [=](size_t posizione, size_t lunghezza) {
      const bool ultimo = lunghezza > 0 && posizione + 1 == lunghezza;
      if ((fase == Fase::PrimoByte && posizione == 0) || (fase == Fase::QuintoByte && posizione == 4) ||
          (fase == Fase::PenultimoByte && lunghezza > 1 && posizione + 2 == lunghezza) ||
          (fase == Fase::FrameScritto && ultimo))
        posta();
      else if (fase == Fase::RispostaLetta && ultimo)
        *frameScritto = true;
    };
    osservata->AlLettura = [=] {
      if (*frameScritto) posta();
    };
  }
};

}  // namespace

// The view button clicked at every phase of an exchange: the viewer opens once the
// exchange is over, records from the ECU and, stopped, asks whether to save.
TEST(LineaZU740, VisualizzatoreApertoAOgniFaseDelloScambio) {
  for (const CasoFase& k : FASI) {
    PortaOsservata porta;
    Banco b(porta);
    ASSERT_TRUE(b.f) << k.Nome;
    ASSERT_TRUE(b.Collegato()) << k.Nome;
    QTest::keyClick(b.f.get(), Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    auto* cmdView = dynamic_cast<QPushButton*>(ControlliZU740::Trova(*b.f, "CmdView"));
    ASSERT_TRUE(cmdView && cmdView->isVisibleTo(b.f.get())) << k.Nome;
    const size_t primo = b.sim->NumeroScambi();
    bool eseguita = false, nelloScambio = true, registrato = false, domanda = false;
    b.messaggi.Rispondi(RispostaMessaggio::No);
    b.AllaFase(
        k.F,
        [&] {
          QTimer::singleShot(0, [&] {
            auto* v = dynamic_cast<FrmView*>(QApplication::activeModalWidget());
            if (!v) return;
            LogicaFrmView& l = v->Logica();
            registrato = Attendi([&] { return l.IndiceCampione >= 3; }, 5000);
            BancoZU740::Clicca(v->OptRun[1]);  // stop
            Attendi([&] { return !v->Timer1->isActive(); }, 3000);
            for (const auto& m : b.messaggi.Mostrati()) domanda |= m.Testo == "DO YOU WANT SAVE LAST DATA?";
            v->done(0);
          });
          cmdView->click();
        },
        eseguita, nelloScambio);
    ASSERT_TRUE(Attendi([&] { return eseguita; }, 3000)) << k.Nome;
    EXPECT_FALSE(nelloScambio) << k.Nome;
    EXPECT_TRUE(registrato) << k.Nome;
    EXPECT_TRUE(domanda) << k.Nome;
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << k.Nome;
    EXPECT_EQ(GuastoDellaLinea(*b.sim, primo, 20000), "") << k.Nome;
  }
}

// The port chosen again from the device menu at every phase of an exchange: the
// choice is served once the exchange is over; the port closes, the link restarts on
// it and the ECU answers again; nothing is written, read or asked on the closed port.
TEST(LineaZU740, CambioPortaAOgniFaseDelloScambio) {
  for (const CasoFase& k : FASI) {
    PortaOsservata porta;
    Banco b(porta);
    ASSERT_TRUE(b.f) << k.Nome;
    ASSERT_TRUE(b.Collegato()) << k.Nome;
    const size_t primo = b.sim->NumeroScambi();
    bool eseguita = false, nelloScambio = true;
    b.AllaFase(
        k.F, [&] { b.f->MnuDevCom[1]->trigger(); }, eseguita, nelloScambio);
    ASSERT_TRUE(Attendi([&] { return eseguita; }, 3000)) << k.Nome;
    EXPECT_FALSE(nelloScambio) << k.Nome;
    // The port closed and opened again, and the ECU answering the probe on it.
    ASSERT_TRUE(Attendi([&] { return b.c->Comm.ComState != COM_LIBERA; }, 2000)) << k.Nome;
    ASSERT_TRUE(Attendi([&] { return b.c->Comm.ComState == COM_LIBERA && !b.c->Comm.WDogPresente; }, 5000)) << k.Nome;
    EXPECT_EQ(porta.SuPortaChiusa, 0) << k.Nome;
    const std::string traccia = BancoZU740::Leggi(Piattaforma::PercorsoNativo(b.c->Traccia.Percorso()));
    EXPECT_NE(traccia.find(" C 0\""), std::string::npos) << k.Nome;
    EXPECT_EQ(traccia.find("ClearCommError"), std::string::npos) << k.Nome;
    EXPECT_EQ(traccia.find("WriteFile"), std::string::npos) << k.Nome;
    EXPECT_EQ(GuastoDellaLinea(*b.sim, primo, 20000), "") << k.Nome;
  }
}

namespace {

// The table file as shipped, with a short calibration: few ticks and samples, narrow
// bands and a full gain.
std::string ConfigScaleBreve() {
  std::string t = BancoZU740::Leggi(BancoZU740::DATI + "/LNG/ConfigScale.ini");
  const std::pair<int, int> brevi[] = {{2, 4},    {3, 3},  {4, 3},  {5, 3},  {6, 4},  {7, 2},   {13, 1},
                                       {14, 100}, {17, 4}, {18, 4}, {19, 2}, {21, 2}, {22, 100}};
  const size_t sezione = t.find("[PARAMETRI DI TARATURA]\r\n");
  for (auto [k, v] : brevi) {
    size_t p = sezione;
    for (int i = 0; i < 2 * k; ++i) p = t.find("\r\n", p) + 2;
    const size_t fine = t.find("\r\n", p);
    t.replace(p, fine - p, std::to_string(v) + " " + std::to_string(v));
  }
  return t;
}

}  // namespace

// A whole guided calibration from the Calibration page (F5, Yes) through the tool's
// link, the simulated engine held at idle or raised speed as each step asks (Yes also
// on a result at the injectors' limit); the view
// button clicked while a frame is half written opens the viewer after that exchange,
// which records and stops, and the calibration runs on to its end screen. On the line:
// every frame whole, each answered before the next goes out, no byte held.
TEST(LineaZU740, TaraturaInteraConVisualizzatoreAMetaScambio) {
  PortaOsservata porta;
  Banco b(porta);
  ASSERT_TRUE(b.f);
  b.cartella.Scrivi("ZU740/LNG/ConfigScale.ini", ConfigScaleBreve());
  ModZU315::CaricaCostantiConfigScale(*b.c);
  b.sim->Accedi([](SimEcu::ModelloEcu& m) {
    m.SecondaLinea().ImpostaMotoreTaratura(SimEcu::ModelloSecondaLinea::MotoreTaratura{});
  });
  ASSERT_TRUE(b.Collegato());
  QTest::keyClick(b.f.get(), Qt::Key_F5);
  auto* p = dynamic_cast<FrmTaratura*>(b.f->Pagina(IdPagina::Taratura));
  ASSERT_TRUE(p);
  RecStatoTaratura& t = b.f->Stato().Taratura;
  // The installer at the wheel: raised speed while the steps ask for it, else idle.
  QTimer installatore;
  installatore.setInterval(10);
  QObject::connect(&installatore, &QTimer::timeout, [&] {
    const bool alto = t.Stato >= TARA_ATTESA_MASSIMO && t.Stato <= TARA_PAUSA_MAX;
    b.sim->Accedi([alto](SimEcu::ModelloEcu& m) {
      if (auto& motore = m.SecondaLinea().MotoreTaraturaAttivo()) motore->Giri = alto ? 3000 : 800;
    });
  });
  installatore.start();
  b.f->Timer3->setInterval(25);  // the window's own calibration tick, faster
  const size_t primo = b.sim->NumeroScambi();
  BancoZU740::Clicca(p->CmdCalStart);
  ASSERT_TRUE(b.f->Timer3->isActive());
  ASSERT_TRUE(Attendi([&] { return t.Stato == TARA_ATTESA_MINIMO; }, 5000)) << int(t.Stato);

  auto* cmdView = dynamic_cast<QPushButton*>(ControlliZU740::Trova(*b.f, "CmdView"));
  ASSERT_TRUE(cmdView);
  cmdView->setVisible(true);
  bool eseguita = false, nelloScambio = true, registrato = false;
  b.messaggi.Rispondi(RispostaMessaggio::No);
  b.AllaFase(
      Fase::PenultimoByte,
      [&] {
        QTimer::singleShot(0, [&] {
          auto* v = dynamic_cast<FrmView*>(QApplication::activeModalWidget());
          if (!v) return;
          registrato = Attendi([&] { return v->Logica().IndiceCampione >= 3; }, 5000);
          BancoZU740::Clicca(v->OptRun[1]);
          Attendi([&] { return !v->Timer1->isActive(); }, 3000);
          v->done(0);
        });
        cmdView->click();
      },
      eseguita, nelloScambio);
  ASSERT_TRUE(Attendi([&] { return eseguita; }, 3000));
  EXPECT_FALSE(nelloScambio);
  EXPECT_TRUE(registrato);

  const bool finita = Attendi(
      [&] { return t.Stato == TARA_FINE || t.Stato == TARA_RISULTATO || t.Stato == TARA_ANNULLA; }, 25000);
  installatore.stop();
  ASSERT_TRUE(finita) << int(t.Stato);
  // A correction at the injectors' limit asks first (the samples' timing on a real
  // clock decides it): Yes goes on to the end screen, as the installer would.
  if (t.Stato == TARA_RISULTATO || t.Stato == TARA_RISULTATO_2) {
    ASSERT_TRUE(Attendi([&] { return p->CmdCalStart->isEnabled(); }, 3000));
    BancoZU740::Clicca(p->CmdCalStart);
    Attendi([&] { return t.Stato == TARA_FINE; }, 3000);
  }
  EXPECT_EQ(t.Stato, TARA_FINE) << int(t.Stato);
  EXPECT_EQ(GuastoDellaLinea(*b.sim, primo, 20000), "");
  // No frame went out again: every one was answered within its reply wait.
  const std::string traccia = BancoZU740::Leggi(Piattaforma::PercorsoNativo(b.c->Traccia.Percorso()));
  EXPECT_EQ(traccia.find(" D "), std::string::npos);
}

// The request bytes on the line, as the simulated ECU takes them: each frame spans at
// least its gaps (a byte never goes out sooner than one gap after the one before), and
// on the whole no more than a few per cent beyond them. Single intervals carry the
// receiving side's wake-up jitter, so the bounds are on each frame's span and on the
// mean of the spans.
TEST(LineaZU740, ByteAlPassoDellIntervallo) {
  // The program's fine sleeps, as it sets them at its start.
  Piattaforma::ImpostaAtteseFini(true);
  struct Ripristina {
    ~Ripristina() { Piattaforma::ImpostaAtteseFini(false); }
  } ripristina;
  PortaOsservata porta;
  Banco b(porta);
  ASSERT_TRUE(b.f);
  ASSERT_TRUE(b.Collegato());
  const double intervallo = b.c->Comm.AttesaByteTx_usec;
  ASSERT_GT(intervallo, 0);
  const size_t primo = b.sim->NumeroScambi();
  ASSERT_TRUE(Attendi([&] { return b.sim->NumeroScambi() >= primo + 12; }, 8000));
  const std::vector<SimEcu::Scambio> s = b.sim->Scambi();
  double campate = 0, attese = 0;
  int frame = 0;
  for (size_t i = primo; i < s.size(); ++i) {
    const std::vector<int64_t>& t = s[i].TempiRichiesta;
    if (t.size() < 5) continue;
    const double campata = static_cast<double>(t.back() - t.front());
    const double attesa = intervallo * static_cast<double>(t.size() - 1);
    EXPECT_GE(campata, attesa - 1000) << i;
    campate += campata;
    attese += attesa;
    ++frame;
  }
  ASSERT_GE(frame, 10);
  {
    std::vector<int64_t> g;
    for (size_t i = 1; i < porta.Scritture.size(); ++i) {
      const int64_t d = porta.Scritture[i] - porta.Scritture[i - 1];
      if (d < 2000) g.push_back(d);
    }
    std::sort(g.begin(), g.end());
    double m = 0;
    for (auto d : g) m += d;
    std::printf("tool side: %zu gaps, median %lld mean %.1f min %lld max %lld\n", g.size(), (long long)g[g.size() / 2],
                m / g.size(), (long long)g.front(), (long long)g.back());
  }
  std::printf("request bytes: %d frames, mean gap %.1f us for %.0f us (%+.2f %%)\n", frame,
              intervallo * campate / attese, intervallo, 100.0 * (campate / attese - 1));
  EXPECT_LT(campate / attese, 1.10);
}
