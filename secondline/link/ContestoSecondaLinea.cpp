#include "secondline/link/ContestoSecondaLinea.h"

#include <utility>

#include "secondline/link/ModZU315Campioni.h"

ContestoSecondaLinea::ContestoSecondaLinea(std::string cartellaRadice)
    : orologioProprio_(std::make_unique<OrologioSistema>()),
      porteProprie_(std::make_unique<AccessoPortaSistema>()),
      CartellaRadice(std::move(cartellaRadice)),
      Orologio(*orologioProprio_),
      Porte(*porteProprie_),
      Traccia(CartellaRadice, Orologio),
      Comm(*this) {
  ModZU315::CollegaGanciCampioni(*this);
}

ContestoSecondaLinea::ContestoSecondaLinea(std::string cartellaRadice, OrologioSecondaLinea& orologio,
                                           AccessoPorta& porte)
    : CartellaRadice(std::move(cartellaRadice)), Orologio(orologio), Porte(porte), Traccia(CartellaRadice, Orologio),
      Comm(*this) {
  ModZU315::CollegaGanciCampioni(*this);
}
