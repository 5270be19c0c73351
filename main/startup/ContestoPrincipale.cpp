/*
 * Sets up the run's environment and context, and ends the bridge process when the context is
 * destroyed.
 */
#include "main/startup/ContestoPrincipale.h"

#include "common/platform/File.h"
#include "common/platform/Processi.h"
#include "main/startup/PonteResiduo.h"

AmbienteProgramma AmbienteProgramma::DalSistema() {
  AmbienteProgramma a;
  a.PercorsoEseguibile = Piattaforma::PercorsoEseguibileCorrente();
  a.CartellaRuntime = Piattaforma::CartellaRuntime();
  return a;
}

ContestoPrincipale::ContestoPrincipale(const DatiMarchio& marchio, AmbienteProgramma ambiente)
    : Marchio(marchio), Ambiente(std::move(ambiente)) {}

ContestoPrincipale::~ContestoPrincipale() { ChiudiPonte(2000000); }

void ContestoPrincipale::ChiudiPonte(int64_t attesaUs) {
  // Without a bridge process (Pid 0) there is nothing to close, and its record is left untouched.
  if (Pipe.Ponte.Pid() == 0) return;
  ModPipe::ChiudiProcessoPipe(Pipe, attesaUs);
  ModMain::CancellaRegistroPonte(Ambiente.CartellaRuntime, PercorsoPonte);
}
