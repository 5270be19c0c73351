#include "secondline/link/TrasferimentiParametri.h"

#include "common/ComandoEcu.h"
#include "common/DialoghiFile.h"
#include "common/TramaEcu.h"
#include "secondline/link/ModComm.h"

namespace {

constexpr double ATTESA_RILETTURA_US = 1000000;
constexpr int TENTATIVI_RILETTURA = 3;

// Measures of the frame (twips).
constexpr double DESTRA_LOGO = 930;
constexpr double DESTRA_LIVELLO = 975;
constexpr double DESTRA_COMMUTAZIONE = 1035;
constexpr double MARGINE = 60;
constexpr double SPAZIO = 90;
constexpr double FORM_LARGA = 15360;

}  // namespace

std::string TrasferimentiParametri::ScegliFileConfigurazione() {
  c_.Orologio.ElaboraMessaggi(0);
  RichiestaDialogoFile r;
  r.Salva = false;
  r.Cartella = c_.CartellaRadice;
  r.Filtro = "Mod Files (*.tzv)|*.tzv";
  const std::string scelto = DialoghiFile::Scegli(r);
  c_.Comm.LoadWDogSend();
  return scelto;
}

void TrasferimentiParametri::RileggiMem1() { RileggiAdesso(CMD_READ_MEM1); }
void TrasferimentiParametri::RileggiMem2() { RileggiAdesso(CMD_READ_MEM2); }

void TrasferimentiParametri::RileggiAdesso(uint8_t comando) {
  c_.Comm.AttesaGlobale_usec = ATTESA_RILETTURA_US;
  const std::string trama =
      ModBlck::CostruisciTramaEcu(TramaEcu::INIZIO_RICHIESTA, TramaEcu::INDIRIZZO_RICHIESTA, comando, {});
  for (int i = 0; i < TENTATIVI_RILETTURA; ++i) {
    if (ModComm::InviaEAttendiRisposta(c_, trama)) break;
  }
  c_.Comm.AttesaGlobale_usec_Default();
}

GeometriaFrameParametri TrasferimentiParametri::DisponiFrameParametri(double larghezzaFrame, double larghezzaForm) {
  GeometriaFrameParametri g;
  g.ImgLogoSLeft = larghezzaFrame - DESTRA_LOGO;
  g.ShpLevelSLeft = larghezzaFrame - DESTRA_LIVELLO;
  g.ShpCalCommLeft = larghezzaFrame - DESTRA_COMMUTAZIONE;
  const double w = (g.ShpCalCommLeft - MARGINE) / 7 - SPAZIO;
  g.LarghezzaBox = w;
  g.LarghezzaEtichetta = w + MARGINE;
  for (size_t k = 0; k < 7; ++k) {
    g.BoxLeft[k] = MARGINE + static_cast<double>(k) * (w + SPAZIO);
    g.EtichettaLeft[k] = MARGINE / 2 + static_cast<double>(k) * (w + SPAZIO);
  }
  const bool larga = larghezzaForm >= FORM_LARGA;
  g.FontEtichette = larga ? 12 : 10;
  g.FontBox = larga ? 20 : 16;
  return g;
}
