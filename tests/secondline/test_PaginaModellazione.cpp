// ZU740's Modeling page as the program builds it (its own factory, no hook bound by
// the test): every button and box pressed offline, then, with the window's timers
// running the tool's own link on a pseudo-terminal against the simulated second-line
// ECU, an edit whose correction table reaches the ECU's memory.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "common/CampiSecondaLinea.h"
#include "common/ComandoEcu.h"
#include "common/ModGlobFunct.h"
#include "common/PompaMessaggi.h"
#include "common/platform/File.h"
#include "common/platform/Orologio.h"
#include "common/ui/PompaMessaggiQt.h"
#include "secondline/FabbricaZU740.h"
#include "secondline/calibration/FrmAbilAutoAdat.h"
#include "secondline/calibration/FrmModellazione.h"
#include "secondline/calibration/FrmTaratura.h"
#include "secondline/calibration/ModModellazione.h"
#include "secondline/files/ModDiz.h"
#include "secondline/link/MessaggiFileZU740.h"
#include "secondline/model/InizializzaProgramma.h"
#include "secondline/model/ModZU315.h"
#include "secondline/model/ModZU315Correzione.h"
#include "secondline/shell/LogicaFrmGenerale.h"
#include "secondline/shell/PaginaGenerale.h"
#include "tests/secondline/support/BancoZU740.h"
#include "tests/secondline/support/TestiFinestreZU740.h"
#include "tests/support/CartellaTemporanea.h"
#include "tests/support/CartellePorte.h"
#include "tests/support/ControlloTesti.h"
#include "tests/support/DialoghiFinti.h"
#include "tests/support/LimitiTempo.h"
#include "tests/support/MessaggiFinti.h"
#include "tools/ecusim/SimulatoreEcu.h"

using namespace BancoZU740;

// Offline, built by the program's factory: F6 shows the page; the boxes select, the
// arrows step the model (a held one repeats and its release starts the table
// countdown), the resets ask and reset, the compensation and comparison windows open,
// and every other button either does its job or says plainly that it is not available.
TEST(PaginaModellazione, OgniPulsanteDellaFabbrica) {
  Banco b(0);
  b.c->Comm.ComState = COM_OFFLINE;  // the installer works offline
  ModZU315::CaricaCostantiConfigScale(*b.c);  // the start-up's table file: the lists
  b.f = b.fabbrica->CreaFinestraPrincipale();
  b.f->show();
  QApplication::processEvents();
  QTest::keyClick(b.f.get(), Qt::Key_F6);
  FrmModellazione* p = b.Pagina<FrmModellazione>(IdPagina::Modellazione);
  ASSERT_TRUE(p);
  EXPECT_FALSE(p->Segnaposto());
  RecMatricePuntiMod& m = p->Logica().Modello();
  // The plot is laid out and drawn from the model.
  EXPECT_GT(p->Canvas()->width(), 100);
  EXPECT_TRUE(p->Grafico().LblPntMod()[4].visibile);
  EXPECT_FALSE(p->TxtALfaPos->text().isEmpty());

  // A row selects its point; Up then moves that point and only it.
  Clicca(p->TxtXPos[3]);
  EXPECT_EQ(p->Logica().GetSelPunto(), 4);
  const RecMatricePuntiMod prima = m;
  QPushButton* up = p->Frecce[static_cast<size_t>(ModModellazione::PulsanteMod::Up)];
  Clicca(up);
  EXPECT_GT(m.YShift[4], prima.YShift[4]);
  EXPECT_EQ(m.Alfa, prima.Alfa);
  EXPECT_DOUBLE_EQ(b.c->Richieste.RitardoScritturaCorrezione, 2);
  EXPECT_FALSE(p->Logica().RipetizioneAttiva());

  // Held Alfa Up: one step at the press, more while held (0.2 s, then shorter).
  QPushButton* alfaUp = p->Frecce[static_cast<size_t>(ModModellazione::PulsanteMod::AlfaUp)];
  const float alfa0 = m.Alfa;
  QTest::mousePress(alfaUp, Qt::LeftButton, {}, alfaUp->rect().center());
  const float dopoPressione = m.Alfa;
  EXPECT_GT(dopoPressione, alfa0);
  Pausa(520);  // 0.2 + 0.167 + 0.139: at least two repeats
  EXPECT_TRUE(p->Logica().RipetizioneAttiva());
  QTest::mouseRelease(alfaUp, Qt::LeftButton, {}, alfaUp->rect().center());
  const float rilasciato = m.Alfa;
  EXPECT_GE(rilasciato - dopoPressione, 0.019f);
  EXPECT_FALSE(p->Logica().RipetizioneAttiva());
  Pausa(250);
  EXPECT_EQ(m.Alfa, rilasciato);  // the release ended the chain

  // The Alfa box selects the whole line: the point buttons then do nothing.
  Clicca(p->TxtALfaPos);
  EXPECT_EQ(p->Logica().GetSelPunto(), 0);
  const RecMatricePuntiMod linea = m;
  Clicca(up);
  EXPECT_EQ(m.YShift[4], linea.YShift[4]);

  // The resets ask first: No keeps the model, Yes resets it.
  b.messaggi.Rispondi(RispostaMessaggio::No);
  Clicca(p->CmdReset);
  EXPECT_EQ(m.Alfa, linea.Alfa);
  EXPECT_EQ(b.UltimoMessaggio(), b.c->Dizionario.Testi.Testo(IdTesto::DomandaCmdReset));
  b.messaggi.Rispondi(RispostaMessaggio::Si);
  Clicca(p->CmdReset);
  RecMatricePuntiMod predefinito;
  ModModellazione::DisponiMatriceModDefault(predefinito);
  EXPECT_EQ(m.Alfa, predefinito.Alfa);
  EXPECT_EQ(m.Offset, predefinito.Offset);
  b.messaggi.Rispondi(RispostaMessaggio::Si);
  Clicca(p->CmdResetLine);
  EXPECT_NE(b.UltimoMessaggio(), "");

  // The minimum opening and the sensitivity go into block 3's edit record and resize
  // their bands on the plot.
  ASSERT_GT(p->CmbMinOn_2->count(), 1);
  const double banda = p->Grafico().ShpMinOpen().posto.height;
  p->CmbMinOn_2->setCurrentIndex(p->CmbMinOn_2->count() - 1);
  EXPECT_GE(b.c->Dati.ModificheBlocco3.MinimoApertura, 0);
  EXPECT_GT(b.c->Richieste.RitardoScritturaBlocco3, 0);
  EXPECT_GT(p->Grafico().ShpMinOpen().posto.height, banda);
  ASSERT_GT(p->CmbBadBit->count(), 1);
  p->CmbBadBit->setCurrentIndex(1);
  EXPECT_EQ(b.c->Dati.ModificheBlocco3.BadBit, 2);
  EXPECT_GT(p->Grafico().ShpSens().posto.width, 0);
  // The compensation tables and the time comparison open their windows.
  b.messaggi.Svuota();
  Clicca(p->CmdTableComp);
  EXPECT_TRUE(b.f->findChild<QWidget*>("FrmCompensaTbl")) << b.UltimoMessaggio();
  Clicca(p->ChkSampleTara);
  EXPECT_TRUE(p->ChkSampleTara->isChecked());
  EXPECT_TRUE(b.f->findChild<QWidget*>("FrmSampleTara")) << b.UltimoMessaggio();
  EXPECT_TRUE(b.messaggi.Mostrati().empty()) << b.UltimoMessaggio();

  // Open and Save are the File menu's load and save of a configuration file.
  DialoghiFinti dialoghi;
  dialoghi.risposte.push_back(b.radice + "\\modello");
  Clicca(p->CmdModSave);
  EXPECT_TRUE(ModGlobFunct::EsisteFile(b.radice + "\\modello.tzv")) << b.UltimoMessaggio();
  b.messaggi.Svuota();
  dialoghi.risposte.push_back(b.radice + "\\nessuno.tzv");
  Clicca(p->CmdModOpen);
  EXPECT_NE(b.UltimoMessaggio().find("does not exist"), std::string::npos) << b.UltimoMessaggio();
  EXPECT_TRUE(b.f->Trasferimenti().FileConfigurazioneInAttesa().empty());

  // "Modl" applies the profile or says why it cannot.
  b.messaggi.Svuota();
  b.c->Richieste.RitardoScritturaCorrezione = 0;
  Clicca(p->CmdComputeModl);
  EXPECT_TRUE(!b.messaggi.Mostrati().empty() || b.c->Richieste.RitardoScritturaCorrezione == 2);
}

