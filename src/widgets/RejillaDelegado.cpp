/*
 * Connects the table's data cells to the grid's painter and to a line edit for editing in place.
 * The indexes it receives belong to RejillaVentana, so painting first turns them into grid
 * coordinates. An edit runs from createEditor through updateEditorGeometry to eventFilter, which
 * ends it on Enter or Escape.
 */
#include "widgets/RejillaDelegado.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include "widgets/ModeloRejilla.h"
#include "widgets/Rejilla.h"
#include "widgets/RejillaPintor.h"
#include "widgets/RejillaVentana.h"

RejillaDelegado::RejillaDelegado(Rejilla* rejilla)
    : QStyledItemDelegate(rejilla), rejilla_(rejilla) {}

void RejillaDelegado::paint(QPainter* pintor, const QStyleOptionViewItem& opcion,
                            const QModelIndex& indice) const {
    const CeldaRejilla celda = rejilla_->ventana()->celda(indice);
    if (!celda.valida()) return;
    const bool seleccionada = opcion.state & QStyle::State_Selected;
    const bool actual = indice == rejilla_->currentIndex();
    RejillaPintor::Pinta(*pintor, opcion.rect,
                         rejilla_->aspectoCelda(celda.fila, celda.col, seleccionada, actual),
                         rejilla_);
}

QWidget* RejillaDelegado::createEditor(QWidget* padre, const QStyleOptionViewItem& opcion,
                                       const QModelIndex& indice) const {
    auto* linea = new QLineEdit(padre);
    linea->setFrame(false);
    const Qt::Alignment alineacion =
        Qt::Alignment(indice.data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask;
    // The mask drops the vertical part of the cell's alignment, because a one-line editor is
    // centred vertically whatever the cell says.
    linea->setAlignment(alineacion | Qt::AlignVCenter);
    QFont fuente = opcion.font;
    fuente.setBold(indice.data(ModeloRejilla::RolNegrita).toBool());
    linea->setFont(fuente);
    // The QPointer clears itself when the view destroys the line edit, so editor() gives null from
    // then on; it is mutable because this method is const.
    editor_ = linea;
    return linea;
}

void RejillaDelegado::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& opcion,
                                           const QModelIndex&) const {
    // Inside the grid lines, which the cell paints on its right and bottom edges.
    editor->setGeometry(opcion.rect.adjusted(0, 0, -1, -1));
}

// The base class would queue the commit for Enter until control returns to the event loop;
// emitting the signals here makes it synchronous. commitData must come before closeEditor, since
// the value is read from the editor while it is still open. Returning true stops the key from
// being handled again, and other keys and events keep the base behaviour.
bool RejillaDelegado::eventFilter(QObject* objeto, QEvent* evento) {
    auto* editor = qobject_cast<QWidget*>(objeto);
    if (editor != nullptr && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
            return true;
        }
        if (tecla == Qt::Key_Escape) {
            emit closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(objeto, evento);
}
