#pragma once
#include <QWidget>

class QLineEdit;

// The key window of the mailbox page: the published key of the user selected in the list and
// the private exponent that deciphers that user's messages. It stays above all windows at the
// bottom right of the screen.
class FormClaveRSA : public QWidget {
    Q_OBJECT

public:
    explicit FormClaveRSA(QWidget* parent = nullptr);

    QLineEdit* txtDestQ = nullptr;
    QLineEdit* txtDestS = nullptr;
    QLineEdit* TxtDestT = nullptr;

    // Bottom right of the screen, 50 twips from its edges.
    void ColocaEnEsquina();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void ConstruyeControles();
};
