#pragma once
// A keyboard-only student: every key goes to whatever has the focus, no mouse event at all.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeySequence>
#include <QStringList>
#include <QTest>
#include <QWidget>

// Each step is a key by QKeySequence's name ("Ctrl+Tab", "Tab", "Return", "Alt+C"), or, after
// '=', a text typed key by key.
inline void Teclea(QWidget* ventana, const QStringList& pasos) {
    ventana->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(ventana));
    const auto foco = [ventana] {
        QWidget* w = QApplication::focusWidget();
        return w ? w : ventana;
    };
    for (const QString& paso : pasos) {
        if (paso.startsWith(u'=')) {
            // Key by key: the first one may open an editor that takes the rest.
            for (QChar c : paso.mid(1)) {
                QTest::keyClicks(foco(), QString(c));
                QCoreApplication::processEvents();
            }
        } else {
            const QKeyCombination k = QKeySequence::fromString(paso)[0];
            QTest::keyClick(foco(), k.key(), k.keyboardModifiers());
        }
        QCoreApplication::processEvents();
    }
}

// The object name of the focused control, for the messages of a failed step.
inline QString Foco() {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() + QStringLiteral(" (") +
                   QString::fromLatin1(w->metaObject()->className()) + QStringLiteral(")")
             : QStringLiteral("nadie");
}
