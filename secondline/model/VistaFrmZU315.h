#pragma once
// What the layer's parameter-set transfers (TrasferimentiParametri) and the
// commissioning write-back need of the tool's main window FrmZU315: its caption, its
// timers, its controls by name, the refreshes of its block-3 controls and modeling
// page, and the recorded-data viewer. The main window implements it; the tests use a
// recording stand-in.
//
// Controls are named as the window names them ("TxtALfaPos", "InjGasBar", ...); an
// element of a control array is given by its index, a single control by
// NESSUN_INDICE. Colours are 0x00BBGGRR values.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class VistaFrmZU315 {
 public:
  static constexpr int NESSUN_INDICE = -1;  // the control is not an array
  static constexpr int OGNI_ELEMENTO = -2;  // every element of the control array

  virtual ~VistaFrmZU315() = default;

  // ---- caption and timers
  virtual void ImpostaCaption(const std::string& caption) = 0;
  // The 14 ms timer (the polling step) stopped and started again.
  virtual void FermaTimer2() = 0;
  virtual void AvviaTimer2() = 0;
  // True while the 1 ms timer's tick is running (a click handled inside one of its
  // waits).
  virtual bool Timer1InCorso() const = 0;

  // ---- controls
  virtual void ImpostaVisibile(std::string_view controllo, int indice, bool visibile) = 0;
  virtual void ImpostaTag(std::string_view controllo, const std::string& tag) = 0;
  virtual std::string Tag(std::string_view controllo) const = 0;
  // The background colour (a shape's fill colour).
  virtual uint32_t Colore(std::string_view controllo, int indice) const = 0;
  virtual void ImpostaColore(std::string_view controllo, int indice, uint32_t colore) = 0;
  // 1 for a box the user selected (3-D), 0 flat.
  virtual int Appearance(std::string_view controllo) const = 0;
  virtual std::string Caption(std::string_view controllo) const = 0;

  // ---- the window's own refreshes
  // The block-3 dependent controls from Blocco3; no ECU traffic.
  virtual void AggiornaObjBlock03() = 0;
  // The modeling page: its reference line, its points (cinema 0: at once), the point
  // and Alfa/Offset boxes.
  virtual void DisegnaRettaMod() = 0;
  virtual void PlottaMatricePuntiMod(int cinema) = 0;
  virtual void AggiornaStatoPuntoMod() = 0;

  // ---- the recorded-data viewer
  // Channel names in the viewer's order: gas time, petrol time, absolute pressure,
  // pressure, lambda, rpm, gas temperature, vapour temperature.
  using NomiCanali = std::array<std::string, 8>;
  // Shows the viewer modally, owned by the main window; returns when it closes.
  virtual void MostraVisualizzatore(const NomiCanali& canali) = 0;
};
