// ZU740's firmware windows as the program builds them (its own factory, no hook bound
// by the test), its timers running the tool's own link on a pseudo-terminal against
// the simulated second-line ECU with a program flash and a made-up image: the About
// window with its layout, Esc and "Update firmware" handing over to the update window;
// the update run from that window's buttons, the ECU's memory read back after it; an
// update interrupted by the ECU, told and offered again; the two-press Esc and the
// Ctrl+Alt+U chord, never for an ECU too old to update; the pace of the block writes
// with the installed link timing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/CampiSecondaLinea.h"
#include "common/ComandoEcu.h"
#include "common/ModCript.h"
#include "common/ModGlobFunct.h"
#include "common/PompaMessaggi.h"
#include "common/platform/File.h"
#include "common/platform/Orologio.h"
#include "common/ui/PompaMessaggiQt.h"
#include "common/ui/TestoQt.h"
#include "secondline/FabbricaZU740.h"
#include "secondline/dialogs/FrmStartUp.h"
#include "secondline/dialogs/FrmUpdate.h"
#include "secondline/files/ModDiz.h"
#include "secondline/files/SezioneDizionario.h"
#include "tests/secondline/support/BancoZU740.h"
#include "tests/secondline/support/TestiFinestreZU740.h"
#include "tools/ecusim/MemoriaTabelleSecondaLinea.h"
#include "tools/ecusim/ModelloEcu.h"
#include "tools/ecusim/SimulatoreEcu.h"
#include "tools/fwgen/GeneraFirmware.h"

using SimEcu::Guasto;

namespace {

using BancoZU740::Attendi;
using BancoZU740::DATI;
using BancoZU740::Leggi;

std::string Hex(std::string_view b) { return ModGlobFunct::ConvertiTestoInEsadecimale(b); }

std::string Testo(const QLabel* l) { return TestoQt::AByte(l->text()); }

// What the ECU keeps beside its program.
struct MemoriaEcu {
  std::string Collaudo, Blocco2, Blocco3, Blocco7;
  bool operator==(const MemoriaEcu&) const = default;
};

// Everything the ECU keeps beside its program, part by part, as its bytes.
using MemoriaCompleta = std::vector<std::pair<std::string, std::string>>;

// A difference the comparison allows, with its reason: bytes da .. da + n - 1 of a
// part (n 0: the whole part).
struct Consentita {
  std::string Parte;
  size_t Da = 0, N = 0;
  std::string Motivo;
};

// Every byte of every part as expected, but those allowed, each difference allowed
// printed with its reason.
void Confronta(const MemoriaCompleta& atteso, const MemoriaCompleta& ottenuto,
               const std::vector<Consentita>& consentite) {
  ASSERT_EQ(atteso.size(), ottenuto.size());
  for (size_t i = 0; i < atteso.size(); ++i) {
    const auto& [parte, a] = atteso[i];
    const std::string& o = ottenuto[i].second;
    ASSERT_EQ(a.size(), o.size()) << parte;
    std::vector<bool> ammesso(a.size(), false);
    for (const Consentita& k : consentite) {
      if (k.Parte != parte) continue;
      const size_t n = k.N ? k.N : a.size() - k.Da;
      for (size_t j = k.Da; j < k.Da + n && j < a.size(); ++j) ammesso[j] = true;
      if (a.compare(k.Da, n, o, k.Da, n) != 0)
        std::printf("  allowed: %s bytes %zu..%zu %s -> %s: %s\n", parte.c_str(), k.Da, k.Da + n - 1,
                    Hex(a.substr(k.Da, std::min<size_t>(n, 16))).c_str(),
                    Hex(o.substr(k.Da, std::min<size_t>(n, 16))).c_str(), k.Motivo.c_str());
    }
    for (size_t j = 0; j < a.size(); ++j)
      if (!ammesso[j] && a[j] != o[j])
        ADD_FAILURE() << parte << " byte " << j << ": " << Hex(a.substr(j, 1)) << " before, " << Hex(o.substr(j, 1))
                      << " after";
  }
}

std::string Parola(uint16_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }

// The tool's tree as installed (English chosen before), its port COM1 with a short
// reply wait and no gap between bytes; the simulated ECU there, with a program flash
// over the zones of the installation's Flash.ini, replying at once. With the installed
// timing: SetCom.ini as shipped, and the ECU's replies at the line's byte rate.
struct BancoFinestreFirmware : BancoZU740::Banco {
  std::vector<GeneraFirmware::Settore> zone;
  GeneraFirmware::Opzioni immagine;

