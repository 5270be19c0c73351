// The adaptive map page with an ECU: the main window with the program's page factory
// and services, connected through the real bridge to the simulated ECU. The page
// reads the four tables in turn; what the installer edits, locks, clears and sets
// reaches the ECU's memory, and nothing else there changes; a table read that fails
// half way leaves what the page shows as it was.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <atomic>

#include "common/ui/PulsanteGsk.h"
#include "common/ui/TestoQt.h"
#include "main/FabbricaPagine.h"
#include "main/pages/adaptive/FRM_GSKMap.h"
#include "main/pages/adaptive/ModMappette.h"
#include "main/session/SessioneProgramma.h"
#include "main/startup/FileTabelle.h"
#include "tests/support/BancoPaginaPonte.h"
#include "tools/ecusim/ConfigurazioneEcu.h"

using namespace BancoPonte;

namespace {

std::string Motivo(int seme) {
  std::string t(240, '\0');
  for (int i = 0; i < 240; ++i) t[static_cast<size_t>(i)] = static_cast<char>((i * 7 + seme) % 23);
  return t;
}

std::string Segnato(std::string t) {  // a result map with negative cells too
  for (size_t i = 0; i < t.size(); i += 3) t[i] = static_cast<char>(256 - t[i]);
  return t;
}

}  // namespace

class MappaAdattativaSimulatore : public BancoPaginaPonte {};