// Online: the page opened reads the ECU's table and draws its dots; an edit released
// writes the table built from the model into the ECU within its countdown.
TEST(PaginaModellazione, ModificaScriveLaTabellaNellaEcu) {
  Banco b(1);
  b.f = ZU740::Avvia(*b.c, *b.fabbrica);
  ASSERT_TRUE(b.f);
  ASSERT_TRUE(Attendi([&] { return b.c->Richieste.EcuVerificata && b.c->Comm.ComState == COM_LIBERA; }, 5000));
  ASSERT_TRUE(Attendi([&] { return !b.c->Richieste.RICH_LEGGI_BLOCCO2 && !b.c->Richieste.RICH_LEGGI_BLOCCO3; }, 5000));
  b.sim->Accedi([](SimEcu::ModelloEcu& e) { e.SecondaLinea().Tabelle().ImpostaCorrezione(20, 77); });
  FrmModellazione* p = b.Pagina<FrmModellazione>(IdPagina::Modellazione);
  ASSERT_TRUE(p);
  ASSERT_TRUE(Attendi([&] { return b.c->Richieste.RICH_LEGGI_TABELLA_COR == RichiesteEcu::NO; }, 5000));
  const float atteso20 = static_cast<float>(77 * b.c->Tabelle.PassoIniezione);
  EXPECT_NEAR(b.c->TabelleEcu.TabellaCorrezioneEcu[20], atteso20, 1e-5);
  // The dot of entry 20 stands at the gas time read (the page's next refresh places it).
  const auto& geo = p->Grafico().Geo();
  const auto& punto = p->Grafico().ShpPunti()[20];
  auto alPosto = [&] {
    return std::abs(punto.posto.top + punto.posto.height / 2 - geo.Top(0.128 * 20 + atteso20)) <= 1.0;
  };
  EXPECT_TRUE(Attendi(alPosto, 1000)) << punto.posto.top + punto.posto.height / 2 << " for "
                                      << geo.Top(0.128 * 20 + atteso20);

  Clicca(p->TxtXPos[2]);
  QPushButton* up = p->Frecce[static_cast<size_t>(ModModellazione::PulsanteMod::Up)];
  for (int i = 0; i < 5; ++i) Clicca(up);
  TabelleSecondaLinea::TabellaCorrezione_t attesa{};
  ModZU315::CalcolaCurvaCorrezione(attesa, p->Logica().Modello());
  QElapsedTimer t;
  t.start();
  auto parola = [&](size_t k) {
    int16_t w = 0;
    b.sim->Accedi([&](SimEcu::ModelloEcu& e) { w = e.SecondaLinea().Tabelle().Correzione(k); });
    return w;
  };
  auto scritta = [&] {
    for (size_t k = 0; k < 182; ++k)
      if (std::abs(parola(k) * b.c->Tabelle.PassoIniezione - attesa[k]) > b.c->Tabelle.PassoIniezione / 2 + 1e-6)
        return false;
    return true;
  };
  EXPECT_FALSE(scritta());  // not before the countdown ran
  ASSERT_TRUE(Attendi(scritta, 6000)) << "entry 40: " << parola(40) << " for " << attesa[40];
  EXPECT_LT(t.elapsed(), 4000);  // the 2 s countdown and the four parts

  // The sensitivity chosen on the page: block 3 written with that byte alone changed.
  auto blocco3 = [&] {
    std::string m;
    b.sim->Accedi([&](SimEcu::ModelloEcu& e) { m = e.SecondaLinea().Blocco3(); });
    return m;
  };
  ASSERT_TRUE(
      Attendi([&] { return !b.c->Richieste.RICH_LEGGI_BLOCCO3 && b.c->Richieste.RitardoScritturaBlocco3 == 0; }, 3000));
  const std::string prima = blocco3();
  ASSERT_GT(p->CmbBadBit->count(), 2);
  const int scelta = p->CmbBadBit->currentIndex() == 2 ? 1 : 2;
  p->CmbBadBit->setCurrentIndex(scelta);
  ASSERT_TRUE(Attendi([&] { return blocco3() != prima; }, 4000));
  std::string attesa3 = prima;
  attesa3[CampiSecondaLinea::Blocco3::BAD_BIT] = static_cast<char>(scelta + 1);
  EXPECT_EQ(blocco3(), attesa3);
}

namespace {

using Parole = std::array<int16_t, 192>;

// A correction table in the words the ECU keeps (ms in steps of the injection step,
// Alfa and Offset in thousandths, the points' steps as they stand).
Parole InParole(const TabelleSecondaLinea::TabellaCorrezione_t& t, double passo) {
  Parole w{};
  for (size_t k = 0; k < w.size(); ++k)
    w[k] = static_cast<int16_t>(std::lround(k < 182 ? t[k] / passo : k < 184 ? t[k] * 1000.0 : t[k]));
  return w;
}
// The table as the tool reads those words.
TabelleSecondaLinea::TabellaCorrezione_t DaParole(const Parole& w, double passo) {
  TabelleSecondaLinea::TabellaCorrezione_t t{};
  for (size_t k = 0; k < w.size(); ++k)
    t[k] = static_cast<float>(k < 182 ? w[k] * passo : k < 184 ? w[k] / 1000.0 : w[k]);
  return t;
}
void ScriviTabellaSim(Banco& b, const Parole& w) {
  b.sim->Accedi([&](SimEcu::ModelloEcu& e) {
    for (size_t k = 0; k < w.size(); ++k) e.SecondaLinea().Tabelle().ImpostaCorrezione(k, w[k]);
  });
}
Parole TabellaSim(Banco& b) {
  Parole w{};
  b.sim->Accedi([&](SimEcu::ModelloEcu& e) {
    for (size_t k = 0; k < w.size(); ++k) w[k] = e.SecondaLinea().Tabelle().Correzione(k);
  });
  return w;
}
// The ECU's words are those of the table (to the half word its rounding may take).
bool ParoleDi(const Parole& w, const TabelleSecondaLinea::TabellaCorrezione_t& t, double passo) {
  for (size_t k = 0; k < w.size(); ++k) {
    const double v = k < 182 ? t[k] / passo : k < 184 ? t[k] * 1000.0 : t[k];
    if (std::abs(w[k] - v) > 0.5 + 1e-6) return false;
  }
  return true;
}

}  // namespace

