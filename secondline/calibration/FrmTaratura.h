#pragma once
// The Calibration page of the second-line tool's main window: the step caption
// LblCalStep, the message LblCalMsg, the progress bar ShpCalStep(1) over its frame
// ShpCalStep(0), the buttons Yes (CmdCalStart) and Esc (CmdCalCancel) and, in the
// extended view, the frame FrmVarTara of the calibration's values. It is the guided
// calibration's page (VistaTaratura) and owns the calibration (GestoreTaraturaZU740),
// whose states the main window's 250 ms tick runs. The engine-speed and temperature
// boxes it blinks are those of the "PARAMETRI" strip.

#include <QPointer>
#include <array>
#include <functional>
#include <memory>

#include "secondline/calibration/EcuTaraturaZU740.h"
#include "secondline/calibration/LogicaTaratura.h"
#include "secondline/shell/AmbientePaginaZU740.h"
#include "secondline/shell/FabbricaFinestreZU740.h"
#include "secondline/shell/PaginaZU740.h"

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;

class GestoreTaraturaZU740 final : public GestoreTaratura {
 public:
  GestoreTaraturaZU740(AmbientePaginaZU740& a, VistaTaratura& vista)
      : ecu_(a.Contesto()), logica_(a.Contesto(), a.Stato().Taratura, ecu_, vista) {}
  bool EseguiStato(uint8_t stato) override { return logica_.EseguiStato(stato); }
  void CaricaProfili(uint8_t carburante) override { logica_.CaricaProfili(carburante); }
  bool Applica() override { return logica_.Applica(); }
  LogicaTaratura& Logica() { return logica_; }

 private:
  EcuTaraturaZU740 ecu_;
  LogicaTaratura logica_;
};

class FrmTaratura final : public PaginaZU740, public VistaTaratura {
  Q_OBJECT

 public:
  FrmTaratura(AmbientePaginaZU740& ambiente, QWidget* genitore);
  ~FrmTaratura() override;

  void Evento(EventoFinestra evento, bool aperta) override;
  GestoreTaraturaZU740& Gestore() { return *gestore_; }
  // Where the petrol-time history comes from (the General page's).
  void ImpostaStorico(std::function<std::array<double, 17>()> storico) { storico_ = std::move(storico); }

  // ---- VistaTaratura
  std::string Messaggio() const override;
  void ImpostaMessaggio(const std::string& testo) override;
  void ImpostaPasso(const std::string& testo) override;
  void ImpostaPulsanti(bool si, bool esc) override;
  void LampeggiaBarra() override;
  void AzzeraBarra() override;
  void RiempiBarra() override;
  void AvanzaBarra(int passo) override;
  void ColoriCasella(CasellaTaratura casella, bool giallo) override;
  void InvertiCasella(CasellaTaratura casella) override;
  void RidisegnaModello(bool deseleziona) override;
  void MostraCorrMin(const std::string& testo) override;
  void Avviso(const std::string& testo) override;
  std::array<double, 17> StoricoTempoBenzina() const override;

  QLabel* LblCalStep = nullptr;
  QLabel* LblCalMsg = nullptr;
  std::array<QFrame*, 2> ShpCalStep{};
  QPushButton* CmdCalStart = nullptr;
  QPushButton* CmdCalCancel = nullptr;
  QGroupBox* FrmVarTara = nullptr;
  QGroupBox* FrmCalStatus = nullptr;
  std::array<QLabel*, 12> LblVarTaraVal{};
  // The bar's width and its full width (twips).
  int LarghezzaBarra() const { return larghezza_; }
  int LarghezzaPiena() const { return piena_; }
  bool BarraMostrata() const { return mostrata_; }

 protected:
  bool eventFilter(QObject* oggetto, QEvent* evento) override;

 private:
  void Disponi();
  void ImpostaBarra(int larghezza, bool mostrata);
  QWidget* Casella(CasellaTaratura casella) const;

  AmbientePaginaZU740& a_;
  std::unique_ptr<GestoreTaraturaZU740> gestore_;
  std::function<std::array<double, 17>()> storico_;
  int larghezza_ = 15;
  int piena_ = 15;
  bool mostrata_ = true;
};
