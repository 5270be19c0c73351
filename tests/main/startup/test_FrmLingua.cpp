#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <QLocale>
#include <QRegularExpression>

#include "common/ui/FontSistema.h"
#include "main/startup/ApplicaFont.h"
#include "main/startup/FrmLingua.h"
#include "main/startup/ModLingue.h"
#include "tests/support/CartellaTemporanea.h"
#include "tests/support/MessaggiFinti.h"

namespace {
int argc = 1;
char nome[] = "test_main_startup_ui";
char* argv[] = {nome, nullptr};

struct Lingue {
  CartellaTemporanea cartella;
  ContestoLingue c;

  explicit Lingue(std::string_view dizionario) {
    c.Dizionario.PathDizionario(cartella.Scrivi("lng/dbm.diz", dizionario));
    c.Dizionario.PathAttualeLingua(cartella.File("lng/dbm.con"));
    c.Dizionario.LoadDizionario();
  }
};

constexpr std::string_view TRE_LINGUE =
    "###\r\n#Italiano&1&IT\r\nBrimora\r\n###\r\n#English&1&EN\r\nBrimora\r\n###\r\n#\xD0\xF3\xF1\xF1\xEA\xE8\xE9&1&RU\r\n"
    "\xC1\xF0\xE8\xEC\xEE\xF0\xE0\r\n";
}  // namespace

class FrmLinguaTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
};

TEST_F(FrmLinguaTest, UnaOpzionePerLinguaInDueColonne) {
  Lingue l(TRE_LINGUE);
  ASSERT_EQ(l.c.Dizionario.IdLingua(), -1);
  FrmLingua dlg(l.c);
  EXPECT_EQ(dlg.windowTitle(), "Brimora 5.75.00 - 08/05/2015");
  ASSERT_EQ(dlg.Option1.size(), 3u);
  EXPECT_EQ(dlg.Option1[0]->text(), "Italiano");
  EXPECT_EQ(dlg.Option1[1]->text(), "English");
  for (QRadioButton* o : dlg.Option1) EXPECT_FALSE(o->isChecked());
  // Twips: element 0 at 240, 360, 3015 x 420; element 1 beside it; element 2 below 0.
  EXPECT_EQ(dlg.Option1[0]->geometry(), QRect(16, 24, 201, 28));
  EXPECT_EQ(dlg.Option1[1]->geometry(), QRect(225, 24, 201, 28));
  EXPECT_EQ(dlg.Option1[2]->geometry(), QRect(16, 60, 201, 28));
  EXPECT_EQ(dlg.size(), QSize(443, 138));  // 6645 twips; last top + height + 750
  EXPECT_EQ(dlg.palette().color(QPalette::Window), QColor(199, 213, 250));
}

TEST_F(FrmLinguaTest, LaSceltaScriveLaLinguaEChiude) {
  Lingue l(TRE_LINGUE);
  FrmLingua dlg(l.c);
  dlg.show();
  dlg.reject();  // Esc or the close box: refused
  EXPECT_TRUE(dlg.isVisible());
  dlg.Option1[1]->click();
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(l.c.Dizionario.IdLingua(), 1);
  EXPECT_EQ(LeggiTutto(l.cartella.File("lng/dbm.con")), "1\r\n");
}

TEST_F(FrmLinguaTest, SceltaCheNonSiPuoSalvare) {
  MessaggiFinti messaggi;
  Lingue l(TRE_LINGUE);
  // The current-language file was created; now a folder takes its place.
  std::remove(l.cartella.File("lng/dbm.con").c_str());
  l.cartella.Scrivi("lng/dbm.con/blocca", "x");
  FrmLingua dlg(l.c);
  dlg.show();
  dlg.Option1[2]->click();
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(l.c.Dizionario.IdLingua(), 2);  // used for this run
  ASSERT_EQ(messaggi.Mostrati().size(), 1u);
}

TEST_F(FrmLinguaTest, SenzaDizionarioUnaSolaOpzioneVuota) {
  CartellaTemporanea c;
  ContestoLingue l;
  l.Dizionario.PathDizionario(c.File("dbm.diz"));
  l.Dizionario.LoadDizionario();
  FrmLingua dlg(l);
  ASSERT_EQ(dlg.Option1.size(), 1u);
  EXPECT_EQ(dlg.Option1[0]->text(), "");
}