// The ECU holds a calibration of its own (not the default line). Opened online, the
// page edits that calibration: until the ECU's table has come in whole the arrows,
// the resets and "Modl" change nothing, post nothing and say why; once it has, one
// step Up on one point writes the ECU's own curve with that point moved.
TEST(PaginaModellazione, ModificaPartiDallaTabellaDellaEcu) {
  Banco b(1);
  b.f = ZU740::Avvia(*b.c, *b.fabbrica);
  ASSERT_TRUE(b.f);
  ASSERT_TRUE(Attendi([&] { return b.c->Richieste.EcuVerificata && b.c->Comm.ComState == COM_LIBERA; }, 5000));
  ASSERT_TRUE(Attendi(
      [&] {
        const RichiesteEcu& r = b.c->Richieste;
        return !r.RICH_LEGGI_BLOCCO2 && !r.RICH_LEGGI_BLOCCO3 && !r.RICH_LEGGI_TABELLA_COR &&
               !b.c->Dati.RicaricaPagineBlocco3;
      },
      5000));
  const double passo = b.c->Tabelle.PassoIniezione;
  ASSERT_GT(passo, 0);

  // The ECU's table: the curve of a line of its own, as the ECU keeps it in words.
  RecMatricePuntiMod propria;
  ModModellazione::DisponiMatriceModDefault(propria);
  propria.Alfa = 1.12f;
  propria.Offset = 0.936f;
  propria.YShift[2] = 0.41f;
  propria.YShift[5] = -0.32f;
  propria.XShift[4] = 0.256f;
  ModModellazione::NormalizzaPuntiMod(propria);
  TabelleSecondaLinea::TabellaCorrezione_t curva{};
  ModZU315::CalcolaCurvaCorrezione(curva, propria);
  const Parole parole = InParole(curva, passo);
  const TabelleSecondaLinea::TabellaCorrezione_t letta = DaParole(parole, passo);  // as the tool reads it
  ScriviTabellaSim(b, parole);
  auto tabellaSim = [&] { return TabellaSim(b); };
  // The ECU's model as the page must take it: the table read, normalised into points.
  RecMatricePuntiMod modelloEcu;
  TabelleSecondaLinea::TabellaCorrezione_t lavoro = letta;
  ModZU315::VerificaTabellaCorrezione(lavoro, modelloEcu);
  auto eQuello = [&](const RecMatricePuntiMod& m) {
    if (m.Alfa != modelloEcu.Alfa || m.Offset != modelloEcu.Offset) return false;
    for (size_t i = 0; i < 8; ++i)
      if (m.XBase[i] != modelloEcu.XBase[i] || m.XShift[i] != modelloEcu.XShift[i] ||
          m.YShift[i] != modelloEcu.YShift[i])
        return false;
    return true;
  };

  // While the ECU's table does not come in, nothing is edited or written.
  b.sim->GuastoComando(CMD_READ_TBL_COR, SimEcu::Guasto::ConEsito(254), -1);
  FrmModellazione* p = b.Pagina<FrmModellazione>(IdPagina::Modellazione);
  ASSERT_TRUE(p);
  RecMatricePuntiMod& m = p->Logica().Modello();
  const RecMatricePuntiMod inAttesa = m;
  Clicca(p->TxtXPos[2]);
  ASSERT_EQ(p->Logica().GetSelPunto(), 3);
  QPushButton* up = p->Frecce[static_cast<size_t>(ModModellazione::PulsanteMod::Up)];
  const std::string inLettura = MessaggiFileZU740::TestoPredefinito(
      MessaggiFileZU740::IdMessaggioFile::TabellaCorrezioneInLettura);
  const struct {
    QWidget* w;
    const char* nome;
  } modifiche[] = {{up, "Up"},
                   {p->Frecce[static_cast<size_t>(ModModellazione::PulsanteMod::AlfaUp)], "Alfa Up"},
                   {p->CmdReset, "Reset"},
                   {p->CmdResetLine, "Reset line"},
                   {p->CmdComputeModl, "Modl"}};
  for (const auto& k : modifiche) {
    b.messaggi.Svuota();
    b.messaggi.Rispondi(RispostaMessaggio::Si);  // a question, if one were asked
    Clicca(k.w);
    EXPECT_EQ(b.UltimoMessaggio(), inLettura) << k.nome;
    EXPECT_EQ(m.YShift, inAttesa.YShift) << k.nome;
    EXPECT_EQ(m.Alfa, inAttesa.Alfa) << k.nome;
    EXPECT_DOUBLE_EQ(b.c->Richieste.RitardoScritturaCorrezione, 0) << k.nome;
  }
  Pausa(3000);
  EXPECT_EQ(tabellaSim(), parole);

  // The read comes in: the model is the ECU's.
  b.sim->RimuoviGuasti();
  ASSERT_TRUE(Attendi([&] { return eQuello(m); }, 5000)) << "Alfa " << m.Alfa << " Offset " << m.Offset;

  // One step Up on point 3, released: the ECU's curve with that point moved.
  RecMatricePuntiMod mosso = modelloEcu;
  ASSERT_TRUE(ModModellazione::PassoModifica(mosso, ModModellazione::PulsanteMod::Up, 3));
  TabelleSecondaLinea::TabellaCorrezione_t attesa = lavoro;
  ModZU315::CalcolaCurvaCorrezione(attesa, mosso);
  // (The default line with the same step would write another table.)
  RecMatricePuntiMod predefinito;
  ModModellazione::DisponiMatriceModDefault(predefinito);
  ASSERT_TRUE(ModModellazione::PassoModifica(predefinito, ModModellazione::PulsanteMod::Up, 3));
  TabelleSecondaLinea::TabellaCorrezione_t daPredefinito{};
  ModZU315::CalcolaCurvaCorrezione(daPredefinito, predefinito);
  ASSERT_GT(std::abs(daPredefinito[40] - attesa[40]), 5 * passo);

  b.messaggi.Svuota();
  Clicca(p->TxtXPos[2]);
  Clicca(up);
  EXPECT_TRUE(b.messaggi.Mostrati().empty()) << b.UltimoMessaggio();
  EXPECT_EQ(m.YShift[3], mosso.YShift[3]);
  auto scritta = [&] { return ParoleDi(tabellaSim(), attesa, passo); };
  EXPECT_FALSE(scritta());  // not before the countdown ran
  ASSERT_TRUE(Attendi(scritta, 6000)) << "entry 40: " << tabellaSim()[40] << " for " << attesa[40] / passo;
}

