// The per-injector offsets popup in the main window: the rows, bank boxes, locks and
// flag it shows for a cylinder count and byte 14, its layout, the lists its buttons
// write and the bank byte its boxes post, its guards, its hidden panel chord, its
// captions, and how it opens and closes in front of the diagnosis page.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QToolButton>

#include "common/ModGlobFunct.h"
#include "common/ui/Twips.h"
#include "main/pages/injection/LogicaIniettori.h"
#include "tests/main/pages/injection/BancoIniezione.h"
#include "tests/support/GestoTastiera.h"

namespace {

constexpr const char* M = "[Frm_InjSet]";

std::string Testo(const QLabel* l) { return l->text().toStdString(); }
int Top(const QWidget* w) { return Twips::GeometriaTwips(*w).top(); }

// n cylinders, every injector enabled, the given offsets and bank byte.
void Prepara(BancoIniezione& b, int n, uint8_t banco, std::vector<int> correzioni = {}) {
  b.B(BLOCCO_CONFIGURAZIONE, 1, n);
  for (int i = 0; i < 8; ++i) {
    b.B(BLOCCO_CONFIGURAZIONE, 16 - i, 3);
    b.B(BLOCCO_CONFIGURAZIONE, 24 - i, i < static_cast<int>(correzioni.size()) ? correzioni[static_cast<size_t>(i)] : 0);
  }
  b.Modello().ByteConfig[14] = banco;
}

// The popup on screen in front of the diagnosis page, laid out for the block table.
FrmInjSetPopUp& Apri(BancoIniezione& b) {
  b.finestra->SelezioneScheda(SCHEDA_DIAGNOSI_INIETTORI);
  QApplication::processEvents();
  b.Comandi().SlotComandoPendente = 0;  // the page change's block-3 read
  FrmInjSetPopUp& p = b.Popup();
  p.Form_Resize();
  return p;
}

void Tasto(QWidget& w, int tasto, Qt::KeyboardModifiers mod = Qt::NoModifier) {
  QKeyEvent e(QEvent::KeyRelease, tasto, mod);
  QCoreApplication::sendEvent(&w, &e);
}

// Answers the adaptivity question at once with `stato` (SOSPENSIONE_*).
class ServiziAdattivita final : public ServiziPagine {
 public:
  ServiziAdattivita(DatiServiziModulo& d, uint8_t stato) : d_(d), stato_(stato) {}
  bool MostraSospensioneAdattivita() override {
    ++Domande;
    d_.StatoSospensioneAdattivita = stato_;
    return true;
  }
  int Domande = 0;

 private:
  DatiServiziModulo& d_;
  uint8_t stato_;
};

}  // namespace

TEST(FrmInjSetPopUp, RigheBandieraEAltezzaPerNumeroDiCilindri) {
  BancoIniezione b;
  struct Caso {
    int n;
    bool bandiera;
    int primaRiga, ultimaRiga;  // rows beside the flag
  };
  const Caso casi[] = {{4, false, 0, 0}, {1, false, 0, 0}, {6, true, 3, 5}, {7, true, 4, 6}, {8, true, 4, 7}};
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.n);
    Prepara(b, k.n, 0);
    FrmInjSetPopUp& p = Apri(b);
    p.AggiornaSelezioni(true);
    p.Form_Resize();
    for (int i = 0; i < 8; ++i) {
      const bool v = i < k.n;
      EXPECT_EQ(!p.LblInj[i]->isHidden(), v) << i;
      EXPECT_EQ(!p.LblTimeCor[i]->isHidden(), v) << i;
      EXPECT_EQ(!p.HScrTime_P[i]->isHidden(), v) << i;
      EXPECT_EQ(!p.ChkBank[i]->isHidden(), v) << i;
      EXPECT_EQ(!p.ImhChkBank_UnLock[i]->isHidden(), v) << i;
      EXPECT_TRUE(p.ImhChkBank_Lock[i]->isHidden()) << i;
      EXPECT_TRUE(p.HScrTime[i]->isHidden()) << i;
    }
    EXPECT_EQ(!p.ImgFlag->isHidden(), k.bandiera);
    if (k.bandiera) {
      EXPECT_NEAR(Top(p.ImgFlag), Top(p.LblInj[k.primaRiga]) - 60, 15);
      const QRect f = Twips::GeometriaTwips(*p.ImgFlag);
      EXPECT_NEAR(f.left(), 45, 15);
      EXPECT_NEAR(f.width(), Twips::GeometriaTwips(*p.LblInj[0]).left() - 90, 15);
      EXPECT_NEAR(f.bottom() + 1, Top(p.LblInj[k.ultimaRiga]) + 0, 700);
    }
    // The window ends 300 + 750 twips below the last row.
    const QRect ultima = Twips::GeometriaTwips(*p.LblInj[k.n - 1]);
    EXPECT_NEAR(p.AltezzaArea(), ultima.top() + ultima.height() + 1050, 30);
  }
}

