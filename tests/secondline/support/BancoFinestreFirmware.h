#pragma once
// The firmware windows as the program builds them, over the tool's own link against
// the simulated second-line ECU on a pseudo-terminal with a program flash over the
// installation's Flash.ini zones and a made-up image as the tool's firmware file; what
// the ECU keeps beside its program, compared byte by byte; the update window driven
// from its buttons once it shows.

#include <gtest/gtest.h>

#include <QLabel>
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
#include "common/ui/TestoQt.h"
#include "secondline/FabbricaZU740.h"
#include "secondline/dialogs/FrmStartUp.h"
#include "secondline/dialogs/FrmUpdate.h"
#include "secondline/files/ModDiz.h"
#include "tests/secondline/support/BancoZU740.h"
#include "tools/ecusim/MemoriaTabelleSecondaLinea.h"
#include "tools/ecusim/ModelloEcu.h"
#include "tools/ecusim/SimulatoreEcu.h"
#include "tools/fwgen/GeneraFirmware.h"

namespace FinestreFirmware {

using BancoZU740::Attendi;
using BancoZU740::DATI;
using BancoZU740::Leggi;

inline std::string Hex(std::string_view b) { return ModGlobFunct::ConvertiTestoInEsadecimale(b); }

inline std::string Testo(const QLabel* l) { return TestoQt::AByte(l->text()); }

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
inline void Confronta(const MemoriaCompleta& atteso, const MemoriaCompleta& ottenuto,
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

// Next as the installer presses it (the update runs inside the click).
inline void Premi(QPushButton* b) {
  ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString();
  QTest::mouseClick(b, Qt::LeftButton);
}

inline std::string Parola(uint16_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }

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
  // The tool started and the ECU read, the first reading's own block-3 write (the
  // simulated ECU's cylinder 1 is off) on the ECU: true once it is.
  bool AvviatoELetto() {
    Avvia();
    if (!f || !Letto()) return false;
    const RichiesteEcu& r = c->Richieste;
    return Attendi([&] { return r.RitardoScritturaBlocco3 == 0 && !r.RICH_SCRIVI_BLOCCO3 && !r.RICH_LEGGI_BLOCCO3; },
                   3000);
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
  // The next start of the tool on the same tree and the same ECU, its boxes counted
  // afresh.
  void ProssimoAvvio() {
    Ferma();
    messaggi.Svuota();
    c = std::make_unique<ContestoSecondaLinea>(radice);
    fabbrica = std::make_unique<FabbricaZU740>(*c);
    fabbrica->OpzioniAggiornamento.PassiRiavvio = 3;
    Avvia();
  }
  // About, and its "Update firmware" pressed: the update window opens next.
  void AggiornaDaInformazioni() {
    f->MnuInfoAbout->trigger();
    FrmStartUp* about = fabbrica->FinestraInformazioni();
    ASSERT_TRUE(about && about->CmdUpdateFrm->isVisible());
    Premi(about->CmdUpdateFrm);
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
inline std::vector<Consentita> SampleAppresi() {
  std::vector<Consentita> v;
  for (const char* p : {"petrol samples", "gas samples", "history samples"})
    v.push_back({p, 0, 0, "the configuration's load clears the learnt samples"});
  return v;
}

}  // namespace FinestreFirmware
