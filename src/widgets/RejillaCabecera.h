#pragma once
#include <QHeaderView>

class Rejilla;

// The fixed rows and columns of a Rejilla. The horizontal header draws, over each data
// column, the cells of that column in every fixed row, stacked; the vertical one draws,
// beside each data row, the cells of that row in every fixed column. Being the table's own
// headers they stay in place while the data cells scroll, and they cannot be selected.
class RejillaCabecera : public QHeaderView {
    Q_OBJECT
public:
    RejillaCabecera(Qt::Orientation orientacion, Rejilla* rejilla);

    // Across the header: the height of the fixed rows or the width of the fixed columns.
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* pintor, const QRect& zona, int seccion) const override;

private:
    Rejilla* rejilla_;
};