TEST_F(FrmLinguaTest, TestiNellaPaginaDelCharset) {
  Lingue l(TRE_LINGUE);
  l.c.Font.Nome = "DejaVu Sans";
  l.c.Font.Charset = 204;  // Cyrillic: the Russian texts read in Windows-1251
  FrmLingua dlg(l.c);
  EXPECT_EQ(dlg.Option1[2]->text(), QString::fromUtf8(u8"Русский"));
  EXPECT_EQ(ModLingue::TestoSchermo(l.c.Font, l.c.Dizionario.VoceDizionario(2, 0)), QString::fromUtf8(u8"Бримора"));
  EXPECT_EQ(ModLingue::TestoDaSchermo(l.c.Font, QString::fromUtf8(u8"Бримора")), "\xC1\xF0\xE8\xEC\xEE\xF0\xE0");
  EXPECT_EQ(dlg.Option1[2]->font().family(), "DejaVu Sans");
  EXPECT_TRUE(dlg.Option1[2]->font().bold());  // only the face changes
}

TEST_F(FrmLinguaTest, ApplicaFontForm) {
  QWidget form;
  QFont proprio("Serif", 9);
  form.setFont(proprio);
  auto* cornice = new QFrame(&form);
  auto* etichetta = new QLabel("x", cornice);
  QFont grande = etichetta->font();
  grande.setPointSize(14);
  grande.setBold(true);
  etichetta->setFont(grande);
  auto* pulsante = new QPushButton("ok", &form);
  new QTimer(&form);  // no font: passed over

  ModMain::ApplicaFontForm(form, 300, "Nessuno");  // charset out of range: nothing
  ModMain::ApplicaFontForm(form, 0, "");           // no face: nothing
  EXPECT_NE(etichetta->font().family(), "DejaVu Sans Mono");
  EXPECT_FALSE(etichetta->property("CharsetFont").isValid());

  ModMain::ApplicaFontForm(form, 238, "DejaVu Sans Mono");
  for (QWidget* w : {static_cast<QWidget*>(cornice), static_cast<QWidget*>(etichetta), static_cast<QWidget*>(pulsante)}) {
    EXPECT_EQ(w->font().family(), "DejaVu Sans Mono");
    EXPECT_EQ(w->property("CharsetFont").toInt(), 238);
  }
  EXPECT_EQ(etichetta->font().pointSize(), 14);
  EXPECT_TRUE(etichetta->font().bold());
  EXPECT_EQ(form.font().family(), proprio.family());  // the form's own font stays
}

TEST_F(FrmLinguaTest, FontDelDesktop) {
  std::string nome;
  uint8_t charset = 99;
  ASSERT_TRUE(FontSistema::LeggiFontMessaggi(nome, charset));
  EXPECT_FALSE(nome.empty());
  EXPECT_EQ(charset, 0);  // the tests run in the C locale
  EXPECT_EQ(FontSistema::CharsetDaLingua(QLocale::Russian), 204);
  EXPECT_EQ(FontSistema::CharsetDaLingua(QLocale::Polish), 238);
  EXPECT_EQ(FontSistema::CharsetDaLingua(QLocale::Italian), 0);
}

// The language window's "MS Sans Serif", and the other Windows faces the font
// configuration has no alias for, draw as Arial does on this machine (Arial itself or
// its metric twin), never as whatever face the configuration falls back to.
TEST_F(FrmLinguaTest, FacceWindowsComeArial) {
  FontSistema::SostituisciFacceWindows();
  FontSistema::SostituisciFacceWindows();  // again: the same stand-ins, nothing doubled
  const QString arial = QFontInfo(QFont("Arial", 8)).family();
  for (const char* faccia : {"MS Sans Serif", "Microsoft Sans Serif", "Small Fonts"}) {
    EXPECT_EQ(QFontInfo(QFont(faccia, 8)).family(), arial) << faccia;
    if (!QFontDatabase::hasFamily(faccia))
      EXPECT_EQ(QFont::substitutes(faccia)
                    .filter(QRegularExpression("^arial$", QRegularExpression::CaseInsensitiveOption))
                    .size(),
                1)
          << faccia;
  }
}