TEST(FrmInjSetPopUp, LayoutDelleColonne) {
  // The designed width: headings and the offset column as the window's width gives them.
  const LogicaIniettori::Colonne c = LogicaIniettori::CalcolaColonne(9390);
  EXPECT_DOUBLE_EQ(c.Iniettore.Left, 525);
  EXPECT_NEAR(c.Iniettore.Width, 892.05, 1e-9);
  EXPECT_NEAR(c.Benzina.Left, 525 + 892.05 + 75, 1e-9);
  EXPECT_NEAR(c.Gas.Left, c.Benzina.Destra() + 75, 1e-9);
  EXPECT_NEAR(c.Correzione.Width, 4835.85, 1e-9);
  EXPECT_NEAR(c.TimeCor.Width, 918.8115, 1e-9);
  EXPECT_NEAR(c.Barra.Left, c.TimeCor.Destra() + 48, 1e-9);  // g2 = 48.3585 rounded
  EXPECT_NEAR(c.Meno.Left, c.Barra.Left, 1e-9);
  EXPECT_NEAR(c.Piu.Left, c.Meno.Destra() + 75, 1e-9);
  EXPECT_NEAR(c.Piu.Width, c.Meno.Width - 60, 1e-9);
  EXPECT_NEAR(c.Predefinito.Left, c.Piu.Destra() + 75, 1e-9);
  EXPECT_NEAR(c.Casella.Left, c.Predefinito.Destra() + 75, 1e-9);
  EXPECT_NEAR(c.Lucchetto.Left, c.Casella.Destra() + 15, 1e-9);
  // g1 takes halves to even: 6250 / 1000 x 8 = 50 exactly, 9437.5 -> 75.5 -> 76.
  EXPECT_DOUBLE_EQ(LogicaIniettori::CalcolaColonne(9437.5).Iniettore.Left, 76 + 450);
  const LogicaIniettori::Righe r = LogicaIniettori::CalcolaRighe(6000);
  EXPECT_DOUBLE_EQ(r.TopTitoli, 180);
  EXPECT_DOUBLE_EQ(r.Altezza, 600);
  EXPECT_DOUBLE_EQ(r.Top[0], 855);
  EXPECT_DOUBLE_EQ(r.Top[3], 855 + 3 * 675);
  EXPECT_DOUBLE_EQ(*LogicaIniettori::AltezzaFinestra(r, 4), 855 + 3 * 675 + 600 + 1050);
  EXPECT_FALSE(LogicaIniettori::AltezzaFinestra(r, 0));
}

TEST(FrmInjSetPopUp, BancoCaselleLucchettiEColori) {
  BancoIniezione b;
  Prepara(b, 6, 56);
  FrmInjSetPopUp& p = Apri(b);
  for (int i = 0; i < 6; ++i) {
    const bool legato = i >= 3;
    EXPECT_EQ(p.ChkBank[i]->isChecked(), legato) << i;
    EXPECT_EQ(!p.ImhChkBank_Lock[i]->isHidden(), legato) << i;
    EXPECT_EQ(!p.ImhChkBank_UnLock[i]->isHidden(), !legato) << i;
    const QPalette pal = p.LblTimeCor[i]->palette();
    EXPECT_EQ(pal.color(QPalette::Window) == QColor(0, 192, 192), legato) << i;
    EXPECT_EQ(pal.color(QPalette::WindowText) == QColor(Qt::white), legato) << i;
  }
  b.B(BLOCCO_TEMPO_REALE, 15, 4567);
  b.B(BLOCCO_TEMPO_REALE, 7, 5210);
  b.B(BLOCCO_CONFIGURAZIONE, 21, -4);
  p.AggiornaTempiInj();
  b.Fotografa(*b.finestra, "FrmInjSetPopUp.png");

  // Bits beyond the cylinder count are lost in memory at the refresh.
  Prepara(b, 4, 0xF3);
  p.AggiornaSelezioni(true);
  EXPECT_EQ(b.Modello().ByteConfig[14], 0x03);
  EXPECT_TRUE(p.ChkBank[0]->isChecked());
  EXPECT_FALSE(p.ChkBank[4]->isChecked());
  // Eight cylinders keep every bit.
  Prepara(b, 8, 0xF3);
  p.AggiornaSelezioni(true);
  EXPECT_EQ(b.Modello().ByteConfig[14], 0xF3);
}