// Adaptivity and the dynamic map on: the arrows change nothing and their release asks;
// Yes queues the suspension, shrinks the prompt to its restore button and keeps the
// page unlocked (opened again too), the restore takes the pending flip back (the two
// flips cancel, nothing is left to write) and puts the lock back.
TEST(PaginaModellazione, PromptAdattivitaRiduciERipristina) {
  Banco b(0);
  ASSERT_TRUE(ModDiz::CaricaDizionarioAvvio(*b.c));  // the stored choice, English
  b.c->Comm.ComState = COM_OFFLINE;  // the installer works offline
  b.f = b.fabbrica->CreaFinestraPrincipale();
  b.f->show();
  QApplication::processEvents();
  FrmModellazione* p = b.Pagina<FrmModellazione>(IdPagina::Modellazione);
  ASSERT_TRUE(p);
  b.c->Dati.Blocco2.OpzioniBlocco2 = 0x11;
  const RecMatricePuntiMod prima = p->Logica().Modello();
  Clicca(p->Frecce[static_cast<size_t>(ModModellazione::PulsanteMod::AlfaUp)]);
  EXPECT_EQ(p->Logica().Modello().Alfa, prima.Alfa);
  auto* prompt = b.f->findChild<FrmAbilAutoAdat*>("FrmAbilAutoAdat");
  ASSERT_TRUE(prompt) << b.UltimoMessaggio();
  EXPECT_TRUE(prompt->isVisible());
  EXPECT_EQ(prompt->LblDomanda->text().toStdString(),
            "The ECU's automatic adaptivity would undo this change of the model.\nSuspend adaptivity while you edit?");
  EXPECT_EQ(prompt->CmdRipristina->text().toStdString(), "Restore adaptivity");

  Clicca(prompt->CmdSi);
  EXPECT_TRUE(prompt->Ridotto());
  EXPECT_EQ(prompt->size(), QSize(193, 74));  // 2895 x 1110 twips
  // While the suspension stands the page is open to edits, opened again as well.
  for (int volta = 0; volta < 2; ++volta) {
    for (QLabel* w : p->TxtWarnigMap) EXPECT_FALSE(w->isVisibleTo(p)) << volta;
    b.f->SstMain->setCurrentIndex(static_cast<int>(IdPagina::Generale));
    ASSERT_EQ(b.Pagina<FrmModellazione>(IdPagina::Modellazione), p);
  }
  EXPECT_TRUE(prompt->CmdRipristina->isVisible());
  EXPECT_EQ(b.c->Dati.ModificheBlocco2.OpzioniBlocco2, 0x01);
  EXPECT_DOUBLE_EQ(b.c->Richieste.RitardoScritturaBlocco2, 1);
  EXPECT_TRUE(prompt->TmrLampeggio->isActive());

  Clicca(prompt->CmdRipristina);
  EXPECT_FALSE(prompt->isVisible());
  EXPECT_EQ(b.c->Dati.ModificheBlocco2.OpzioniBlocco2, 0x00);
  EXPECT_FALSE(p->Sospensione().PromptAperto);

  // Restored, the page is locked again under its notices; a click on one asks again,
  // and No closes the prompt with nothing queued.
  for (QLabel* w : p->TxtWarnigMap) EXPECT_TRUE(w->isVisibleTo(p));
  ControlloTesti::ClicAlCentro(*p->TxtWarnigMap[0]);
  ASSERT_TRUE(prompt->isVisible());
  EXPECT_FALSE(prompt->Ridotto());
  Clicca(prompt->CmdNo);
  EXPECT_FALSE(prompt->isVisible());
  EXPECT_EQ(b.c->Dati.ModificheBlocco2.OpzioniBlocco2, 0x00);
}

// Against the simulated ECU, the page opened with adaptivity and the dynamic map on:
// the red notices lie over the buttons and no click reaches one; a click on a notice
// only asks, and nothing changes in the ECU. Yes writes block 2 with adaptivity's bit
// clear and nothing else changed and takes the notices down: the buttons, in sight and
// in use, edit, and one step Up on point 3 writes the ECU's table with that point
// moved and the rest as it was. The restore sets the bit back in the ECU and puts the
// notices back.
TEST(PaginaModellazione, SospensioneModificaERipristinoNellaMemoriaDellaEcu) {
  Banco b(1);
  const double passo = b.c->Tabelle.PassoIniezione;
  ASSERT_GT(passo, 0);
  // The ECU's own line in its table.
  RecMatricePuntiMod propria;
  ModModellazione::DisponiMatriceModDefault(propria);
  propria.Offset = 0.52f;
  ModModellazione::NormalizzaPuntiMod(propria);
  TabelleSecondaLinea::TabellaCorrezione_t curva{};
  ModZU315::CalcolaCurvaCorrezione(curva, propria);
  const Parole parole = InParole(curva, passo);
  ScriviTabellaSim(b, parole);
  b.sim->Accedi([](SimEcu::ModelloEcu& e) {
    e.SecondaLinea().Blocco2()[CampiSecondaLinea::Blocco2::OPZIONI] = static_cast<char>(0x11);
  });
  b.f = ZU740::Avvia(*b.c, *b.fabbrica);
  ASSERT_TRUE(b.f);
  ASSERT_TRUE(Attendi([&] { return b.c->Richieste.EcuVerificata && b.c->Comm.ComState == COM_LIBERA; }, 5000));
  ASSERT_TRUE(Attendi([&] { return b.c->Dati.Blocco2.OpzioniBlocco2 == 0x11; }, 5000));
  auto blocco2 = [&] {
    std::string m;
    b.sim->Accedi([&](SimEcu::ModelloEcu& e) { m = e.SecondaLinea().Blocco2(); });
    return m;
  };
  std::string atteso = blocco2();
  FrmModellazione* p = b.Pagina<FrmModellazione>(IdPagina::Modellazione);
  ASSERT_TRUE(p);
  ASSERT_TRUE(Attendi([&] { return p->Logica().ModelloDallaEcu(); }, 5000));
  RecMatricePuntiMod& m = p->Logica().Modello();
  const RecMatricePuntiMod dallaEcu = m;
  auto* pnt = p->findChild<QWidget*>("FrmModPnt");
  ASSERT_TRUE(pnt);
  for (QLabel* w : p->TxtWarnigMap) EXPECT_TRUE(w->isVisibleTo(p));
  EXPECT_FALSE(pnt->isEnabled());

  // A click where the arrow lies meets the notice over it: the prompt, and nothing else.
  QPushButton* su = p->Frecce[static_cast<size_t>(ModModellazione::PulsanteMod::Up)];
  ASSERT_TRUE(p->TxtWarnigMap[0]->geometry().contains(su->mapTo(p, su->rect().center())));
  ControlloTesti::ClicAlCentro(*su);
  auto* prompt = b.f->findChild<FrmAbilAutoAdat*>("FrmAbilAutoAdat");
  ASSERT_TRUE(prompt);
  ASSERT_TRUE(prompt->isVisible());
  EXPECT_EQ(m.YShift, dallaEcu.YShift);
  EXPECT_DOUBLE_EQ(b.c->Richieste.RitardoScritturaCorrezione, 0);
  EXPECT_EQ(b.c->Dati.ModificheBlocco2.OpzioniBlocco2, 0);
  Pausa(600);
  EXPECT_EQ(blocco2(), atteso);
  EXPECT_EQ(TabellaSim(b), parole);

  // Yes: the notices down, the buttons in sight; adaptivity's bit alone cleared.
  b.messaggi.Svuota();
  Clicca(prompt->CmdSi);
  for (QLabel* w : p->TxtWarnigMap) EXPECT_FALSE(w->isVisibleTo(p));
  EXPECT_TRUE(pnt->isEnabled());
  atteso[CampiSecondaLinea::Blocco2::OPZIONI] = static_cast<char>(0x10);
  ASSERT_TRUE(Attendi([&] { return blocco2() == atteso && b.c->Dati.Blocco2.OpzioniBlocco2 == 0x10; }, 6000))
      << int(static_cast<uint8_t>(blocco2()[CampiSecondaLinea::Blocco2::OPZIONI]));
  Pausa(800);  // the check of the suspension has run
  EXPECT_TRUE(prompt->isVisible());
  EXPECT_TRUE(prompt->Ridotto());
  EXPECT_TRUE(b.messaggi.Mostrati().empty()) << b.UltimoMessaggio();
  const auto coperti = ControlloTesti::PulsantiCoperti(*p);
  EXPECT_TRUE(coperti.empty()) << ControlloTesti::Elenco(coperti);

  // One step Up on point 3: the ECU's table with that point moved, the rest unchanged.
  Clicca(p->TxtXPos[2]);
  ASSERT_EQ(p->Logica().GetSelPunto(), 3);
  ControlloTesti::ClicAlCentro(*su);
  RecMatricePuntiMod mosso = dallaEcu;
  ASSERT_TRUE(ModModellazione::PassoModifica(mosso, ModModellazione::PulsanteMod::Up, 3));
  ModZU315::AggiornaPuntiMod(mosso);
  EXPECT_EQ(m.YShift[3], mosso.YShift[3]);
  TabelleSecondaLinea::TabellaCorrezione_t attesa = DaParole(parole, passo);
  ModZU315::CalcolaCurvaCorrezione(attesa, mosso);
  ASSERT_TRUE(Attendi([&] { return ParoleDi(TabellaSim(b), attesa, passo); }, 6000))
      << "entry 40: " << TabellaSim(b)[40] << " for " << attesa[40] / passo;
  const Parole dopo = TabellaSim(b);
  int cambiate = 0;
  for (size_t k = 0; k < dopo.size(); ++k) {
    if (dopo[k] == parole[k]) continue;
    ++cambiate;
    const float x = static_cast<float>(k) * 0.128f;
    EXPECT_TRUE(k < 182 && x > mosso.X[2] && x < mosso.X[4]) << "entry " << k << " changed";
  }
  EXPECT_GT(cambiate, 0);
  EXPECT_EQ(blocco2(), atteso);

  // The restore: the bit set back in the ECU, the notices up again.
  Clicca(prompt->CmdRipristina);
  EXPECT_FALSE(prompt->isVisible());
  for (QLabel* w : p->TxtWarnigMap) EXPECT_TRUE(w->isVisibleTo(p));
  EXPECT_FALSE(pnt->isEnabled());
  atteso[CampiSecondaLinea::Blocco2::OPZIONI] = static_cast<char>(0x11);
  ASSERT_TRUE(Attendi([&] { return blocco2() == atteso && b.c->Dati.Blocco2.OpzioniBlocco2 == 0x11; }, 6000))
      << int(static_cast<uint8_t>(blocco2()[CampiSecondaLinea::Blocco2::OPZIONI]));
  EXPECT_EQ(b.c->Dati.ModificheBlocco2.OpzioniBlocco2, 0x00);
  EXPECT_FALSE(p->Sospensione().PromptAperto);
}

