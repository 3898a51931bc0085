/*
 * Shares the grid's width among its columns again at each resize, through an event filter set on
 * the grid that owns it.
 */
#include "lessons/fibonacci/RepartoColumnas.h"

#include <QEvent>
#include <QScrollBar>

#include "widgets/Rejilla.h"
#include "widgets/Twips.h"

RepartoColumnas::RepartoColumnas(Rejilla* rejilla) : QObject(rejilla), rejilla_(rejilla) {
    rejilla_->installEventFilter(this);
}

void RepartoColumnas::Reparte() {
    const int columnas = rejilla_->Cols();
    // The division by columnas - 1 needs two columns.
    if (columnas < 2) return;
    // The client width, less a vertical scroll bar's room so that none is ever needed across.
    const int barra = rejilla_->verticalScrollBar()->sizeHint().width();
    const int cliente = PixelesATwips(std::max(0, rejilla_->width() - barra - 4));
    const int primera = std::max(300, cliente / columnas - 300);
    // With 3 columns and 6000 twips, column 0 gets 1700 and the others 2150; no column goes below
    // 300.
    const int resto = std::max(300, (cliente - primera) / (columnas - 1));
    rejilla_->setColWidth(0, primera);
    for (int c = 1; c < columnas; ++c) rejilla_->setColWidth(c, resto);
}

bool RepartoColumnas::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == rejilla_ && evento->type() == QEvent::Resize) Reparte();
    return QObject::eventFilter(objeto, evento);
}
