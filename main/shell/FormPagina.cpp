#include "main/shell/FormPagina.h"

#include <QKeyEvent>
#include <QResizeEvent>
#include <QShowEvent>

FormPagina::FormPagina(QWidget* parent, const char* nome) : QWidget(parent) {
  setObjectName(nome);
  // A child window of the main window's client area, hidden until a page change or
  // the load shows it.
  hide();
}

FormPagina::~FormPagina() = default;

void FormPagina::keyReleaseEvent(QKeyEvent* evento) {
  if (evento->key() == Qt::Key_Escape) {
    emit SelezioneSchedaRichiesta(SCHEDA_MENU);
    evento->accept();
    return;
  }
  QWidget::keyReleaseEvent(evento);
}

void FormPagina::resizeEvent(QResizeEvent* evento) {
  QWidget::resizeEvent(evento);
  Sincronizza();
}

void FormPagina::showEvent(QShowEvent* evento) {
  QWidget::showEvent(evento);
  Sincronizza();
}