  explicit BancoFinestreFirmware(bool tempiInstallati = false) : BancoZU740::Banco(1, OpzioniBanco(tempiInstallati)) {
    for (const std::string& r : ModCript::DividiRighe(Leggi(DATI + "/BIN/Flash.ini")))
      if (r.size() >= 18)
        zone.push_back({static_cast<uint32_t>(std::stoul(r.substr(1, 8), nullptr, 16)),
                        static_cast<uint32_t>(std::stoul(r.substr(r.size() - 8), nullptr, 16))});
    std::vector<SimEcu::ZonaFlashSecondaLinea> z;
    for (const auto& s : zone) z.push_back({s.Inizio, s.Fine});
    Ecu([&](SimEcu::ModelloSecondaLinea& m) { m.AbilitaFlash(z); });
    // The ECU restarts at once: a short wait after the writing.
    fabbrica->OpzioniAggiornamento.PassiRiavvio = 3;
  }
  ~BancoFinestreFirmware() override {
    Ferma();
    sim->Ferma();
  }
  static BancoZU740::Opzioni OpzioniBanco(bool tempiInstallati) {
    BancoZU740::Opzioni o;
    o.FileLng = {"DefaultCng.Xar", "Italiano.diz"};
    o.FileBin = {"Flash.ini"};
    if (tempiInstallati) {
      o.SetCom = [](std::string& t) { t = Leggi(DATI + "/BIN/SetCom.ini"); };
      return o;
    }
    o.SetCom = [](std::string& t) {
      const std::string da = "[AttesaByteTx_usec]\r\n500\r\n";
      const size_t p = t.find(da);
      ASSERT_NE(p, std::string::npos) << da;
      t.replace(p, da.size(), "[AttesaByteTx_usec]\r\n0\r\n");
    };
    o.Simulatore = [](SimEcu::OpzioniSimulatore& so) { so.Cadenza = false; };
    return o;
  }

  template <typename F>
  void Ecu(F&& fn) {
    sim->Accedi([&](SimEcu::ModelloEcu& m) { fn(m.SecondaLinea()); });
  }
  MemoriaEcu Memoria() {
    MemoriaEcu m;
    Ecu([&](SimEcu::ModelloSecondaLinea& s) { m = {s.Collaudo(), s.Blocco2(), s.Blocco3(), s.Blocco7()}; });
    return m;
  }
  MemoriaCompleta Tutto() {
    using T = SimEcu::MemoriaTabelleSecondaLinea;
    MemoriaCompleta m;
    Ecu([&](SimEcu::ModelloSecondaLinea& s) {
      const T& t = s.Tabelle();
      std::string correzione;
      for (size_t k = 0; k < T::VOCI_CORREZIONE; ++k) correzione += Parola(static_cast<uint16_t>(t.Correzione(k)));
      m = {{"commissioning data", s.Collaudo()},
           {"block 2", s.Blocco2()},
           {"block 3", s.Blocco3()},
           {"block 7", s.Blocco7()},
           {"correction table", correzione},
           {"reducer-temperature table", t.DatiCompensazione(T::TempRid)},
           {"gas-temperature table", t.DatiCompensazione(T::TempGas)},
           {"pressure table", t.DatiCompensazione(T::Pressione)},
           {"lean-out table", t.DatiCompensazione(T::Smagrimento)},
           {"petrol samples", t.DatiCampioni(T::Benzina)},
           {"gas samples", t.DatiCampioni(T::Gas)},
           {"history samples", t.DatiCampioni(T::Storico)},
           {"corrected samples", t.DatiCampioni(T::Corretti)}};
    });
    return m;
  }
  // A car with a history: 120 h on gas, 300 h on petrol, its service fields set, and
  // tables of its own (none as a new ECU has them).
  void Semina() {
    namespace B2 = CampiSecondaLinea::Blocco2;
    using T = SimEcu::MemoriaTabelleSecondaLinea;
    Ecu([](SimEcu::ModelloSecondaLinea& s) {
      std::string& b2 = s.Blocco2();
      b2.replace(B2::ORE_GAS, 2, Parola(120));
      b2.replace(B2::ORE_PROSSIMO_SERVICE, 2, Parola(500));
      b2.replace(B2::ORE_BENZINA, 2, Parola(300));
      b2[B2::PRIMO_CONTROLLO] = 3;
      b2[B2::NUMERO_CONTROLLI] = 2;
      b2[B2::INTERVALLO_MANUTENZIONE] = 4;
      b2[B2::OPZIONI] = static_cast<char>((b2[B2::OPZIONI] | B2::BIT_SEMPRE_1 | B2::BIT_AVVISO_SERVICE) &
                                          ~B2::BIT_SEMPRE_0);
      T& t = s.Tabelle();
      for (size_t k = 0; k < 182; ++k) t.ImpostaCorrezione(k, static_cast<int16_t>(static_cast<int>(k % 40) - 12));
      t.ImpostaCorrezione(182, 25);
      t.ImpostaCorrezione(183, 1100);
      std::string rid, gas, press, smag;
      for (int k = 0; k < 16; ++k) {
        rid += {static_cast<char>(-40 + 10 * k), static_cast<char>(k % 7 * 5 - 15)};
        gas += k == 15 ? std::string(2, '\0') : std::string{static_cast<char>(-30 + 9 * k), static_cast<char>(8 - k)};
        press += Parola(static_cast<uint16_t>(250 * k)) + Parola(static_cast<uint16_t>(k % 5 * 4 - 8));
        smag += Parola(static_cast<uint16_t>(1200 * k)) + Parola(static_cast<uint16_t>(10 - k));
      }
      ASSERT_TRUE(t.ImpostaDatiCompensazione(T::TempRid, rid));
      ASSERT_TRUE(t.ImpostaDatiCompensazione(T::TempGas, gas));
      ASSERT_TRUE(t.ImpostaDatiCompensazione(T::Pressione, press));
      ASSERT_TRUE(t.ImpostaDatiCompensazione(T::Smagrimento, smag));
      for (int c = 0; c < 4; ++c) {
        std::string campioni;
        for (int k = 0; k < 240; ++k) campioni += static_cast<char>((k * (c + 3)) % 97 + 20);
        ASSERT_TRUE(t.ImpostaDatiCampioni(static_cast<T::Campioni>(c), campioni));
      }
    });
  }
  std::string Identita() {
    std::string id;
    Ecu([&](SimEcu::ModelloSecondaLinea& s) { id = s.Identita(); });
    return id;
  }
  // A made-up image of that identity as the tool's firmware file: a few stretches in
  // the zones (the rest of the flash erased), the identity at its address.
  std::string ScriviImmagine(uint8_t v1, uint8_t v2, int giorno, int mese, int anno) {
    const std::string id = GeneraFirmware::Identita(v1, v2, giorno, mese, anno, "P905 CUSTA C0001");
    immagine = {};
    immagine.Tratti = {{0xFF0000, GeneraFirmware::Riempimento(1000, 3)},
                       {0xFF9000, GeneraFirmware::Riempimento(300, 5)},
                       {0xFFE000, id + GeneraFirmware::Riempimento(200, 9)}};
    immagine.IndirizzoInFondo = true;
    cartella.Scrivi("ZU740/BIN/EcuInj905.frh", GeneraFirmware::TestoInChiaro(GeneraFirmware::Righe(immagine)));
    return id;
  }
  std::string ImmagineAttesa() const {
    std::string t;
    for (const auto& z : zone) t += GeneraFirmware::ImmagineAttesa(immagine, z.Inizio, z.Fine);
    return t;
  }
  std::string FlashEcu() {
    std::string t;
    Ecu([&](SimEcu::ModelloSecondaLinea& m) {
      for (const auto& z : zone) t += m.FlashProgramma()->Leggi(z.Inizio, z.Fine - z.Inizio + 1);
    });
    return t;
  }
  size_t Scambi(uint8_t comando) const {
    size_t n = 0;
    for (const auto& s : sim->Scambi())
      if (s.Richiesta.size() >= 4 && static_cast<uint8_t>(s.Richiesta[3]) == comando) ++n;
    return n;
  }
  std::string Voce(int n) const { return ModDiz::TestoDizionario(*c, static_cast<size_t>(n)); }

