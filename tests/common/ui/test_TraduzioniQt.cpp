// Qt's own texts in the language of a dictionary: which language a dictionary's name
// or code stands for, and the boxes' buttons and the Open dialog in it, English where
// no translation is found.
#include <gtest/gtest.h>

#include <QApplication>

#include "common/ui/TraduzioniQt.h"
#include "tests/support/CartellaTemporanea.h"
#include "tests/support/TestiDialoghiQt.h"

namespace {
int argc = 1;
char nome[] = "test_common_ui_traduzioni";
char* argv[] = {nome, nullptr};
}  // namespace

using namespace TestiDialoghiQt;

class TraduzioniQtTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
  void TearDown() override { TraduzioniQt::Imposta(""); }
};

TEST_F(TraduzioniQtTest, LaLinguaDalNomeODalCodiceDelDizionario) {
  struct Caso {
    const char* nome;
    const char* codice;
    const char* lingua;
  } casi[] = {
      {"Italiano", "IT", "it"},
      {"English", "EN", "en"},
      {"ITALIANO", "", "it"},      // any letter case
      {" Deutsch ", "", "de"},     // blanks around it
      {"Fran\347ais", "", "fr"},   // the code page's bytes
      {"Italian", "", "it"},       // the English name
      {"English", "UK", "en"},     // a country's code: the name decides
      {"Lingua mia", "es", "es"},  // a name of no language: the code
      {"", "pt_BR", "pt"},
      {"", "de-AT", "de"},
      {"", "ita", "it"},
      {"Lingua mia", "XX", ""},
      {"", "", ""},
      {"#Italiano", "", ""},  // a stored header field is no name
  };
  for (const Caso& c : casi)
    EXPECT_EQ(TraduzioniQt::LinguaDi(c.nome, c.codice), c.lingua) << c.nome << " / " << c.codice;
}

TEST_F(TraduzioniQtTest, IPulsantiEIlDialogoSeguonoLaLingua) {
  EXPECT_EQ(PulsantiDomanda(), DomandaInglese());
  EXPECT_EQ(TestiApri(), ApriInglese());

  ASSERT_TRUE(TraduzioniQt::Imposta("it"));
  EXPECT_EQ(TraduzioniQt::Attuale(), "it");
  EXPECT_EQ(PulsantiDomanda(), DomandaItaliano());
  EXPECT_EQ(TestiApri(), ApriItaliano());

  // Another language in its place, then back to English.
  ASSERT_TRUE(TraduzioniQt::Imposta("de"));
  EXPECT_EQ(PulsantiDomanda(), (QStringList{"Ja", "Nein"}));
  EXPECT_FALSE(TraduzioniQt::Imposta("en"));
  EXPECT_EQ(TraduzioniQt::Attuale(), "");
  EXPECT_EQ(PulsantiDomanda(), DomandaInglese());
  EXPECT_EQ(TestiApri(), ApriInglese());
}

TEST_F(TraduzioniQtTest, SenzaTraduzioneRestaLInglese) {
  ASSERT_TRUE(TraduzioniQt::Imposta("it"));
  // A folder without the language's translation: English, not the language before.
  CartellaTemporanea vuota;
  EXPECT_FALSE(TraduzioniQt::Imposta("it", vuota.Percorso()));
  EXPECT_EQ(TraduzioniQt::Attuale(), "");
  EXPECT_EQ(PulsantiDomanda(), DomandaInglese());
  // A code of no language, and none at all.
  ASSERT_TRUE(TraduzioniQt::Imposta("it"));
  EXPECT_FALSE(TraduzioniQt::Imposta("xx"));
  EXPECT_EQ(PulsantiDomanda(), DomandaInglese());
  EXPECT_FALSE(TraduzioniQt::Imposta(""));
  EXPECT_EQ(PulsantiDomanda(), DomandaInglese());
}
