#pragma once
#include <QColor>
#include <QLabel>

// A legend's point: a filled circle with the dark grey outline of the plot's points.
class LeyendaPunto : public QLabel {
    Q_OBJECT

public:
    LeyendaPunto(const QString& nombre, const QColor& color, QWidget* padre = nullptr);
};
