#pragma once
// A file dialog service for tests: records every dialog asked for and answers from a
// queue (cancelled once the queue is empty). Installs itself for its lifetime.

#include <deque>
#include <string>
#include <vector>

#include "common/DialoghiFile.h"

class DialoghiFinti final : public ServizioDialoghiFile {
 public:
  DialoghiFinti() { DialoghiFile::ImpostaServizio(this); }
  ~DialoghiFinti() override { DialoghiFile::ImpostaServizio(nullptr); }
  DialoghiFinti(const DialoghiFinti&) = delete;
  DialoghiFinti& operator=(const DialoghiFinti&) = delete;

  std::string Scegli(const RichiestaDialogoFile& r) override {
    chieste.push_back(r);
    if (risposte.empty()) return {};
    std::string n = risposte.front();
    risposte.pop_front();
    return n;
  }

  std::deque<std::string> risposte;
  std::vector<RichiestaDialogoFile> chieste;
};
