#include "common/DialoghiFile.h"

namespace {

class DialoghiAnnullati final : public ServizioDialoghiFile {
 public:
  std::string Scegli(const RichiestaDialogoFile&) override { return {}; }
};

DialoghiAnnullati g_annullati;
ServizioDialoghiFile* g_servizio = nullptr;

}  // namespace

namespace DialoghiFile {

ServizioDialoghiFile& Servizio() { return g_servizio ? *g_servizio : g_annullati; }
void ImpostaServizio(ServizioDialoghiFile* servizio) { g_servizio = servizio; }

}  // namespace DialoghiFile