  void Avvia() {
    f = ZU740::Avvia(*c, *fabbrica);
    ASSERT_TRUE(f);
  }
  bool Letto(int ms = 5000) {
    const RichiesteEcu& r = c->Richieste;
    return Attendi(
        [&] {
          return r.EcuVerificata && c->Comm.ComState == COM_LIBERA && !r.RICH_LEGGI_BLOCCO2 && !r.RICH_LEGGI_BLOCCO3 &&
                 !f->Stato().LetturaInizialeInCorso;
        },
        ms);
  }
  // The update window is modal: what the installer does in it runs once it shows,
  // inside its own loop; true once it ran and the window has closed.
  bool NellaFinestraAggiornamento(const std::function<void(FrmUpdate&)>& azioni, int ms = 10000) {
    bool eseguito = false;
    QTimer sonda;
    sonda.setInterval(10);
    QObject::connect(&sonda, &QTimer::timeout, [&] {
      FrmUpdate* w = fabbrica->FinestraAggiornamento();
      if (eseguito || !w || !w->isVisible()) return;
      eseguito = true;
      sonda.stop();
      azioni(*w);
    });
    sonda.start();
    return Attendi([&] { return eseguito && !fabbrica->FinestraAggiornamento(); }, ms);
  }
};

// Loading a configuration clears the samples the ECU learnt (they are learnt again);
// only the corrected ones are written back.
std::vector<Consentita> SampleAppresi() {
  std::vector<Consentita> v;
  for (const char* p : {"petrol samples", "gas samples", "history samples"})
    v.push_back({p, 0, 0, "the configuration's load clears the learnt samples"});
  return v;
}

// Next as the installer presses it (the update runs inside the click).
void Premi(QPushButton* b) {
  ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString();
  QTest::mouseClick(b, Qt::LeftButton);
}

// The update reads each sample table once (two halves, two frames each table): the
// configuration it keeps is written from what it has just read.
void CampioniLettiUnaVolta(const BancoFinestreFirmware& b) {
  for (const uint8_t comando : {CMD_READ_CAMP_BEN, CMD_READ_CAMP_GAS, CMD_READ_CAMP_IST, CMD_READ_CAMP_RIS})
    EXPECT_EQ(b.Scambi(comando), 2u) << "frames of sample read 0x" << std::hex << static_cast<int>(comando);
}

}  // namespace