// The page shown before the ECU's first reading, with adaptivity and the dynamic map
// on in the ECU, and never opened again: once the reading has landed the frames are
// locked under the notices and a click on an arrow only asks; the dynamic map turned
// off in the ECU takes the lock down at the next poll of block 2, turned on puts it back.
TEST(PaginaModellazione, BloccoDallaPrimaLetturaEDalleOpzioniDelBlocco2) {
  Banco b(1);
  auto opzioniEcu = [&](uint8_t o) {
    b.sim->Accedi([o](SimEcu::ModelloEcu& e) {
      e.SecondaLinea().Blocco2()[CampiSecondaLinea::Blocco2::OPZIONI] = static_cast<char>(o);
    });
  };
  opzioniEcu(0x11);
  b.f = ZU740::Avvia(*b.c, *b.fabbrica);
  ASSERT_TRUE(b.f);
  FrmModellazione* p = b.Pagina<FrmModellazione>(IdPagina::Modellazione);
  ASSERT_TRUE(p);
  ASSERT_TRUE(b.f->Stato().LetturaInizialeInCorso);
  ASSERT_EQ(b.c->Dati.Blocco2.OpzioniBlocco2, 0);
  auto* pnt = p->findChild<QWidget*>("FrmModPnt");
  auto* linea = p->findChild<QWidget*>("FrmModLine");
  ASSERT_TRUE(pnt && linea);
  auto bloccata = [&] {
    bool avvisi = true;
    for (QLabel* w : p->TxtWarnigMap) avvisi = avvisi && w->isVisibleTo(p);
    return avvisi && !pnt->isEnabled() && !linea->isEnabled();
  };
  auto libera = [&] {
    bool avvisi = false;
    for (QLabel* w : p->TxtWarnigMap) avvisi = avvisi || w->isVisibleTo(p);
    return !avvisi && pnt->isEnabled() && linea->isEnabled();
  };
  ASSERT_TRUE(libera());

  ASSERT_TRUE(Attendi([&] { return !b.f->Stato().LetturaInizialeInCorso; }, 8000));
  ASSERT_EQ(b.c->Dati.Blocco2.OpzioniBlocco2, 0x11);
  EXPECT_TRUE(bloccata());
  ASSERT_TRUE(Attendi([&] { return p->Logica().ModelloDallaEcu(); }, 5000));
  const RecMatricePuntiMod dallaEcu = p->Logica().Modello();
  QPushButton* su = p->Frecce[static_cast<size_t>(ModModellazione::PulsanteMod::Up)];
  ControlloTesti::ClicAlCentro(*su);
  auto* prompt = b.f->findChild<FrmAbilAutoAdat*>("FrmAbilAutoAdat");
  ASSERT_TRUE(prompt);
  EXPECT_TRUE(prompt->isVisible());
  EXPECT_EQ(p->Logica().Modello().YShift, dallaEcu.YShift);
  EXPECT_DOUBLE_EQ(b.c->Richieste.RitardoScritturaCorrezione, 0);
  EXPECT_EQ(b.c->Dati.ModificheBlocco2.OpzioniBlocco2, 0);
  Clicca(prompt->CmdNo);
  EXPECT_FALSE(prompt->isVisible());

  opzioniEcu(0x01);
  EXPECT_TRUE(Attendi([&] { return b.c->Dati.Blocco2.OpzioniBlocco2 == 0x01 && libera(); }, 3000));
  opzioniEcu(0x11);
  EXPECT_TRUE(Attendi([&] { return b.c->Dati.Blocco2.OpzioniBlocco2 == 0x11 && bloccata(); }, 3000));
}

// The adaptivity prompt in both languages, asking and as its restore button, with the
// main window at its minimum size and at 1280 x 1000: the main window's caption, its
// texts the dictionary's, whole, and its buttons reachable; it opens centred on the
// main window.
TEST(PaginaModellazione, PromptAdattivitaTestiInteriEPulsantiScoperti) {
  for (const std::string& lingua : TestiFinestreZU740::LINGUE) {
    Opzioni o;
    o.FileLng = {"Italiano.diz"};
    Banco b(0, o);
    TestiFinestreZU740::ScegliLingua(b, lingua);
    b.c->Comm.ComState = COM_OFFLINE;
    b.f = b.fabbrica->CreaFinestraPrincipale();
    b.f->show();
    QApplication::processEvents();
    ASSERT_EQ(b.f->SstMain->tabText(0).startsWith("Taratura"), lingua == "Italiano.diz");
    b.c->Dati.Blocco2.OpzioniBlocco2 = 0x11;
    FrmModellazione* p = b.Pagina<FrmModellazione>(IdPagina::Modellazione);
    ASSERT_TRUE(p);
    for (const QSize dimensione : {b.f->minimumSize(), QSize(1280, 1000)}) {
      b.f->resize(dimensione);
      b.f->move(100, 60);
      QApplication::processEvents();
      const std::string dove = lingua + " " + std::to_string(b.f->width()) + "x" + std::to_string(b.f->height());
      ControlloTesti::ClicAlCentro(*p->TxtWarnigMap[1]);
      auto* prompt = b.f->findChild<FrmAbilAutoAdat*>("FrmAbilAutoAdat");
      ASSERT_TRUE(prompt && prompt->isVisible()) << dove;
      const QPoint scarto = prompt->frameGeometry().center() - b.f->frameGeometry().center();
      EXPECT_LE(std::abs(scarto.x()), 2) << dove;
      EXPECT_LE(std::abs(scarto.y()), 2) << dove;
      for (const bool ridotto : {false, true}) {
        if (ridotto) {
          Clicca(prompt->CmdSi);
          // 300 and 600 twips from the main window's corner.
          EXPECT_EQ(prompt->frameGeometry().topLeft(), b.f->frameGeometry().topLeft() + QPoint(20, 40)) << dove;
        }
        ASSERT_EQ(prompt->Ridotto(), ridotto);
        const std::string qui = dove + (ridotto ? " restore" : "");
        EXPECT_EQ(prompt->windowTitle().toStdString(), b.f->windowTitle().toStdString()) << qui;
        const auto difetti = TestiFinestreZU740::Difetti(*prompt);
        EXPECT_TRUE(difetti.empty()) << qui << ":" << ControlloTesti::Elenco(difetti);
        const auto fuori = TestiFinestreZU740::TestiFuoriDizionario(*prompt, *b.c);
        EXPECT_TRUE(fuori.empty()) << qui << ", not in the dictionary:" << ControlloTesti::Elenco(fuori);
      }
      Clicca(prompt->CmdRipristina);
      ASSERT_FALSE(prompt->isVisible());
    }
  }
}

