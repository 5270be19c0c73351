// The misc settings page's production-data editor as the program builds it, through
// the real bridge to the simulated ECU: a confirmed edit writes block 5 (0x2C), saves
// the flash (0x15) and reads the block back, changing only the element asked.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "main/FabbricaPagine.h"
#include "main/pages/settings/misc/FrmMisc.h"
#include "main/session/SessioneProgramma.h"
#include "tests/main/shell/BancoFinestraPonte.h"
#include "tools/ecusim/ConfigurazioneEcu.h"

using namespace BancoPonte;
using SupportoEcu::Ricevute;

namespace {

class MiscSimulatore : public ::testing::Test {
 protected:
  void SetUp() override {
    p = std::make_unique<BancoPonteVero>(&fabbrica);
    servizi = std::make_unique<ServiziPagineProgramma>(F(), fabbrica);
    C().Pagine.ImpostaServizi(servizi.get());
    pagina = dynamic_cast<FrmMisc*>(F().Form(IdForm::FrmMisc));
    ASSERT_NE(pagina, nullptr);
    F().resize(1280, 900);
    F().show();
    ASSERT_TRUE(GiraFinche([&] { return C().Sessione.StatoSessioneAttuale == SESSIONE_CONNESSA; }, 20000));
    F().SelezioneScheda(SCHEDA_AVANZATE);
    p->b.messaggi.Svuota();
  }
  void TearDown() override {
    C().Pagine.ImpostaServizi(nullptr);
    p.reset();
  }
  MDIFrm& F() { return *p->b.finestra; }
  ContestoPrincipale& C() { return *p->b.c; }
  ComandiPendenti& K() { return F().Sessione().Comandi; }
  std::string DatiEcu(int blocco) {
    std::string d;
    p->sim->Accedi([&](SimEcu::ModelloEcu& m) { d = m.DatiBlocco(blocco); });
    return d;
  }
  void Conferma(int k, const char* testo) {
    QFocusEvent dentro(QEvent::FocusIn);
    QApplication::sendEvent(pagina->Text1[k], &dentro);
    pagina->Text1[k]->setText(testo);
    QKeyEvent su(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(pagina->Text1[k], &su);
  }

  FabbricaPagine fabbrica;
  std::unique_ptr<BancoPonteVero> p;
  std::unique_ptr<ServiziPagineProgramma> servizi;
  FrmMisc* pagina = nullptr;
};

}  // namespace

TEST_F(MiscSimulatore, DatoDiProduzioneScrittoSalvatoERiletto) {
  const std::string prima = DatiEcu(BLOCCO_COLLAUDO);
  ASSERT_EQ(prima.size(), 16u);
  const size_t scritture = Ricevute(*p->sim, 0x2C), salvataggi = Ricevute(*p->sim, 0x15);
  const size_t letture = Ricevute(*p->sim, 0x30);
  p->b.messaggi.Rispondi(RispostaMessaggio::Si);
  Conferma(2, "12");  // Week, one byte at data byte 4
  ASSERT_EQ(K().SlotComandoPendente, CP_SCRIVI_COLLAUDO);
  ASSERT_TRUE(GiraFinche([&] { return K().SlotComandoPendente == 0 && Ricevute(*p->sim, 0x30) > letture; }, 10000));
  EXPECT_EQ(Ricevute(*p->sim, 0x2C), scritture + 1);
  EXPECT_EQ(Ricevute(*p->sim, 0x15), salvataggi + 1);
  const std::string dopo = DatiEcu(BLOCCO_COLLAUDO);
  for (size_t i = 0; i < dopo.size(); ++i)
    EXPECT_EQ(static_cast<uint8_t>(dopo[i]), i == 4 ? 12 : static_cast<uint8_t>(prima[i])) << "byte " << i;
  EXPECT_EQ(C().Modello.TabellaBlocchi[BLOCCO_COLLAUDO].Valore(2), 12);
}

TEST_F(MiscSimulatore, SalvataggioRifiutatoDallaCentralina) {
  p->sim->GuastoComando(0x15, SimEcu::Guasto::ConEsito(254), -1);
  p->b.messaggi.Rispondi(RispostaMessaggio::Si);
  Conferma(3, "26");
  ASSERT_EQ(K().SlotComandoPendente, CP_SCRIVI_COLLAUDO);
  ASSERT_TRUE(GiraFinche([&] { return K().SlotComandoPendente == 0; }, 10000));
  // Every flash save refused; the executor tells the installer: the question, then its message.
  EXPECT_GE(p->b.messaggi.Mostrati().size(), 2u);
  ASSERT_GE(p->b.messaggi.Mostrati().size(), 2u);
  EXPECT_NE(p->b.messaggi.Mostrati()[1].Testo, p->b.messaggi.Mostrati()[0].Testo);
}