TEST_F(MappaAdattativaSimulatore, LettureModificheBlocchiEAzzeramentiArrivanoAllaCentralina) {
  const std::string risultato = Segnato(Motivo(3));
  AvviaBanco([&](SimEcu::ModelloEcu& m) {
    EXPECT_TRUE(m.ImpostaDatiZona(SimEcu::Zona::ExtRisultato, 0, risultato));
    EXPECT_TRUE(m.ImpostaDatiZona(SimEcu::Zona::ExtBenzina, 0, Motivo(5)));
    EXPECT_TRUE(m.ImpostaDatiZona(SimEcu::Zona::ExtGas, 0, Motivo(9)));
    EXPECT_TRUE(m.ImpostaDatiZona(SimEcu::Zona::ExtStorico, 0, Motivo(11)));
    EXPECT_TRUE(m.ImpostaDatiZona(SimEcu::Zona::BitBloccaMappa, 0, std::string(30, '\0')));
    m.ImpostaElemento(BLOCCO_STATO, 2, 0);  // no adaptivity running: edit mode allowed
    m.ImpostaElemento(BLOCCO_STATO, 5, 0);
  });
  MDIFrm& f = F();
  ContestoPrincipale& c = C();
  InstallaServizi();
  auto* pagina = dynamic_cast<FRM_GSKMap*>(f.Form(IdForm::FRM_GSKMap));
  ASSERT_NE(pagina, nullptr);
  pagina->CaricaLingua();
  pagina->RiempiCmbSwtch();
  ASSERT_TRUE(MostraEConnetti(1280, 800));
  ComandiPendenti& k = f.Sessione().Comandi;
  auto libero = [&] { return GiraFinche([&] { return k.SlotComandoPendente == 0; }, 10000); };
  auto zona = [&](SimEcu::Zona z) {
    std::string t;
    p->sim->Accedi([&](SimEcu::ModelloEcu& m) { t = m.DatiZona(z); });
    return t;
  };
  auto elemento = [&](int b, int e) {
    int64_t v = -1;
    p->sim->Accedi([&](SimEcu::ModelloEcu& m) { v = m.Elemento(b, e).value_or(-1); });
    return v;
  };

  // The page reads the four tables in turn and shows the result map, signed.
  f.SelezioneScheda(SCHEDA_MAPPA_ADATTATIVA);
  ASSERT_TRUE(GiraFinche(
      [&] {
        return c.Estese.CampioniRisultatoExt == risultato && c.Estese.CampioniBenzinaExt == Motivo(5) &&
               c.Estese.CampioniGasExt == Motivo(9) && c.Estese.CampioniIstogrammaExt == Motivo(11);
      },
      15000));
  ASSERT_TRUE(GiraFinche([&] { return pagina->Griglia->Testo(1, 1) == std::to_string(ModMappette::ConSegno(risultato[0])); }, 3000));
  EXPECT_EQ(pagina->Griglia->Testo(1, 1), "-3");

  // Edit mode: two cells nudged up, then written: exactly those two change in the ECU.
  ASSERT_TRUE(libero());
  pagina->cmdabilmodificazione->Clicca();
  ASSERT_TRUE(pagina->cmdabilmodificazione->Value());
  pagina->Griglia->ImpostaCella(2, 3);
  pagina->Griglia->ImpostaFineSelezione(2, 4);
  pagina->cmdmapup->Clicca();
  ASSERT_TRUE(GiraFinche([&] { return pagina->MappaModificata; }, 3000));
  pagina->cmdscrivivalori->Clicca();
  std::string atteso = risultato;
  for (size_t i : {size_t{16 + 2}, size_t{16 + 3}})
    atteso[i] = static_cast<char>(static_cast<uint8_t>(ModMappette::ConSegno(atteso[i]) + 1));
  ASSERT_TRUE(GiraFinche([&] { return zona(SimEcu::Zona::ExtRisultato) == atteso; }, 10000));
  EXPECT_FALSE(pagina->cmdabilmodificazione->Value());

  // Smoothing: the proposal the grid shows is what the ECU then holds.
  ASSERT_TRUE(libero());
  pagina->cmdabilmodificazione->Clicca();
  pagina->cmdadattaviasw->Clicca();
  ASSERT_TRUE(GiraFinche([&] { return pagina->MappaModificata; }, 3000));
  const ModMappette::CopiaGriglia proposta = ModMappette::CopiaMappaInStringa(*pagina->Griglia);
  ASSERT_TRUE(proposta.Testo);
  pagina->cmdscrivivalori->Clicca();
  ASSERT_TRUE(GiraFinche([&] { return zona(SimEcu::Zona::ExtRisultato) == *proposta.Testo; }, 10000));

  // Lock and unlock the cells (1, 0) and (1, 1): bits 16 and 17.
  ASSERT_TRUE(GiraFinche([&] { return c.Estese.BitBloccaMappa.size() >= 30; }, 3000));
  ASSERT_TRUE(libero());
  pagina->cmdabilmodificazione->Clicca();
  pagina->Griglia->ImpostaCella(2, 1);
  pagina->Griglia->ImpostaFineSelezione(2, 2);
  pagina->cmdbloccarisult->Clicca();
  std::string bloccati(30, '\0');
  bloccati[2] = '\x03';
  ASSERT_TRUE(GiraFinche([&] { return zona(SimEcu::Zona::BitBloccaMappa) == bloccati; }, 10000));
  ASSERT_TRUE(libero());
  pagina->cmdliberarisult->Clicca();
  ASSERT_TRUE(GiraFinche([&] { return zona(SimEcu::Zona::BitBloccaMappa) == std::string(30, '\0'); }, 10000));
  ASSERT_TRUE(libero());
  pagina->cmdabilmodificazione->Clicca();
  ASSERT_FALSE(pagina->cmdabilmodificazione->Value());

  // Settings: tolerance (block 3), agent timing (block 14), temperature (block 9),
  // target (zone 5 byte 13), map monitor (block 2).
  auto scegli = [&](QComboBox* combo, int i) {
    EXPECT_TRUE(libero());
    combo->setCurrentIndex(i);
    emit combo->activated(i);
  };
  ASSERT_NE(elemento(BLOCCO_CONFIGURAZIONE, 51), 6);
  scegli(pagina->cmbmaptolleranza, 5);
  // Two settings chosen at once: the second waits for the first and keeps its choice.
  scegli(pagina->cmbagentecorrettivotiming, 7);
  ASSERT_TRUE(GiraFinche([&] { return elemento(BLOCCO_CONFIGURAZIONE, 51) == 6; }, 10000));
  ASSERT_TRUE(GiraFinche([&] { return elemento(BLOCCO_OBD_TEMPI, 1) == 7; }, 10000));
  const int ultimo9 = static_cast<int>(c.Modello.TabellaBlocchi[BLOCCO_COMP_PRESSIONE].Valori.size()) - 1;
  scegli(pagina->cmbmaptemperatura, 2);
  ASSERT_TRUE(GiraFinche([&] { return c.Modello.Valore(BLOCCO_COMP_PRESSIONE, ultimo9) == 40; }, 10000));
  ASSERT_TRUE(libero());
  const uint8_t target = c.Modello.ByteConfig[13];
  pagina->cmtargetup->Clicca();
  ASSERT_TRUE(GiraFinche(
      [&] { return static_cast<uint8_t>(zona(SimEcu::Zona::Zona5)[13]) == static_cast<uint8_t>(target + 1); }, 10000));
  ASSERT_TRUE(libero());
  pagina->chkmapmon->click();
  ASSERT_TRUE(GiraFinche([&] { return (elemento(BLOCCO_STATO, 5) & 0x10) != 0; }, 10000));

  // Jump limits (block 14 elements 30..44), open-loop delay and hours.
  ASSERT_TRUE(libero());
  for (int i = 0; i < 15; ++i) pagina->txtjumper[static_cast<size_t>(i)]->setText(QString::number(20 + i));
  pagina->cmddownloadscala->click();
  ASSERT_TRUE(GiraFinche([&] { return elemento(BLOCCO_OBD_TEMPI, 44) == 34; }, 10000));
  for (int i = 0; i < 15; ++i) EXPECT_EQ(elemento(BLOCCO_OBD_TEMPI, 30 + i), 20 + i);
  scegli(pagina->cmbmapopenloopdelay, 3);  // 20 s
  ASSERT_TRUE(GiraFinche([&] { return elemento(BLOCCO_OBD_TEMPI, 2) == 20000; }, 10000));
  scegli(pagina->cmbmaporeadat, 0);
  ASSERT_TRUE(GiraFinche(
      [&] { return elemento(BLOCCO_OBD_TEMPI, 3) == 65535 && elemento(BLOCCO_OBD_TEMPI, 4) == 65535; }, 10000));
  // Petrol samples locked, then the mode entry 1 (map only): the three bits, the
  // lock bit kept.
  ASSERT_TRUE(libero());
  pagina->cmdbloccapetrolio->Clicca();
  ASSERT_TRUE(GiraFinche([&] { return (elemento(BLOCCO_STATO, 5) & 0x08) != 0; }, 10000));
  scegli(pagina->cmbadaptivemode, 1);
  ASSERT_TRUE(GiraFinche([&] { return (elemento(BLOCCO_STATO, 5) & 0x1C) == 0x0C; }, 10000));
  EXPECT_EQ(elemento(BLOCCO_STATO, 2) & 0x20, 0);
  // Adaptivity on: its bits and the table file's defaults in blocks 3 and 14 and zone 5.
  ASSERT_TRUE(libero());
  pagina->cmdattivaadattativita->Value(false);
  pagina->cmdattivaadattativita->Clicca();
  ASSERT_TRUE(pagina->cmdattivaadattativita->Value());
  ASSERT_TRUE(GiraFinche([&] { return (elemento(BLOCCO_STATO, 2) & 0x20) != 0 && elemento(BLOCCO_OBD_TEMPI, 44) == 10; },
                         10000));
  EXPECT_EQ(elemento(BLOCCO_STATO, 5) & 0x14, 0x04);
  EXPECT_EQ(elemento(BLOCCO_CONFIGURAZIONE, 49), 50);
  EXPECT_EQ(elemento(BLOCCO_CONFIGURAZIONE, 51), 8);
  EXPECT_EQ(elemento(BLOCCO_OBD_TEMPI, 30), 4);
  EXPECT_EQ(elemento(BLOCCO_OBD_TEMPI, 1), 0);
  ASSERT_TRUE(GiraFinche([&] { return zona(SimEcu::Zona::Zona5)[12] == 3; }, 10000));
  EXPECT_EQ(zona(SimEcu::Zona::Zona5)[13], 0);
  // Off again: bit 0x20 cleared.
  ASSERT_TRUE(libero());
  pagina->cmdattivaadattativita->Clicca();
  ASSERT_TRUE(GiraFinche([&] { return (elemento(BLOCCO_STATO, 2) & 0x20) == 0; }, 10000));

  // Each reset clears its own table.
  ASSERT_TRUE(libero());
  pagina->cmdresetcampbenz->Clicca();
  ASSERT_TRUE(GiraFinche([&] { return zona(SimEcu::Zona::ExtBenzina) == std::string(240, '\0'); }, 10000));
  EXPECT_EQ(zona(SimEcu::Zona::ExtGas), Motivo(9));
  ASSERT_TRUE(libero());
  pagina->cmdresetcampgas->Clicca();
  ASSERT_TRUE(GiraFinche([&] { return zona(SimEcu::Zona::ExtGas) == std::string(240, '\0'); }, 10000));
  ASSERT_TRUE(libero());
  pagina->cmdresetistogram->click();
  ASSERT_TRUE(GiraFinche([&] { return zona(SimEcu::Zona::ExtStorico) == std::string(240, '\0'); }, 10000));
  ASSERT_TRUE(libero());
  pagina->cmdazzeraresult->Clicca();
  ASSERT_TRUE(GiraFinche([&] { return zona(SimEcu::Zona::ExtRisultato) == std::string(240, '\0'); }, 10000));
  ASSERT_TRUE(GiraFinche([&] { return pagina->Griglia->Testo(1, 1) == "0"; }, 5000));

  // A result read whose second half fails leaves the shown map and the text as they were.
  std::atomic<int> rifiutate{0};
  p->sim->Accedi([&](SimEcu::ModelloEcu& m) {
    m.ImpostaDatiZona(SimEcu::Zona::ExtRisultato, 0, Motivo(1));
    m.ImpostaGestore(0x67, [&](SimEcu::ModelloEcu&, std::string_view r) -> std::optional<SimEcu::RispostaEcu> {
      if (r.size() > 4 && r[4] == 1) {
        ++rifiutate;
        SimEcu::RispostaEcu no;
        no.Esito = 254;
        return no;
      }
      return std::nullopt;
    });
  });
  ASSERT_TRUE(GiraFinche([&] { return rifiutate >= 2 && k.SlotComandoPendente == 0; }, 15000));
  EXPECT_EQ(c.Estese.CampioniRisultatoExt, std::string(240, '\0'));
  EXPECT_EQ(pagina->Griglia->Testo(1, 1), "0");
  p->sim->Accedi([&](SimEcu::ModelloEcu& m) { m.ImpostaGestore(0x67, {}); });
  ASSERT_TRUE(GiraFinche([&] { return c.Estese.CampioniRisultatoExt == Motivo(1); }, 10000));
  p->b.Fotografa("programma_mappa_adattativa");
  c.Pagine.ImpostaServizi(nullptr);
}