// Reported figure: one step of a held button with its repaint, against the fastest
// repeat (about 11 ms). Runs alone.
TEST(PaginaModellazione, PrestazioniPassoConRidisegno) {
  Banco b(0);
  b.c->Comm.ComState = COM_OFFLINE;  // the installer works offline
  b.f = b.fabbrica->CreaFinestraPrincipale();
  b.f->show();
  QApplication::processEvents();
  FrmModellazione* p = b.Pagina<FrmModellazione>(IdPagina::Modellazione);
  ASSERT_TRUE(p);
  std::vector<double> tempi;
  for (int serie = 0; serie < 4; ++serie) {
    ModModellazione::DisponiMatriceModDefault(p->Logica().Modello());
    ASSERT_TRUE(p->Logica().Premi(ModModellazione::PulsanteMod::AlfaUp));
    p->Canvas()->repaint();
    for (int i = 0; i < 50; ++i) {
      QElapsedTimer t;
      t.start();
      const auto pausa = p->Logica().Ripeti();
      p->Canvas()->repaint();
      tempi.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
      if (!pausa) break;
    }
    p->Logica().Rilascia();
  }
  std::sort(tempi.begin(), tempi.end());
  const double mediana = tempi[tempi.size() / 2], peggiore = tempi.back();
  std::printf("held step with repaint: median %.3f ms, worst %.3f ms over %zu steps\n", mediana, peggiore, tempi.size());
  EXPECT_LT(mediana, 5.0 * LimitiTempo::LENTEZZA);
}

// The page as the ECU's state and the window's extended view set it: with the dynamic
// map on at opening the point and line frames are locked, white, under the two red
// notices; the extended view (Ctrl+Shift+Alt+X) shows "Modl" and the comparison box;
// the trail follows the General page's histories, capped at 20 and 31 ms.
TEST(PaginaModellazione, BloccoVistaEstesaEScia) {
  Banco b(0);
  b.c->Comm.ComState = COM_OFFLINE;
  b.f = b.fabbrica->CreaFinestraPrincipale();
  b.f->show();
  QApplication::processEvents();
  b.c->Dati.Blocco2.OpzioniBlocco2 = CampiSecondaLinea::Blocco2::BIT_MAPPA_DINAMICA;
  FrmModellazione* p = b.Pagina<FrmModellazione>(IdPagina::Modellazione);
  ASSERT_TRUE(p);
  auto* pnt = p->findChild<QWidget*>("FrmModPnt");
  auto* linea = p->findChild<QWidget*>("FrmModLine");
  ASSERT_TRUE(pnt && linea);
  EXPECT_FALSE(pnt->isEnabled());
  EXPECT_FALSE(linea->isEnabled());
  for (QLabel* w : p->TxtWarnigMap) {
    EXPECT_TRUE(w->isVisibleTo(p));
    EXPECT_FALSE(w->text().isEmpty());
  }
  // The warning covers the arrows' side of the point frame; with adaptivity off there
  // is nothing to suspend, and a click on it asks nothing.
  const QRect avviso = p->TxtWarnigMap[0]->geometry();
  const QRect su = p->Frecce[static_cast<size_t>(ModModellazione::PulsanteMod::Up)]->geometry().translated(pnt->pos());
  EXPECT_TRUE(avviso.contains(su.center()));
  ControlloTesti::ClicAlCentro(*p->TxtWarnigMap[0]);
  const auto* prompt = b.f->findChild<FrmAbilAutoAdat*>("FrmAbilAutoAdat");
  EXPECT_FALSE(prompt && prompt->isVisible());
  // Opened again with the map off: unlocked.
  b.c->Dati.Blocco2.OpzioniBlocco2 = 0;
  b.f->SstMain->setCurrentIndex(static_cast<int>(IdPagina::Generale));
  b.Pagina<FrmModellazione>(IdPagina::Modellazione);
  EXPECT_TRUE(pnt->isEnabled());
  for (QLabel* w : p->TxtWarnigMap) EXPECT_FALSE(w->isVisibleTo(p));

  // The extended view.
  EXPECT_FALSE(p->CmdComputeModl->isVisibleTo(p));
  EXPECT_FALSE(p->ChkSampleTara->isVisibleTo(p));
  const Qt::KeyboardModifiers tutti = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
  QTest::keyClick(b.f.get(), Qt::Key_X, tutti);
  EXPECT_TRUE(p->CmdComputeModl->isVisibleTo(p));
  EXPECT_TRUE(p->ChkSampleTara->isVisibleTo(p));
  EXPECT_TRUE(p->Grafico().ShpPunti()[0].visibile);

  // The trail: the newest live point, capped on the plot's edges.
  auto* generale = dynamic_cast<PaginaGenerale*>(b.f->Pagina(IdPagina::Generale));
  ASSERT_TRUE(generale);
  auto& live = const_cast<StatoLiveGenerale&>(generale->StatoLive());
  live.StoricoTempoBenzina1[0] = 25;
  live.StoricoTempoGas1[0] = 6.5;
  live.StoricoTempoBenzina1[1] = 4;
  live.StoricoTempoGas1[1] = 40;
  p->Evento(EventoFinestra::Passo8, true);
  const auto& geo = p->Grafico().Geo();
  const auto& scia = p->Grafico().ShpInjTimeMod();
  auto centro = [](const GraficoMod::FormaGrafico& f) {
    return std::pair{f.posto.left + f.posto.width / 2, f.posto.top + f.posto.height / 2};
  };
  EXPECT_NEAR(centro(scia[0]).first, geo.Left(20), 1.0);
  EXPECT_NEAR(centro(scia[0]).second, geo.Top(6.5), 1.0);
  EXPECT_NEAR(centro(scia[1]).first, geo.Left(4), 1.0);
  EXPECT_NEAR(centro(scia[1]).second, geo.Top(31), 1.0);

  // The extended view's calibration points come from the guided calibration's record.
  auto* taratura = dynamic_cast<FrmTaratura*>(b.f->Pagina(IdPagina::Taratura));
  ASSERT_TRUE(taratura);
  LogicaTaratura& record = taratura->Gestore().Logica();
  record.TBenMin = 3;
  record.CorrMin = 0.5;
  p->Evento(EventoFinestra::Passo8, true);
  EXPECT_TRUE(p->Grafico().ShpPmin().visibile);
  EXPECT_NEAR(centro(p->Grafico().ShpPmin()).first, geo.Left(3), 1.0);
  EXPECT_NEAR(centro(p->Grafico().ShpPmin()).second, geo.Top(3.5), 1.0);
}

