// The file dialogs' answer: a name typed for a save without an extension takes the
// one of the dialog's filter; an open dialog's answer, and a name with an extension,
// stay as typed.
#include <gtest/gtest.h>

#include "common/DialoghiFile.h"

namespace {

class Digitato final : public ServizioDialoghiFile {
 public:
  std::string Scegli(const RichiestaDialogoFile&) override { return nome; }
  std::string nome;
};

}  // namespace

TEST(DialoghiFile, EstensioneDelFiltroSeIlNomeNonNeHa) {
  const struct {
    const char* Nome;
    const char* Filtro;
    const char* Atteso;
  } casi[] = {
      {"/d/run1", "View Files|*.vfl", "/d/run1.vfl"},
      {"/d/run1.vfl", "View Files|*.vfl", "/d/run1.vfl"},
      {"/d/run1.txt", "View Files|*.vfl", "/d/run1.txt"},       // typed with its own extension
      {"/d/run.1", "View Files|*.vfl", "/d/run.1"},
      {"/d.x/run1", "Config Files|*.cbm", "/d.x/run1.cbm"},     // a dot in a folder is not an extension
      {"C:\\d.x\\auto", "Config Files|*.ctz", "C:\\d.x\\auto.ctz"},
      {"/d/a", "Config Files|*.cbm;*.xbm|Text Files|*.txt", "/d/a.cbm"},  // the first pattern
      {"/d/a", "All Files|*.*", "/d/a"},
      {"/d/a", "All Files|*", "/d/a"},
      {"/d/a", "", "/d/a"},
      {"/d/", "View Files|*.vfl", "/d/"},
      {"", "View Files|*.vfl", ""},  // cancelled
  };
  for (const auto& c : casi) EXPECT_EQ(DialoghiFile::ConEstensioneDelFiltro(c.Nome, c.Filtro), c.Atteso) << c.Nome;

  Digitato d;
  DialoghiFile::ImpostaServizio(&d);
  d.nome = "/d/run1";
  RichiestaDialogoFile r;
  r.Filtro = "View Files|*.vfl|Text Files|*.txt";
  EXPECT_EQ(DialoghiFile::Scegli(r), "/d/run1");  // an open dialog picks an existing file
  r.Salva = true;
  EXPECT_EQ(DialoghiFile::Scegli(r), "/d/run1.vfl");
  r.Estensione = "cbm";  // the request's own extension over the filter's
  EXPECT_EQ(DialoghiFile::Scegli(r), "/d/run1.cbm");
  d.nome.clear();
  EXPECT_EQ(DialoghiFile::Scegli(r), "");
  DialoghiFile::ImpostaServizio(nullptr);
}
// 1798425282630780932
