#include "common/ui/Colori.h"

#include <QGuiApplication>
#include <QPalette>

namespace Colori {

namespace {

QColor ColoreDiSistema(uint32_t indice) {
  const QPalette p = QGuiApplication::palette();
  switch (indice) {
    case 0x05: return p.color(QPalette::Base);               // window
    case 0x06: return p.color(QPalette::Shadow);             // window frame
    case 0x08: return p.color(QPalette::Text);               // window text
    case 0x0D: return p.color(QPalette::Highlight);
    case 0x0E: return p.color(QPalette::HighlightedText);
    case 0x0F: return p.color(QPalette::Button);             // button face
    case 0x10: return p.color(QPalette::Dark);               // button shadow
    case 0x11: return p.color(QPalette::Disabled, QPalette::Text);  // grey text
    case 0x12: return p.color(QPalette::ButtonText);
    case 0x14: return p.color(QPalette::Light);              // button highlight
    case 0x15: return p.color(QPalette::Shadow);             // 3D dark shadow
    case 0x16: return p.color(QPalette::Midlight);           // 3D light
    case 0x17: return p.color(QPalette::ToolTipText);
    case 0x18: return p.color(QPalette::ToolTipBase);
    default: return p.color(QPalette::Window);
  }
}

}  // namespace

QColor ColoreQt(uint32_t bbggrr) {
  if (bbggrr & COLORE_SISTEMA) return ColoreDiSistema(bbggrr & 0xFFu);
  return QColor(static_cast<int>(bbggrr & 0xFFu), static_cast<int>((bbggrr >> 8) & 0xFFu),
                static_cast<int>((bbggrr >> 16) & 0xFFu));
}

uint32_t ColoreBgr(const QColor& colore) {
  return static_cast<uint32_t>(colore.red()) | (static_cast<uint32_t>(colore.green()) << 8) |
         (static_cast<uint32_t>(colore.blue()) << 16);
}

}  // namespace Colori