// The ECU runs the image's version, the image is built later: About (its menu item)
// shows the text and offers "Update firmware", blinking; the button hands over to the
// update window, whose Next twice rewrites the flash with the image while the ECU
// keeps its commissioning data, configuration, tables and hour counters; Esc then
// closes it and the ECU is read again.
TEST(FinestreFirmwareZU740, InformazioniPoiAggiornamentoDellaStessaVersione) {
  BancoFinestreFirmware b;
  const std::string id = b.ScriviImmagine(2, 5, 1, 2, 2011);
  b.Semina();
  b.Avvia();
  ASSERT_TRUE(b.Letto());
  // The first reading's own block-3 write (the simulated ECU's cylinder 1 is off) has
  // reached the ECU.
  const RichiesteEcu& r = b.c->Richieste;
  ASSERT_TRUE(
      Attendi([&] { return r.RitardoScritturaBlocco3 == 0 && !r.RICH_SCRIVI_BLOCCO3 && !r.RICH_LEGGI_BLOCCO3; }, 3000));
  const MemoriaCompleta prima = b.Tutto();

  b.f->MnuInfoAbout->trigger();
  FrmStartUp* about = b.fabbrica->FinestraInformazioni();
  ASSERT_TRUE(about);
  ASSERT_TRUE(about->isVisible());
  EXPECT_TRUE(about->isEnabled());
  EXPECT_TRUE(b.messaggi.Mostrati().empty());
  const std::string testo = Testo(about->LblVersioneVal);
  EXPECT_NE(testo.find("Firmware ver 02.05"), std::string::npos) << testo;
  EXPECT_NE(testo.find("ECU: "), std::string::npos) << testo;
  // No picture installed: the window is laid out around the design's empty area.
  EXPECT_EQ(about->Disposizione().Larghezza, 6750);
  EXPECT_EQ(about->Disposizione().Altezza, 6310);
  EXPECT_TRUE(about->Command1->isVisible());
  ASSERT_TRUE(about->CmdUpdateFrm->isVisible());
  EXPECT_TRUE(Attendi([&] { return !about->CmdUpdateFrm->styleSheet().isEmpty(); }, 1500)) << "no blink";

  bool finito = false;
  QPointer<FrmStartUp> guardia(about);
  Premi(about->CmdUpdateFrm);
  EXPECT_TRUE(!guardia || !guardia->isVisible());
  const bool chiusa = b.NellaFinestraAggiornamento([&](FrmUpdate& w) {
    EXPECT_EQ(Testo(w.LblRelEcu_Val), "02.05 - 14/12/2010");
    EXPECT_EQ(Testo(w.LblRelFle_Val), "02.05 - 01/02/2011");
    EXPECT_EQ(Testo(w.LblRelEcu), b.Voce(32));
    EXPECT_EQ(Testo(w.LblMsg), b.Voce(34) + "\n" + b.Voce(35) + "\n\n" + b.Voce(36));
    b.sim->AzzeraScambi();
    Premi(w.CmdUpdate);
    EXPECT_EQ(w.Logica().StatoAggiornamento(), LogicaFrmUpdate::STATO_PRONTO) << Testo(w.LblMsg);
    Premi(w.CmdUpdate);
    EXPECT_EQ(w.Logica().StatoAggiornamento(), LogicaFrmUpdate::STATO_FINITO) << w.Logica().Errore();
    EXPECT_EQ(Testo(w.LblMsg), b.Voce(40) + "\n\n" + b.Voce(41));
    EXPECT_FALSE(w.CmdUpdate->isVisible());
    EXPECT_FALSE(w.LblBackBar->isVisible() || w.ShpBarUpDate->isVisible());
    // No polling while the window is open, the configuration's send included.
    EXPECT_FALSE(b.f->Timer2->isActive());
    CampioniLettiUnaVolta(b);
    finito = true;
    Premi(w.CmdEsc);
  });
  ASSERT_TRUE(chiusa);
  ASSERT_TRUE(finito);

  EXPECT_TRUE(b.FlashEcu() == b.ImmagineAttesa()) << "the flash differs from the image";
  EXPECT_EQ(b.Identita(), id);
  // Everything as before, the hour counters included (the erase cleared it all).
  Confronta(prima, b.Tutto(), SampleAppresi());
  EXPECT_TRUE(Piattaforma::FileLeggibile(b.radice + "/LNG/Upda.Xar"));
  EXPECT_EQ(b.Scambi(CMD_ERASE_FLASH), 1u);
  // Read again as after a connection, and polled.
  ASSERT_TRUE(b.Letto());
  EXPECT_TRUE(b.f->Timer2->isActive());
  EXPECT_FALSE(b.f->Stato().RichiestaChiusura);
  EXPECT_TRUE(b.messaggi.Mostrati().empty()) << b.messaggi.Mostrati()[0].Testo;

  // Offline, or with the ECU as new as the image, nothing is offered; Esc closes.
  b.f->MnuInfoAbout->trigger();
  about = b.fabbrica->FinestraInformazioni();
  ASSERT_TRUE(about && about->isVisible());
  EXPECT_FALSE(about->CmdUpdateFrm->isVisible());
  Premi(about->Command1);
  EXPECT_TRUE(Attendi([&] { return !b.fabbrica->FinestraInformazioni(); }, 1000));
}