TEST(FrmInjSetPopUp, ColoriDeiNumeriIniettore) {
  BancoIniezione b;
  const QColor blu(0, 0, 255), rosso(255, 0, 0), verde(0, 255, 0), giallo(255, 255, 0);
  Prepara(b, 5, 0);
  b.B(BLOCCO_COLLAUDO, 6, 6);
  FrmInjSetPopUp& p = Apri(b);
  const QColor cinque[] = {blu, rosso, verde, blu, rosso, verde};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(p.LblInj[i]->palette().color(QPalette::Window), cinque[i]) << i;
  b.B(BLOCCO_COLLAUDO, 6, 8);
  p.Form_Resize();
  const QColor otto[] = {blu, rosso, verde, giallo, blu, rosso, verde, giallo};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(p.LblInj[i]->palette().color(QPalette::Window), otto[i]) << i;
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Testo(p.LblInj[i]), std::to_string(i + 1));
}

TEST(FrmInjSetPopUp, ModificheDellaCorrezione) {
  BancoIniezione b;
  struct Caso {
    const char* nome;
    int n;
    uint8_t banco;
    std::vector<int> correzioni;
    int riga;
    char tasto;  // '-', '+', '0'
    ListaScrittura atteso;
  };
  const Caso casi[] = {
      {"piu su 30 con banco 0 2 3", 4, 0x0D, {30, 5, -2, 7}, 0, '+', {{31, 24, 0}, {31, 22, 0}, {31, 21, 0}}},
      {"meno su -30, nessun limite", 4, 0, {0, -30}, 1, '-', {{-31, 23, 0}}},
      {"predefinito senza banco", 4, 0x0C, {0, 0, 9, 4}, 1, '0', {{0, 23, 0}}},
      {"predefinito nel banco", 4, 0x0C, {0, 0, 9, 4}, 3, '0', {{0, 21, 0}, {0, 22, 0}}},
      {"riga 7 meno", 8, 0x81, {3, 0, 0, 0, 0, 0, 0, 12}, 7, '-', {{11, 17, 0}, {11, 24, 0}}},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    Prepara(b, k.n, k.banco, k.correzioni);
    FrmInjSetPopUp& p = Apri(b);
    b.Comandi().ListaScritturaBlocco3 = ListaVuota();
    QToolButton* t = k.tasto == '-' ? p.HScrTime_M[k.riga] : k.tasto == '+' ? p.HScrTime_P[k.riga]
                                                                           : p.CmdDefaultTime[k.riga];
    t->click();
    EXPECT_EQ(b.Comandi().SlotComandoPendente, CP_SCRIVI_BLOCCO3);
    EXPECT_EQ(b.Comandi().ListaScritturaBlocco3, k.atteso);
    EXPECT_TRUE(t->isEnabled());
  }
}