// The rest of the page's controls: the enable and test-mode boxes and the unlock of
// the petrol samples change their bits of block 2; the stability time and target
// steps their bytes of zone 5 (clamped at the ends); the maximum-value combo its
// element of block 3; reload, the map step down without a write, the colouring and
// the sound change nothing in the ECU; the expert panel opens and closes.
TEST_F(MappaAdattativaSimulatore, CaselleGradiniEPannelliDellaPagina) {
  AvviaBanco([](SimEcu::ModelloEcu& m) {
    m.ImpostaElemento(BLOCCO_STATO, 2, 0);
    m.ImpostaElemento(BLOCCO_STATO, 5, 0x08);  // petrol samples locked
  });
  InstallaServizi();
  auto* pagina = dynamic_cast<FRM_GSKMap*>(F().Form(IdForm::FRM_GSKMap));
  ASSERT_NE(pagina, nullptr);
  pagina->CaricaLingua();
  pagina->RiempiCmbSwtch();
  ASSERT_TRUE(MostraEConnetti(1280, 800));
  F().SelezioneScheda(SCHEDA_MAPPA_ADATTATIVA);
  auto libero = [&] { return GiraFinche([&] { return K().SlotComandoPendente == 0; }, 10000); };
  auto zona5 = [&] {
    std::string t;
    p->sim->Accedi([&](SimEcu::ModelloEcu& m) { t = m.DatiZona(SimEcu::Zona::Zona5); });
    return t;
  };
  ASSERT_TRUE(libero());

  // Block 2: each box both ways, then the unlock.
  struct Casella {
    QCheckBox* casella;
    int elemento, bit;
  };
  for (const Casella& k : {Casella{pagina->chkabiladatmap, 5, 0x04}, Casella{pagina->chkmaptmode, 2, 0x20}}) {
    for (int volta = 0; volta < 2; ++volta) {
      SCOPED_TRACE(k.casella->objectName().toStdString() + " " + std::to_string(volta));
      const std::string prima = DatiEcu(BLOCCO_STATO);
      const int64_t v = Ecu(BLOCCO_STATO, k.elemento);
      k.casella->click();
      ASSERT_TRUE(GiraFinche([&] { return Ecu(BLOCCO_STATO, k.elemento) == (v ^ k.bit); }, 10000));
      ASSERT_TRUE(libero());
      SoloElementi(BLOCCO_STATO, prima, {k.elemento});
    }
  }
  ASSERT_TRUE(GiraFinche([&] { return pagina->cmdliberapetrolio->isVisible(); }, 5000));
  pagina->cmdliberapetrolio->Clicca();
  ASSERT_TRUE(GiraFinche([&] { return (Ecu(BLOCCO_STATO, 5) & 0x08) == 0; }, 10000));
  ASSERT_TRUE(libero());

  // Zone 5: stability time (byte 12, "up" lowers it) and target (byte 13).
  struct Gradino {
    PulsanteGsk* tasto;
    size_t byte;
    int passo;
  };
  for (const Gradino& g : {Gradino{pagina->cmdtempostabilitadown, 12, +1}, Gradino{pagina->cmdtempostabilitaup, 12, -1},
                           Gradino{pagina->cmtargetdown, 13, -1}}) {
    SCOPED_TRACE(g.tasto->objectName().toStdString());
    std::string atteso = zona5();
    const int v = static_cast<uint8_t>(atteso[g.byte]);
    const int limite = g.byte == 12 ? (g.passo > 0 ? 5 : 0) : -1;
    atteso[g.byte] = static_cast<char>(v == limite ? v : v + g.passo);
    g.tasto->Clicca();
    ASSERT_TRUE(GiraFinche([&] { return zona5() == atteso; }, 10000));
    ASSERT_TRUE(libero());
  }

  // Block 3: the maximum value.
  QComboBox* massimo = pagina->cmbmapvalmax;
  ASSERT_GT(massimo->count(), 2);
  const int scelta = massimo->currentIndex() == 1 ? 2 : 1;
  const std::string prima3 = DatiEcu(BLOCCO_CONFIGURAZIONE);
  massimo->setCurrentIndex(scelta);
  emit massimo->activated(scelta);
  const int64_t valore = std::stoi(massimo->itemText(scelta).toStdString());
  ASSERT_TRUE(GiraFinche([&] { return Ecu(BLOCCO_CONFIGURAZIONE, 49) == valore; }, 10000));
  ASSERT_TRUE(libero());
  SoloElementi(BLOCCO_CONFIGURAZIONE, prima3, {49});

  // No write: reload, a step down of the map before its write, the colouring, the sound.
  const std::string stato = DatiEcu(BLOCCO_STATO), config = DatiEcu(BLOCCO_CONFIGURAZIONE), zona = zona5();
  pagina->cmdabilmodificazione->Clicca();
  for (PulsanteGsk* b : {pagina->cmdreload, pagina->cmdmapdw, pagina->cmdcambiacolorazione, pagina->CHK_Audio}) {
    SCOPED_TRACE(b->objectName().toStdString());
    b->Clicca();
    ASSERT_TRUE(libero());
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  ASSERT_TRUE(libero());
  EXPECT_EQ(DatiEcu(BLOCCO_STATO), stato);
  EXPECT_EQ(DatiEcu(BLOCCO_CONFIGURAZIONE), config);
  EXPECT_EQ(zona5(), zona);

  pagina->CMD_Experz->Clicca();
  EXPECT_TRUE(pagina->frmexperz->isVisible());
  pagina->CMD_Close->Clicca();
  EXPECT_FALSE(pagina->frmexperz->isVisible());
}