// An older ECU is offered the update at once. The ECU refuses the end of the writing:
// the window tells why and offers Next again; Next then finishes the update, the
// ECU's configuration kept in a dated copy before the fuel's default replaces it.
TEST(FinestreFirmwareZU740, AggiornamentoInterrottoPoiRipreso) {
  BancoFinestreFirmware b;
  const std::string id = b.ScriviImmagine(2, 6, 1, 2, 2011);
  b.sim->GuastoComando(CMD_WRT_FLASH_END, Guasto::ConEsito(254), -1);
  b.Avvia();
  std::string collaudo;
  const bool chiusa = b.NellaFinestraAggiornamento([&](FrmUpdate& w) {
    collaudo = b.Memoria().Collaudo;
    Premi(w.CmdUpdate);
    Premi(w.CmdUpdate);
    const LogicaFrmUpdate& l = w.Logica();
    EXPECT_EQ(l.StatoAggiornamento(), LogicaFrmUpdate::STATO_PRONTO);
    EXPECT_NE(l.Errore().find("did not confirm the end of the writing"), std::string::npos) << l.Errore();
    const std::string msg = Testo(w.LblMsg);
    EXPECT_EQ(msg.rfind(b.Voce(43), 0), 0u) << msg;
    EXPECT_NE(msg.find("did not confirm the end of the writing"), std::string::npos) << msg;
    EXPECT_TRUE(w.CmdUpdate->isVisible() && w.CmdUpdate->isEnabled() && w.CmdEsc->isVisible());
    EXPECT_FALSE(w.LblBackBar->isVisible() || w.ShpBarUpDate->isVisible());

    b.sim->RimuoviGuasti();
    Premi(w.CmdUpdate);
    EXPECT_EQ(l.StatoAggiornamento(), LogicaFrmUpdate::STATO_FINITO) << l.Errore();
    EXPECT_FALSE(l.CopiaConfigurazione().empty());
    EXPECT_NE(Testo(w.LblMsg).find(Piattaforma::PercorsoNativo(l.CopiaConfigurazione())), std::string::npos);
    EXPECT_TRUE(Piattaforma::FileLeggibile(Piattaforma::PercorsoNativo(l.CopiaConfigurazione())));
    Premi(w.CmdEsc);
  });
  ASSERT_TRUE(chiusa);
  EXPECT_TRUE(b.FlashEcu() == b.ImmagineAttesa()) << "the flash differs from the image";
  EXPECT_EQ(b.Identita(), id);
  EXPECT_EQ(b.Memoria().Collaudo, collaudo);
  ASSERT_TRUE(b.Letto());
  EXPECT_FALSE(b.f->Stato().RichiestaChiusura);
}

