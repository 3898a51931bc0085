#pragma once
#include <QPointer>
#include <QStyledItemDelegate>

class Rejilla;

// Paints the data cells with the grid's own look and edits them in place with a line edit
// aligned like the cell. Enter commits and Escape cancels at once, so that the grid's
// after-edit event comes while the key is being handled.
class RejillaDelegado : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit RejillaDelegado(Rejilla* rejilla);

    void paint(QPainter* pintor, const QStyleOptionViewItem& opcion,
               const QModelIndex& indice) const override;
    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& opcion,
                          const QModelIndex& indice) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& opcion,
                              const QModelIndex& indice) const override;
    // The open editor, if any.
    QWidget* editor() const { return editor_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    Rejilla* rejilla_;
    mutable QPointer<QWidget> editor_;
};
