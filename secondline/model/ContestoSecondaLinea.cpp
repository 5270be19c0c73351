#include "secondline/link/ContestoSecondaLinea.h"

#include <utility>

#include "secondline/model/ModZU315.h"
#include "secondline/model/ModZU315Tabelle.h"

ContestoSecondaLinea::ContestoSecondaLinea(std::string cartellaRadice)
    : orologioProprio_(std::make_unique<OrologioSistema>()),
      porteProprie_(std::make_unique<AccessoPortaSistema>()),
      CartellaRadice(std::move(cartellaRadice)),
      Orologio(*orologioProprio_),
      Porte(*porteProprie_),
      Traccia(CartellaRadice, Orologio),
      Comm(*this) {
  Avvia();
}

ContestoSecondaLinea::ContestoSecondaLinea(std::string cartellaRadice, OrologioSecondaLinea& orologio,
                                           AccessoPorta& porte)
    : CartellaRadice(std::move(cartellaRadice)), Orologio(orologio), Porte(porte), Traccia(CartellaRadice, Orologio),
      Comm(*this) {
  Avvia();
}

// The data model's and the tables' hooks on the reply dispatcher and the polling
// step, and no edit pending: an edit record left at zeros would ask for 0 coils and
// cylinders with the first block-3 write.
void ContestoSecondaLinea::Avvia() {
  ModZU315::CollegaGanciRisposta(*this);
  ModZU315::CollegaGanciTabelle(*this);
  Dati.Blocco3.Bobine = 4;
  Dati.Blocco3.Cilindri = 4;
  ModZU315::AzzeraModificheBlocchi(*this);
}
