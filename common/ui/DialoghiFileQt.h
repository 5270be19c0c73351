#pragma once
// File dialogs on screen.

#include "common/DialoghiFile.h"

class QWidget;

class DialoghiFileQt final : public ServizioDialoghiFile {
 public:
  explicit DialoghiFileQt(QWidget* genitore = nullptr) : genitore_(genitore) {}
  void ImpostaGenitore(QWidget* genitore) { genitore_ = genitore; }
  std::string Scegli(const RichiestaDialogoFile& richiesta) override;

 private:
  QWidget* genitore_;
};