TEST(FrmInjSetPopUp, GuardieDelleModifiche) {
  BancoIniezione b;
  Prepara(b, 4, 0x03, {2, 2});
  FrmInjSetPopUp& p = Apri(b);
  ComandiPendenti& c = b.Comandi();
  // A pending command: neither an offset nor a bank box acts.
  c.SlotComandoPendente = CP_LEGGI_BLOCCO3;
  c.ListaScritturaBlocco3 = ListaVuota();
  p.HScrTime_P_Click(0);
  p.ChkBank[2]->setChecked(true);
  p.ChkBank_Click(2);
  EXPECT_EQ(c.ListaScritturaBlocco3, ListaVuota());
  EXPECT_EQ(b.Modello().ByteConfig[14], 0x03);
  EXPECT_EQ(c.SlotComandoPendente, CP_LEGGI_BLOCCO3);
  // While a refresh runs.
  c.SlotComandoPendente = 0;
  p.InAggiornamento = true;
  p.CmdDefaultTime_Click(0);
  p.ChkBank_Click(2);
  p.InAggiornamento = false;
  EXPECT_EQ(c.SlotComandoPendente, 0);
  EXPECT_EQ(b.Modello().ByteConfig[14], 0x03);

  // A running automatic adaptivity: the question is asked and the edit dropped,
  // whatever the answer; a yes posts the suspension instead.
  b.c->Tabelle.ChiediSospensioneAdattivita = true;
  b.B(BLOCCO_STATO, 2, 0x04);
  for (uint8_t risposta : {SOSPENSIONE_CHIUSA, SOSPENSIONE_ATTIVA}) {
    SCOPED_TRACE(static_cast<int>(risposta));
    ServiziAdattivita servizi(b.c->ServiziModulo, risposta);
    b.c->Pagine.ImpostaServizi(&servizi);
    c.SlotComandoPendente = 0;
    c.ListaScritturaBlocco3 = ListaVuota();
    p.HScrTime_M_Click(1);
    b.c->Pagine.ImpostaServizi(nullptr);
    EXPECT_EQ(servizi.Domande, 1);
    EXPECT_EQ(c.ListaScritturaBlocco3, ListaVuota());
    EXPECT_EQ(c.SlotComandoPendente, risposta == SOSPENSIONE_ATTIVA ? CP_SCRIVI_BLOCCO2 : 0);
  }
  // The refused click kept its look until a refresh puts it back from byte 14.
  EXPECT_TRUE(p.ChkBank[2]->isChecked());
  p.AggiornaSelezioni(true);
  EXPECT_FALSE(p.ChkBank[2]->isChecked());
  // The bank box asks nothing of the adaptivity.
  ServiziAdattivita servizi(b.c->ServiziModulo, SOSPENSIONE_CHIUSA);
  b.c->Pagine.ImpostaServizi(&servizi);
  c.SlotComandoPendente = 0;
  p.ChkBank[2]->click();
  b.c->Pagine.ImpostaServizi(nullptr);
  EXPECT_EQ(servizi.Domande, 0);
  EXPECT_EQ(b.Modello().ByteConfig[14], 0x07);
  EXPECT_EQ(c.SlotComandoPendente, CP_SCRIVI_BANCO_INIETTORI);
  // Unticking clears only its bit.
  c.SlotComandoPendente = 0;
  p.ChkBank[0]->click();
  EXPECT_EQ(b.Modello().ByteConfig[14], 0x06);
  // A refresh sets the boxes from the byte without posting anything.
  c.SlotComandoPendente = 0;
  b.Modello().ByteConfig[14] = 0x09;
  p.AggiornaSelezioni(true);
  EXPECT_EQ(c.SlotComandoPendente, 0);
  EXPECT_TRUE(p.ChkBank[3]->isChecked());
  EXPECT_FALSE(p.ChkBank[1]->isChecked());
}

TEST(FrmInjSetPopUp, TempiStatiEParametri) {
  BancoIniezione b;
  Prepara(b, 4, 0, {5, -3});
  b.B(BLOCCO_TEMPO_REALE, 15, 4567);  // petrol, row 0
  b.B(BLOCCO_TEMPO_REALE, 7, 12);     // gas, row 0
  b.B(BLOCCO_TEMPO_REALE, 14, 3999);  // petrol, row 1
  b.B(BLOCCO_TEMPO_REALE, 6, 2100);
  b.B(BLOCCO_CONFIGURAZIONE, 15, 0);  // injector 2 off
  b.B(BLOCCO_CONFIGURAZIONE, 6, 120);
  b.B(BLOCCO_CONFIGURAZIONE, 7, 33);
  b.B(BLOCCO_CONFIGURAZIONE, 8, 250);
  FrmInjSetPopUp& p = Apri(b);
  p.AggiornaTempiInj();
  const std::string s = ModGlobFunct::SeparatoreDecimale();
  EXPECT_EQ(Testo(p.LblTimeBenz[0]), "4" + s + "56");
  EXPECT_EQ(Testo(p.LblTimeGas[0]), "0" + s + "01");
  EXPECT_EQ(Testo(p.LblTimeBenz[1]), "0");
  EXPECT_EQ(Testo(p.LblTimeGas[1]), "0");
  EXPECT_EQ(Testo(p.LblStatoInj[0]), "3");
  EXPECT_EQ(Testo(p.LblStatoInj[1]), "0");
  EXPECT_EQ(Testo(p.LblTimeCor[0]), "5");
  EXPECT_EQ(Testo(p.LblTimeCor[1]), "-3");
  EXPECT_EQ(p.HScrTime[0]->value(), 5);
  EXPECT_EQ(p.HScrTime[1]->value(), -3);
  EXPECT_EQ(p.TxtMinTimePPG->text(), "120");
  EXPECT_EQ(p.TxtPwmOff->text(), "33");
  EXPECT_EQ(p.TxtPwmOn->text(), "250");
  // An offset the bar cannot hold leaves the bar alone; the text still shows it.
  b.B(BLOCCO_CONFIGURAZIONE, 24, 45);
  p.AggiornaSelezioni(true);
  p.AggiornaTempiInj();
  EXPECT_EQ(p.HScrTime[0]->value(), 5);
  EXPECT_EQ(Testo(p.LblTimeCor[0]), "45");
  // The main window's page tick reaches it as its real-time member.
  b.B(BLOCCO_CONFIGURAZIONE, 24, 7);
  b.finestra->Timer2_Timer();
  EXPECT_EQ(Testo(p.LblTimeCor[0]), "7");
}