// With the installed timing (SetCom.ini as shipped: a 500 us gap after each byte, reply
// bytes read 100 ms after the send, a 4 s watchdog) and the ECU replying at the line's
// rate, each 137-byte block write goes out once, and the next never sooner than the
// frame's gaps and the wait before reading. The link's ticks while a block awaits its
// reply: the first one from the instant the reply may be read takes it (it is whole
// in the queue by then), and none before that instant puts the next tick more than a
// tick beyond it: the link reads the reply within a tick of its instant, as far as its
// own schedule goes (how late a loaded machine wakes it is not looked at). The time
// taken against the gaps and the wait is printed.
TEST(FinestreFirmwareZU740, ScrittureDeiBlocchiAlPassoDeiTempiInstallati) {
  // The program's fine sleeps, as it sets them at its start.
  Piattaforma::ImpostaAtteseFini(true);
  struct Ripristina {
    ~Ripristina() { Piattaforma::ImpostaAtteseFini(false); }
  } ripristina;
  BancoFinestreFirmware b(true);
  const std::string id = GeneraFirmware::Identita(2, 6, 1, 2, 2011, "P905 CUSTA C0001");
  b.immagine = {};
  b.immagine.Tratti = {{0xFF0000, GeneraFirmware::Riempimento(24 * 128, 3)},
                       {0xFFE000, id + GeneraFirmware::Riempimento(128 - id.size(), 9)}};
  b.immagine.IndirizzoInFondo = true;
  b.cartella.Scrivi("ZU740/BIN/EcuInj905.frh", GeneraFirmware::TestoInChiaro(GeneraFirmware::Righe(b.immagine)));
  b.Avvia();

  // The window's link tick and its schedule, watched while a block write awaits its reply.
  struct TickBlocco {
    double Inizio = 0, Lettura = 0;  // when the tick began; when the reply may be read
    bool Concluso = false;           // the tick took the reply
    int ProssimoMs = 0;              // the next tick asked for, from this one
  };
  std::vector<TickBlocco> tick;
  bool ultimoDiBlocco = false;
  OrologioSecondaLinea& o = b.c->Orologio;
  const auto tickFinestra = o.TickLinea;
  const auto prossimoFinestra = o.ProssimoTickLineaMs;
  ASSERT_TRUE(tickFinestra && prossimoFinestra);
  o.TickLinea = [&] {
    const ClsComm& p = b.c->Comm;
    ultimoDiBlocco = p.ComState == COM_ATTESA && p.OutBuffer.size() == 137 &&
                     static_cast<uint8_t>(p.OutBuffer[3]) == CMD_WRT_FLASH_ZONE;
    TickBlocco k{o.Microsecondi(), p.InizioRicezione};
    tickFinestra();
    k.Concluso = p.ComState != COM_ATTESA;
    if (ultimoDiBlocco) tick.push_back(k);
  };
  o.ProssimoTickLineaMs = [&] {
    const int ms = prossimoFinestra();
    if (ultimoDiBlocco) tick.back().ProssimoMs = ms;
    ultimoDiBlocco = false;
    return ms;
  };
  const bool chiusa = b.NellaFinestraAggiornamento(
      [&](FrmUpdate& w) {
        b.sim->AzzeraScambi();
        Premi(w.CmdUpdate);
        Premi(w.CmdUpdate);
        EXPECT_EQ(w.Logica().StatoAggiornamento(), LogicaFrmUpdate::STATO_FINITO) << w.Logica().Errore();
        Premi(w.CmdEsc);
      },
      60000);
  o.TickLinea = tickFinestra;
  o.ProssimoTickLineaMs = prossimoFinestra;
  ASSERT_TRUE(chiusa);
  EXPECT_TRUE(b.FlashEcu() == b.ImmagineAttesa()) << "the flash differs from the image";

  int letture = 0;
  for (const TickBlocco& k : tick) {
    letture += k.Concluso;
    if (k.Inizio >= k.Lettura) {
      EXPECT_TRUE(k.Concluso) << "a tick " << k.Inizio - k.Lettura << " us after the reply could be read left it";
    } else if (!k.Concluso) {
      EXPECT_LE(k.Inizio + 1000.0 * k.ProssimoMs - k.Lettura, 1000.0)
          << "us after the reply could be read, the next tick asked for by a tick " << k.Lettura - k.Inizio
          << " us before it";
    }
  }
  EXPECT_EQ(letture, 25);

  const ClsComm& p = b.c->Comm;
  ASSERT_EQ(p.AttesaByteTx_usec, 500);
  ASSERT_EQ(p.Idle_usec, 100000);
  std::vector<SimEcu::Scambio> blocchi;
  for (const auto& s : b.sim->Scambi())
    if (s.Richiesta.size() == 137 && static_cast<uint8_t>(s.Richiesta[3]) == CMD_WRT_FLASH_ZONE) blocchi.push_back(s);
  ASSERT_EQ(blocchi.size(), 25u) << "each block written once";
  auto indirizzo = [](const SimEcu::Scambio& s) {
    const auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(s.Richiesta[i])); };
    return b(5) << 16 | b(6) << 8 | b(7);
  };
  std::vector<double> rapporti;
  double misurato = 0, atteso = 0;
  for (size_t i = 0; i + 1 < blocchi.size(); ++i) {
    if (blocchi[i].TempiRichiesta.empty() || blocchi[i + 1].TempiRichiesta.empty()) continue;
    // Blocks side by side only: the erased ones between two stretches are not sent.
    if (indirizzo(blocchi[i + 1]) != indirizzo(blocchi[i]) + 128) continue;
    const double ciclo = static_cast<double>(blocchi[i + 1].TempiRichiesta.front() - blocchi[i].TempiRichiesta.front());
    const double configurato = 137 * p.AttesaByteTx_usec + p.Idle_usec;
    // The ECU stamps each byte as it wakes for it: a millisecond of slack.
    EXPECT_GE(ciclo, configurato - 1000) << "block at " << std::hex << indirizzo(blocchi[i]);
    rapporti.push_back(ciclo / configurato);
    misurato += ciclo;
    atteso += configurato;
  }
  ASSERT_GE(rapporti.size(), 20u);
  std::sort(rapporti.begin(), rapporti.end());
  std::printf("block writes: %zu cycles, median %.4f mean %.4f max %.4f of the gaps and the wait before reading\n",
              rapporti.size(), rapporti[rapporti.size() / 2], misurato / atteso, rapporti.back());
}

