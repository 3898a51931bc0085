#pragma once
#include <QString>
#include <QWidget>

// What a screen reader says of its own accord: results, verdicts, the end of a computation.
// Orca speaks an object of the notification role when it comes into view, without the focus
// moving; this is one, a pixel in the corner of its window that shows the last message.
class AvisoAccesible : public QWidget {
    Q_OBJECT

public:
    explicit AvisoAccesible(QWidget* ventana);

    // The window's notice (made the first time), showing `texto` anew.
    static void Anuncia(QWidget* ventana, const QString& texto);
    QString Texto() const { return texto_; }

private:
    QString texto_;
};
