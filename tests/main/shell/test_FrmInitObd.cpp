// The OBD search dialog: its look as loaded, a window frame that cannot close it, the
// button, and a whole search driven through it with a cancel pressed on the button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "common/ui/Colori.h"
#include "common/ui/Twips.h"
#include "main/shell/FrmInitObd.h"
#include "main/startup/ModLingue.h"
#include "tests/main/session/BancoSessione.h"
#include "tools/ecusim/LatoObd.h"

namespace {

int argc = 1;
char nome[] = "test_main_shell_obd";
char* argv[] = {nome, nullptr};

// Never destroyed: the platform outlives the tests' statics.
void App() {
  if (!QApplication::instance()) new QApplication(argc, argv);
}

uint32_t Riempimento(const QFrame& f) { return Colori::ColoreBgr(f.palette().color(QPalette::Window)); }

struct Lingue {
  Lingue() {
    App();
    lingue.Dizionario.VoceDizionario(0, 0, "Brimora");
    lingue.Dizionario.NuovaLingua("#English&1&EN");
    lingue.Dizionario.VoceDizionario(1, 0, "Brimora EN");
    lingue.Dizionario.IdLingua(1);
  }
  ContestoLingue lingue;
};

}  // namespace

TEST(FrmInitObd, AspettoAlCaricamento) {
  Lingue l;
  QWidget principale;
  principale.setWindowIcon(QIcon(QPixmap(16, 16)));
  DatiRicercaObd dati;
  FrmInitObd f(l.lingue, dati, &principale);

  // Caption from the first language, whatever language is current.
  EXPECT_EQ(f.windowTitle(), QString("Brimora 5.75.00 - 08/05/2015"));
  EXPECT_FALSE(f.windowIcon().isNull());
  EXPECT_TRUE(f.windowFlags() & Qt::Tool);
  EXPECT_FALSE(f.isModal());
  EXPECT_EQ(f.size(), QSize(Twips::InPixel(6375), Twips::InPixel(1920)));
  EXPECT_EQ(Twips::GeometriaTwips(*f.CmdAnnulla), QRect(2160, 180, 2085, 555));
  EXPECT_EQ(Twips::GeometriaTwips(*f.ShpBack), QRect(120, 855, 6135, 915));
  EXPECT_EQ(Riempimento(*f.ShpBack), 0x0000FFu);
  EXPECT_EQ(Riempimento(*f.ShpStato), 0x8080FFu);
  EXPECT_EQ(f.LblTitolo->alignment(), Qt::AlignCenter);
  EXPECT_EQ(f.LblTitolo->font().family(), QString("Comic Sans MS"));
  EXPECT_TRUE(f.LblTitolo->font().bold());
  // The title lies on the status field, which lies on the band.
  const auto figli = f.children();
  EXPECT_LT(figli.indexOf(f.ShpBack), figli.indexOf(f.ShpStato));
  EXPECT_LT(figli.indexOf(f.ShpStato), figli.indexOf(f.LblTitolo));
  EXPECT_FALSE(f.isVisible()) << "shown only by the search";

  // What the search sets.
  f.ImpostaTitolo("Ricerca \xE8 in corso");  // Windows-1252 bytes
  f.ImpostaPulsante("Annulla");
  f.ImpostaColoreBack(ColoriInitObd::VERDE);
  f.ImpostaColoreStato(ColoriInitObd::VERDE_CHIARO);
  f.ImpostaStatoVisibile(false);
  f.Mostra();
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(f.LblTitolo->text(), QString::fromUtf8("Ricerca \u00E8 in corso"));
  EXPECT_EQ(f.CmdAnnulla->text(), QString("Annulla"));
  EXPECT_EQ(Riempimento(*f.ShpBack), ColoriInitObd::VERDE);
  EXPECT_EQ(Riempimento(*f.ShpStato), ColoriInitObd::VERDE_CHIARO);
  EXPECT_FALSE(f.StatoVisibile());
  f.Scarica();
}

TEST(FrmInitObd, SoloIlPulsanteEIlProgramma) {
  Lingue l;
  DatiRicercaObd dati;
  FrmInitObd f(l.lingue, dati);
  f.Mostra();

  QCloseEvent chiusura;
  QApplication::sendEvent(&f, &chiusura);
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&f, &esc);
  EXPECT_TRUE(f.isVisible()) << "neither the close box nor Esc closes it";
  EXPECT_FALSE(dati.RicercaObdAnnullata);

  f.CmdAnnulla->click();
  EXPECT_TRUE(dati.RicercaObdAnnullata);
  EXPECT_TRUE(f.isVisible()) << "the button only asks; the search closes the dialog";

  f.Scarica();
  EXPECT_FALSE(f.isVisible());
}

namespace {

// Waits that let the dialog's events through, as the program's waits do, and let
// the test press the dialog's button.
class OrologioConEventi final : public OrologioSessione {
 public:
  double Adesso = 0;
  std::function<void()> Azione;
  double AdessoUs() override { return Adesso; }
  void AttendiUs(double us) override {
    Adesso += us;
    QApplication::processEvents();
    if (Azione) Azione();
  }
};

}  // namespace

TEST(FrmInitObd, RicercaAnnullataDalPulsante) {
  Lingue l;
  BancoSessione b;
  for (int v : {26, 27, 29, 30, 32, 34, 43}) b.dizionario.VoceDizionario(0, static_cast<int16_t>(v), "V" + std::to_string(v));
  b.ecu->ImpostaElemento(1, 37, 1);
  b.ecu->ImpostaElemento(2, 2, 0x04);
  b.ecu->ImpostaElemento(12, 1, 6);
  SimEcu::LatoObd lato;
  lato.Protocollo = 6;
  lato.Collega(b.ecu->Simulatore());
  const std::string prima = b.ecu->Dati(2);

  QWidget principale;
  DatiRicercaObd dati;
  FrmInitObd f(l.lingue, dati, &principale);
  OrologioConEventi orologio;
  int giri26 = 0;
  std::vector<QString> titoli;
  orologio.Azione = [&] {
    titoli.push_back(f.LblTitolo->text());
    // A press while OBD is off stops the search; a press on the result closes it.
    if (f.LblTitolo->text() == "V26" && ++giri26 == 3) f.CmdAnnulla->click();
    if (f.CmdAnnulla->text() == "V34" && !dati.RicercaObdAnnullata) {
      EXPECT_TRUE(f.isVisible());
      f.CmdAnnulla->click();
    }
  };
  RicercaProtocolloObd ricerca(ContestoRicercaObd{b.ponte, b.modello, b.impostazioni, b.dizionario, orologio, f, dati, 1, false, ""});
  EXPECT_FALSE(ricerca.CercaProtocolloObd());

  EXPECT_EQ(ricerca.Esito(), ESITO_OBD_ANNULLATO);
  EXPECT_EQ(f.LblTitolo->text(), QString("V32"));
  EXPECT_EQ(Riempimento(*f.ShpBack), ColoriInitObd::ROSSO);
  EXPECT_FALSE(f.isVisible());
  EXPECT_TRUE(lato.Richieste().empty());
  EXPECT_EQ(b.ecu->Dati(2), prima) << "OBD is on again";
  EXPECT_EQ(titoli.front(), QString("V27"));
}
