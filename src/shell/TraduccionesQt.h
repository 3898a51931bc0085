#pragma once
#include <QTranslator>

// Qt's own texts that Qt's Spanish translation lacks: the file dialog's kinds of entry ("Folder",
// "Drive", "File"...) moved to a context of their own in Qt 6 that the translation does not
// have yet, so the folder browser would call every folder "Folder".
class TraduccionesQt : public QTranslator {
    Q_OBJECT

public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* contexto, const char* texto, const char* desambiguacion = nullptr,
                      int n = -1) const override;
};