namespace {

// The page offline, built by the program's factory with the dictionary of that
// language loaded (its captions on the controls).
Opzioni ConItaliano() {
  Opzioni o;
  o.FileLng = {"Italiano.diz"};
  return o;
}

struct BancoLingua : Banco {
  explicit BancoLingua(const std::string& diz = "English.diz") : Banco(0, ConItaliano()) {
    cartella.Scrivi("ZU740/LNG/diz.con", radice + "\\lng\\" + diz + "\r\n");
    EXPECT_TRUE(ModDiz::CaricaDizionarioAvvio(*c));
    c->Comm.ComState = COM_OFFLINE;
    ModZU315::CaricaCostantiConfigScale(*c);
    f = fabbrica->CreaFinestraPrincipale();
    f->show();
    QApplication::processEvents();
  }
  FrmModellazione* Modellazione() {
    QTest::keyClick(f.get(), Qt::Key_F6);
    return dynamic_cast<FrmModellazione*>(f->Pagina(IdPagina::Modellazione));
  }
};

bool TuttoVisibile(const GraficoMod::ModelloGraficoMod& g, std::initializer_list<int> punti,
                   std::initializer_list<int> segmenti) {
  for (int i : punti)
    if (!g.LblPntMod()[static_cast<size_t>(i)].visibile) return false;
  for (int i : segmenti)
    if (!g.LineRMod()[static_cast<size_t>(i)].visibile) return false;
  return true;
}

}  // namespace

// The resets move the points: the moved labels and segments are hidden and then come
// back one after another until all are drawn again, for the full reset after Alfa was
// held down to 0.00 and for the line reset after two points were moved.
TEST(PaginaModellazione, ResetRidisegnaPuntiESegmenti) {
  BancoLingua b;
  FrmModellazione* p = b.Modellazione();
  ASSERT_TRUE(p);
  RecMatricePuntiMod& m = p->Logica().Modello();
  const auto& g = p->Grafico();
  QPushButton* alfaDown = p->Frecce[static_cast<size_t>(ModModellazione::PulsanteMod::AlfaDown)];
  QTest::mousePress(alfaDown, Qt::LeftButton, {}, alfaDown->rect().center());
  ASSERT_TRUE(Attendi([&] { return m.Alfa < 0.005f; }, 8000)) << m.Alfa;
  QTest::mouseRelease(alfaDown, Qt::LeftButton, {}, alfaDown->rect().center());
  EXPECT_EQ(p->TxtALfaPos->text().toStdString(), "0" + b.c->SeparatoreDecimale + "00");

  b.messaggi.Rispondi(RispostaMessaggio::Si);
  Clicca(p->CmdReset);
  EXPECT_EQ(m.Alfa, 1.0f);
  EXPECT_TRUE(Attendi(
      [&] {
        return TuttoVisibile(g, {0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 4, 5, 6});
      },
      3000))
      << "label 7 " << g.LblPntMod()[7].visibile << ", segment 6 " << g.LineRMod()[6].visibile;

  QPushButton* up = p->Frecce[static_cast<size_t>(ModModellazione::PulsanteMod::Up)];
  for (int riga : {0, 1}) {
    Clicca(p->TxtXPos[static_cast<size_t>(riga)]);
    for (int i = 0; i < 4; ++i) Clicca(up);
  }
  ASSERT_GT(m.YShift[2], 0.3f);
  const float alfa = m.Alfa, offset = m.Offset;
  b.messaggi.Rispondi(RispostaMessaggio::Si);
  Clicca(p->CmdResetLine);
  EXPECT_EQ(m.YShift[1], 0.0f);
  EXPECT_EQ(m.YShift[2], 0.0f);
  EXPECT_EQ(m.Alfa, alfa);
  EXPECT_EQ(m.Offset, offset);
  EXPECT_TRUE(Attendi(
      [&] {
        return TuttoVisibile(g, {0, 1, 2, 3}, {0, 1, 2});
      },
      3000))
      << "label 1 " << g.LblPntMod()[1].visibile << ", label 2 " << g.LblPntMod()[2].visibile;
}

// The two horizontal arrows: each stands on the side it points to and moves the point
// that way (CmdLeft, at the right, to longer petrol times).
TEST(PaginaModellazione, FrecceOrizzontaliVersoDoveMuovono) {
  BancoLingua b;
  FrmModellazione* p = b.Modellazione();
  ASSERT_TRUE(p);
  RecMatricePuntiMod& m = p->Logica().Modello();
  QPushButton* sinistra = p->Frecce[static_cast<size_t>(ModModellazione::PulsanteMod::Left)];
  QPushButton* destra = p->Frecce[static_cast<size_t>(ModModellazione::PulsanteMod::Right)];
  const struct {
    QPushButton* b;
    QPushButton* altro;
    const char* freccia;
    int verso;  // +1 right, -1 left
  } casi[] = {{sinistra, destra, "\u25B6", +1}, {destra, sinistra, "\u25C0", -1}};
  for (const auto& k : casi) {
    const std::string nome = k.b->objectName().toStdString();
    EXPECT_EQ(k.b->text(), QString::fromUtf8(k.freccia)) << nome;
    EXPECT_EQ((k.b->geometry().center().x() > k.altro->geometry().center().x()) ? 1 : -1, k.verso) << nome;
    Clicca(p->TxtXPos[2]);
    const float x = m.X[3];
    const double left = p->Grafico().LblPntMod()[3].posto.left;
    Clicca(k.b);
    EXPECT_EQ(m.X[3] > x ? 1 : -1, k.verso) << nome;
    EXPECT_EQ(p->Grafico().LblPntMod()[3].posto.left > left ? 1 : -1, k.verso) << nome;
  }
}