// A newer image: the window opens before the main window has read anything. The
// configuration the ECU had is read and kept in the dated copy before the erase; the
// fuel's default then goes in with the car's hour counters and service fields. The
// copy, loaded into a second ECU, gives it the first one's blocks and tables.
TEST(FinestreFirmwareZU740, AltraVersioneTieneOreECopiaFedele) {
  namespace B2 = CampiSecondaLinea::Blocco2;
  MemoriaCompleta prima;
  std::string nome, testoCopia;
  {
    BancoFinestreFirmware b;
    b.ScriviImmagine(2, 6, 1, 2, 2011);
    b.Semina();
    b.Avvia();
    const bool chiusa = b.NellaFinestraAggiornamento([&](FrmUpdate& w) {
      EXPECT_EQ(b.Scambi(CMD_READ_MEM3), 0u) << "read before the window opened";
      prima = b.Tutto();
      b.sim->AzzeraScambi();
      Premi(w.CmdUpdate);
      Premi(w.CmdUpdate);
      const LogicaFrmUpdate& l = w.Logica();
      EXPECT_EQ(l.StatoAggiornamento(), LogicaFrmUpdate::STATO_FINITO) << l.Errore();
      CampioniLettiUnaVolta(b);
      const std::string copia = Piattaforma::PercorsoNativo(l.CopiaConfigurazione());
      nome = copia.substr(copia.find_last_of('/') + 1);
      testoCopia = Leggi(copia);
      Premi(w.CmdEsc);
    });
    ASSERT_TRUE(chiusa);
    ASSERT_FALSE(testoCopia.empty());
    // The default's block 2, with the car's hours and service fields.
    const std::string blocco2 = b.Tutto()[1].second;
    const std::string& prima2 = prima[1].second;
    EXPECT_EQ(Hex(blocco2.substr(B2::ORE_GAS, 8)), Hex(prima2.substr(B2::ORE_GAS, 8)));  // hours, next service
    EXPECT_EQ(Hex(blocco2.substr(B2::PRIMO_CONTROLLO, 2)), Hex(prima2.substr(B2::PRIMO_CONTROLLO, 2)));
    EXPECT_EQ(blocco2[B2::INTERVALLO_MANUTENZIONE], prima2[B2::INTERVALLO_MANUTENZIONE]);
    constexpr uint8_t SERVICE = B2::BIT_AVVISO_SERVICE | B2::BIT_CONTROLLO_FATTO;
    EXPECT_EQ(blocco2[B2::OPZIONI] & SERVICE, prima2[B2::OPZIONI] & SERVICE);
    EXPECT_EQ(b.Tutto()[0].second, prima[0].second) << "commissioning data";
    ASSERT_TRUE(b.Letto());
  }

  // A second ECU, new, its tool connected and read; the copy loaded as the installer
  // loads a file.
  BancoFinestreFirmware b;
  b.Avvia();
  ASSERT_TRUE(b.Letto());
  const RichiesteEcu& r = b.c->Richieste;
  ASSERT_TRUE(
      Attendi([&] { return r.RitardoScritturaBlocco3 == 0 && !r.RICH_SCRIVI_BLOCCO3 && !r.RICH_LEGGI_BLOCCO3; }, 3000));
  const std::string commissioning = b.Tutto()[0].second;
  b.cartella.Scrivi("ZU740/LNG/" + nome, testoCopia);
  TrasferimentiParametri& t = b.f->Ambiente().Trasferimenti();
  t.FileConfigurazioneInAttesa = b.radice + "\\LNG\\" + nome;
  ASSERT_TRUE(Attendi([&] { return t.FileConfigurazioneInAttesa.empty() && !t.InvioInCorso; }, 15000));
  std::vector<Consentita> consentite = SampleAppresi();
  consentite.push_back({"commissioning data", 0, 0, "the ECU's own, no configuration file holds them"});
  consentite.push_back({"block 2", B2::ORE_GAS, 2, "a \".xar\" loaded by the installer restarts the hours (0xFFFF)"});
  consentite.push_back(
      {"block 2", B2::ORE_BENZINA, 2, "a \".xar\" loaded by the installer restarts the hours (0xFFFF)"});
  Confronta(prima, b.Tutto(), consentite);
  EXPECT_EQ(b.Tutto()[0].second, commissioning);
}

// Esc before the update asks once more (Next hidden; Ctrl+Alt+U brings it back, but
// not for an ECU too old to update), and the second Esc (the key this time) ends the
// program with the ECU untouched.
TEST(FinestreFirmwareZU740, EscDueVolteEIlTastoDiServizio) {
  const struct {
    const char* versione;
    bool aggiornabile;
  } casi[] = {{"0204", true}, {"0140", false}};
  for (const auto& k : casi) {
    SCOPED_TRACE(k.versione);
    BancoFinestreFirmware b;
    b.ScriviImmagine(2, 6, 1, 2, 2011);
    bool identita = false;
    b.Ecu([&](SimEcu::ModelloSecondaLinea& s) {
      identita = s.ImpostaIdentita(k.versione, 14, 12, 2010, "P905 CUSTA C0001");
    });
    ASSERT_TRUE(identita);
    b.Avvia();
    const bool chiusa = b.NellaFinestraAggiornamento([&](FrmUpdate& w) {
      EXPECT_EQ(w.CmdUpdate->isVisible(), k.aggiornabile) << Testo(w.LblRelEcu_Val);
      if (!k.aggiornabile) EXPECT_EQ(Testo(w.LblMsg), "\n" + b.Voce(29));
      Premi(w.CmdEsc);
      EXPECT_EQ(Testo(w.LblMsg), "\n" + b.Voce(31) + "\n\n");
      EXPECT_FALSE(w.CmdUpdate->isVisible());
      QTest::keyClick(&w, Qt::Key_U, Qt::ControlModifier | Qt::AltModifier);
      EXPECT_EQ(w.CmdUpdate->isVisible(), k.aggiornabile);
      // The Esc key is the Esc button's.
      QTest::keyClick(&w, Qt::Key_Escape);
    });
    ASSERT_TRUE(chiusa);
    EXPECT_TRUE(Attendi([&] { return b.f->Stato().RichiestaChiusura; }, 1000));
    EXPECT_EQ(b.Scambi(CMD_SET_ECU_PRG), 0u);
    EXPECT_EQ(b.Scambi(CMD_ERASE_FLASH), 0u);
  }
}