TEST(FrmInjSetPopUp, AccordoDelPannelloNascosto) {
  BancoIniezione b;
  Prepara(b, 4, 0);
  FrmInjSetPopUp& p = Apri(b);
  int32_t& flag = b.c->Globali.ParametriNascostiVisibili;
  ASSERT_TRUE(p.FrmPilotaggioInj->isHidden());
  GestoTastiera::CtrlShiftAlt(&p);
  EXPECT_EQ(flag, 1);
  EXPECT_FALSE(p.FrmPilotaggioInj->isHidden());
  EXPECT_FALSE(p.LblStatoInj[7]->isHidden());
  GestoTastiera::CtrlShiftAlt(&p);
  EXPECT_EQ(flag, 0);
  EXPECT_TRUE(p.FrmPilotaggioInj->isHidden());
  EXPECT_TRUE(p.LblStatoInj[0]->isHidden());
  // Another page left the flag at 1: the first chord hides, the second shows.
  flag = 1;
  GestoTastiera::CtrlShiftAlt(&p);
  EXPECT_EQ(flag, 0);
  EXPECT_TRUE(p.FrmPilotaggioInj->isHidden());
  GestoTastiera::CtrlShiftAlt(&p);
  EXPECT_FALSE(p.FrmPilotaggioInj->isHidden());
  // X alone changes nothing; another key with the chord hides it.
  Tasto(p, Qt::Key_X);
  EXPECT_EQ(flag, 1);
  EXPECT_FALSE(p.FrmPilotaggioInj->isHidden());
  GestoTastiera::CtrlShiftAlt(&p, Qt::Key_Y);
  EXPECT_EQ(flag, 0);
  EXPECT_TRUE(p.FrmPilotaggioInj->isHidden());
}

TEST(FrmInjSetPopUp, DidascalieDalDizionario) {
  for (int lingua : {0, 1}) {
    SCOPED_TRACE(lingua);
    BancoIniezione b(lingua);
    FrmInjSetPopUp& p = b.Popup();
    EXPECT_FALSE(b.Voce(M, 1).empty());
    EXPECT_EQ(Testo(p.LblInjNum), b.Voce(M, 1));
    EXPECT_EQ(Testo(p.LblTimeG), b.Voce(M, 2));
    EXPECT_EQ(Testo(p.LblTimeB), b.Voce(M, 3));
    EXPECT_EQ(Testo(p.LblEnricht), b.Voce(M, 4));
    EXPECT_EQ(p.Caption().toStdString(), b.c->Lingue.Dizionario.VoceDizionario(0, 0) + " 5.75.00 - 08/05/2015");
  }
}

TEST(FrmInjSetPopUp, ApreChiudeEDisabilitaLePagine) {
  BancoIniezione b;
  Prepara(b, 4, 0);
  MDIFrm& f = *b.finestra;
  FrmInjSetPopUp& p = Apri(b);
  EXPECT_FALSE(p.isHidden());
  EXPECT_FALSE(f.Finestra(IdForm::FRM_GSKDiagnosi)->isHidden());
  EXPECT_FALSE(b.PagineAbilitate());
  // The fonts follow the main window's page font size.
  EXPECT_EQ(p.LblTimeCor[0]->font().pointSize(), f.DimensioneFont);

  // The close box: the diagnosis page alone, everything enabled.
  p.PulsanteChiudi->click();
  EXPECT_TRUE(p.isHidden());
  EXPECT_EQ(b.c->Pagine.SchedaCorrente, SCHEDA_DIAGNOSI);
  EXPECT_TRUE(b.PagineAbilitate());

  // Esc: the home menu.
  Apri(b);
  EXPECT_FALSE(b.PagineAbilitate());
  Tasto(p, Qt::Key_Escape);
  EXPECT_EQ(b.c->Pagine.SchedaCorrente, SCHEDA_MENU);
  EXPECT_TRUE(p.isHidden());
  EXPECT_TRUE(b.PagineAbilitate());

  // Any other page change enables them too.
  Apri(b);
  f.SelezioneScheda(SCHEDA_SENSORI);
  EXPECT_TRUE(p.isHidden());
  EXPECT_TRUE(b.PagineAbilitate());

  // The program's unload: pages enabled, no page change.
  Apri(b);
  p.Form_Unload();
  EXPECT_TRUE(b.PagineAbilitate());
  EXPECT_EQ(b.c->Pagine.SchedaCorrente, SCHEDA_DIAGNOSI_INIETTORI);
}