// The column's headings, row numbers, combo labels and the x-axis title carry their
// dictionary captions in both languages (and the plot its legend), and the line reset's
// question says that the points go back on the line while Alfa and Offset stay; in the
// normal, the extended and the locked view, at the window's minimum size and at
// 1280 x 1000, no text of the page is cut (nor one the plot paints, its legend clear of
// the 20 ms line), the red notices show their whole text and every button takes its own
// clicks.
TEST(PaginaModellazione, DidascalieETestiInteriNelleDueLingue) {
  const struct {
    const char* diz;
    const char* retta;  // the line, as the line reset's question names it
    const char* magro;  // the plot's legend
    const char* ricco;
    std::vector<std::pair<const char*, const char*>> testi;
  } lingue[] = {{"English.diz",
                 "line",
                 "Lean",
                 "Rich",
                 {{"FrmModPnt", "Point"},
                  {"LblPlace", "Place"},
                  {"LblEnrich", "Enrich. (ms)"},
                  {"FrmModLine", "Modeling line"},
                  {"LblAlfa", "Alfa"},
                  {"LblOffset", "Offset"},
                  {"LblBadBit_2", "Sensitivity (ms)"},
                  {"LblMinOn_2", "Min. opening (ms)"},
                  {"TxtPetrolMod", "Petrol"}}},
                {"Italiano.diz",
                 "retta",
                 "Magro",
                 "Ricco",
                 {{"FrmModPnt", "Punto"},
                  {"LblPlace", "Posizione"},
                  {"LblEnrich", "Arricch. (ms)"},
                  {"FrmModLine", "Retta di modellazione"},
                  {"LblAlfa", "Alfa"},
                  {"LblOffset", "Offset"},
                  {"LblBadBit_2", "Sensibilit\u00E0 (ms)"},
                  {"LblMinOn_2", "Apertura minima (ms)"},
                  {"TxtPetrolMod", "Benzina"}}}};
  for (const auto& l : lingue) {
    BancoLingua b(l.diz);
    FrmModellazione* p = b.Modellazione();
    ASSERT_TRUE(p) << l.diz;
    // The plot's legend in this language.
    EXPECT_EQ(p->Grafico().LblLean().testo, l.magro) << l.diz;
    EXPECT_EQ(p->Grafico().LblRich().testo, l.ricco) << l.diz;
    for (const auto& [nome, testo] : l.testi) {
      QWidget* w = p->findChild<QWidget*>(nome);
      ASSERT_TRUE(w) << l.diz << ": " << nome;
      const auto* g = qobject_cast<QGroupBox*>(w);
      const auto* e = qobject_cast<QLabel*>(w);
      EXPECT_EQ(g ? g->title() : e ? e->text() : QString(), QString::fromUtf8(testo)) << l.diz << ": " << nome;
      EXPECT_TRUE(w->isVisibleTo(p)) << nome;
    }
    // The x-axis title under the plot's bottom right, clear of its numbers.
    const QRect grafico = p->Canvas()->geometry();
    EXPECT_GE(p->TxtPetrolMod->geometry().top(), grafico.bottom());
    EXPECT_NEAR(p->TxtPetrolMod->geometry().right(), grafico.right(), 2);
    for (size_t i = 0; i < p->LblXPos.size(); ++i) {
      ASSERT_TRUE(p->LblXPos[i]);
      EXPECT_EQ(p->LblXPos[i]->text(), QString::number(i + 1));
      // Level with its row, at its left.
      EXPECT_EQ(p->LblXPos[i]->geometry().center().y(), p->TxtXPos[i]->geometry().center().y());
      EXPECT_LT(p->LblXPos[i]->geometry().right(), p->TxtXPos[i]->geometry().left());
    }
    // The line reset's question says what it does and what it keeps (answered No).
    b.messaggi.Rispondi(RispostaMessaggio::No);
    Clicca(p->CmdResetLine);
    const std::string domanda = b.UltimoMessaggio();
    for (const char* parola : {l.retta, "Alfa", "Offset"})
      EXPECT_NE(domanda.find(parola), std::string::npos) << l.diz << ": " << domanda;

    // Normal, then extended, then locked by the dynamic map (its red notices shown).
    const Qt::KeyboardModifiers tutti = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    for (const int vista : {0, 1, 2}) {
      const bool estesa = vista > 0;
      if (vista == 1) QTest::keyClick(b.f.get(), Qt::Key_X, tutti);
      if (vista == 2) {
        b.c->Dati.Blocco2.OpzioniBlocco2 = CampiSecondaLinea::Blocco2::BIT_MAPPA_DINAMICA;
        b.f->SstMain->setCurrentIndex(static_cast<int>(IdPagina::Generale));
        ASSERT_EQ(b.Modellazione(), p);
        ASSERT_TRUE(p->TxtWarnigMap[1]->isVisible());
      }
      ASSERT_EQ(p->CmdComputeModl->isVisibleTo(p), estesa);
      for (const QSize misura : {b.f->minimumSize(), QSize(1280, 1000)}) {
        b.f->resize(misura);
        QApplication::processEvents();
        const std::string dove = std::string(l.diz) +
                                 (vista == 2 ? ", locked"
                                  : estesa   ? ", extended"
                                             : ", normal") +
                                 " view, " + std::to_string(b.f->width()) + "x" + std::to_string(b.f->height());
        // No text cut, the plot's painted ones included, no button covered.
        const auto difetti = TestiFinestreZU740::Difetti(*p);
        EXPECT_TRUE(difetti.empty()) << dove << ":" << ControlloTesti::Elenco(difetti);
        // The red notices show their whole text.
        for (QLabel* w : p->TxtWarnigMap) {
          if (!w->isVisible()) continue;
          const QRect area = w->contentsRect();
          const QRect serve = w->fontMetrics().boundingRect(area, Qt::TextWordWrap | Qt::AlignCenter, w->text());
          EXPECT_LE(serve.height(), area.height()) << dove << ": " << w->objectName().toStdString();
        }
      }
    }
  }
}

// Every number the page writes (the boxes, the point labels' tool tips) takes the
// tool's one decimal separator: the one the start-up reads from the locale, or the
// one the tool holds, never the shared writers' default of before.
TEST(PaginaModellazione, UnSoloSeparatoreDecimale) {
  const std::string primo = ModGlobFunct::SeparatoreDecimale();
  const std::string locale = ModGlobFunct::LeggiImpostazioneLocale(0, 14);
  for (const char* caso : {"start-up", ",", "."}) {
    Banco b(0);
    const std::string tenuto = caso;
    if (tenuto == "start-up") {
      ModGlobFunct::ImpostaSeparatoreDecimale(locale == "," ? "." : ",");
      ASSERT_TRUE(ModGlobFunct::InizializzaProgramma(*b.c, [&] { b.f = b.fabbrica->CreaFinestraPrincipale(); }));
      EXPECT_EQ(b.c->SeparatoreDecimale, locale.empty() ? "," : locale);
    } else {
      b.c->SeparatoreDecimale = tenuto;
      ModGlobFunct::ImpostaSeparatoreDecimale(tenuto == "," ? "." : ",");
      b.f = b.fabbrica->CreaFinestraPrincipale();
    }
    b.c->Comm.ComState = COM_OFFLINE;
    b.f->show();
    QApplication::processEvents();
    const std::string s = b.c->SeparatoreDecimale;
    FrmModellazione* p = b.Pagina<FrmModellazione>(IdPagina::Modellazione);
    ASSERT_TRUE(p) << caso;
    ModModellazione::DisponiMatriceModDefault(p->Logica().Modello());
    p->Logica().Ridisegna(false);
    EXPECT_EQ(p->TxtALfaPos->text().toStdString(), "1" + s + "00") << caso;
    EXPECT_EQ(p->TxtXPos[0]->text().toStdString(), "1" + s + "5") << caso;
    EXPECT_EQ(p->TxtYPos[0]->text().toStdString(), "0" + s + "00") << caso;
    EXPECT_EQ(p->Grafico().LblPntMod()[3].suggerimento, "P3 (4" + s + "0 ; 4" + s + "0)") << caso;
  }
  ModGlobFunct::ImpostaSeparatoreDecimale(primo);
}

// Alfa Up held while a first reading completes (a reconnection, a configuration sent):
// the model stays the installer's edit, and is not swapped for the ECU's table under
// the held arrow.
TEST(PaginaModellazione, PrimaLetturaNonCambiaIlModelloSottoLaFrecciaTenuta) {
  Banco b(1);
  b.f = ZU740::Avvia(*b.c, *b.fabbrica);
  ASSERT_TRUE(b.f);
  ASSERT_TRUE(Attendi([&] { return b.c->Richieste.EcuVerificata && b.c->Comm.ComState == COM_LIBERA; }, 5000));
  auto letto = [&] {
    const RichiesteEcu& r = b.c->Richieste;
    return !r.RICH_LEGGI_BLOCCO2 && !r.RICH_LEGGI_BLOCCO3 && !r.RICH_LEGGI_TABELLA_COR &&
           !b.c->Dati.RicaricaPagineBlocco3;
  };
  ASSERT_TRUE(Attendi(letto, 5000));
  FrmModellazione* p = b.Pagina<FrmModellazione>(IdPagina::Modellazione);
  ASSERT_TRUE(p);
  RecMatricePuntiMod& m = p->Logica().Modello();
  ASSERT_TRUE(Attendi([&] { return p->Logica().ModelloDallaEcu(); }, 5000));
  const float alfaEcu = m.Alfa;

  QPushButton* alfaUp = p->Frecce[static_cast<size_t>(ModModellazione::PulsanteMod::AlfaUp)];
  QTest::mousePress(alfaUp, Qt::LeftButton, {}, alfaUp->rect().center());
  Pausa(300);
  ASSERT_TRUE(p->Logica().RipetizioneAttiva());
  const float tenuto = m.Alfa;
  ASSERT_GT(tenuto, alfaEcu);
  b.c->Dati.RicaricaPagineBlocco3 = true;
  EXPECT_TRUE(Attendi([&] { return !b.c->Dati.RicaricaPagineBlocco3; }, 5000));
  EXPECT_TRUE(p->Logica().RipetizioneAttiva());
  EXPECT_GE(m.Alfa, tenuto);
  QTest::mouseRelease(alfaUp, Qt::LeftButton, {}, alfaUp->rect().center());
  EXPECT_GE(m.Alfa, tenuto);
}