// The update window in either language, as the installer meets it: its caption and
// buttons from the dictionary; offering the update, confirming it, updating (the
// step's name over its bar), ended; then
// About with its offer of a later build and the window it hands over to, asking
// whether to leave. No text cut, no button covered, with the main window at its
// minimum size and at 1280 x 1000.
TEST(FinestreFirmwareZU740, TestiInteriNelleDueLingue) {
  for (const std::string& lingua : TestiFinestreZU740::LINGUE) {
    SCOPED_TRACE(lingua);
    BancoFinestreFirmware b;
    TestiFinestreZU740::ScegliLingua(b, lingua);
    b.ScriviImmagine(2, 6, 1, 2, 2011);
    b.Avvia();
    auto riga = [&](size_t n) { return SezioneDizionario::Riga(*b.c, "[Frm_UpDate]", n).value_or("?"); };
    // While the update writes the flash, from the link's tick (nothing else runs then).
    std::vector<std::string> scrivendo;
    FrmUpdate* aperta = nullptr;
    OrologioSecondaLinea& o = b.c->Orologio;
    const auto tickFinestra = o.TickLinea;
    o.TickLinea = [&] {
      tickFinestra();
      if (!aperta || !scrivendo.empty() || !aperta->LblBackBar->isVisible() ||
          !aperta->LblBackBar->text().startsWith("Write Memory"))
        return;
      scrivendo = TestiFinestreZU740::Difetti(*aperta);
      scrivendo.push_back("checked");
    };
    const bool aggiornata = b.NellaFinestraAggiornamento([&](FrmUpdate& w) {
      EXPECT_EQ(TestoQt::AByte(w.windowTitle()), riga(25));
      EXPECT_EQ(TestoQt::AByte(w.CmdUpdate->text()), riga(26));
      EXPECT_EQ(TestoQt::AByte(w.CmdEsc->text()), riga(27));
      TestiFinestreZU740::ControllaAlleDueMisure(*b.f, w, lingua + ", update offered");
      Premi(w.CmdUpdate);
      TestiFinestreZU740::ControllaAlleDueMisure(*b.f, w, lingua + ", update confirmed");
      aperta = &w;
      Premi(w.CmdUpdate);
      aperta = nullptr;
      EXPECT_EQ(w.Logica().StatoAggiornamento(), LogicaFrmUpdate::STATO_FINITO) << w.Logica().Errore();
      TestiFinestreZU740::ControllaAlleDueMisure(*b.f, w, lingua + ", update ended");
      Premi(w.CmdEsc);
    });
    o.TickLinea = tickFinestra;
    ASSERT_TRUE(aggiornata);
    ASSERT_FALSE(scrivendo.empty()) << "the writing was not seen";
    scrivendo.pop_back();
    EXPECT_TRUE(scrivendo.empty()) << "updating:" << ControlloTesti::Elenco(scrivendo);
    ASSERT_TRUE(b.Letto());

    b.ScriviImmagine(2, 6, 1, 2, 2012);
    b.f->MnuInfoAbout->trigger();
    FrmStartUp* about = b.fabbrica->FinestraInformazioni();
    ASSERT_TRUE(about && about->isVisible());
    ASSERT_TRUE(about->CmdUpdateFrm->isVisible());
    TestiFinestreZU740::ControllaAlleDueMisure(*b.f, *about, lingua + ", About");
    Premi(about->CmdUpdateFrm);
    const bool chiusa = b.NellaFinestraAggiornamento([&](FrmUpdate& w) {
      Premi(w.CmdEsc);
      TestiFinestreZU740::ControllaAlleDueMisure(*b.f, w, lingua + ", leave the update?");
      QTest::keyClick(&w, Qt::Key_Escape);
    });
    EXPECT_TRUE(chiusa);
  }
}

// The About window lays itself out around the installed picture, whatever its size;
// with the link offline it offers no update, and Esc closes it.
TEST(FinestreFirmwareZU740, InformazioniAttornoAllImmagine) {
  BancoFinestreFirmware b;
  QImage immagine(200, 80, QImage::Format_RGB32);
  immagine.fill(Qt::darkBlue);
  ASSERT_TRUE(immagine.save(QString::fromStdString(b.radice + "/LNG/IMG.IMG"), "PNG"));
  b.ScriviImmagine(2, 5, 1, 2, 2011);
  b.f = b.fabbrica->CreaFinestraPrincipale();
  b.f->show();
  b.f->MnuInfoAbout->trigger();
  FrmStartUp* about = b.fabbrica->FinestraInformazioni();
  ASSERT_TRUE(about && about->isVisible());
  EXPECT_EQ(about->Disposizione().Larghezza, 200 * 15 + 300);
  EXPECT_EQ(about->Disposizione().Altezza, 80 * 15 + 4000);
  EXPECT_EQ(about->size(), QSize(220, 347));
  EXPECT_EQ(about->Image1->size(), QSize(200, 80));
  EXPECT_FALSE(about->CmdUpdateFrm->isVisible());
  Premi(about->Command1);
  EXPECT_TRUE(Attendi([&] { return !b.fabbrica->FinestraInformazioni(); }, 1000));
}
