#!/usr/bin/python3
"""What the Orca screen reader says of a result and a verdict, with the keys alone.

Run by atspi.sh with Orca listening and writing what it speaks to a log: Euclid's table for
1605 and 585 must be spoken as "notification Resultado: … = 15" and Fibonacci's exponential
that fits as "notification Correcto", though the focus stays where the keys left it. Exit 0
when Orca said both, 1 otherwise, 77 when the desktop bus is not there.
"""
import re
import sys
import time

import atspi as e2e

# Row of the lesson menu, its window, the keys, and what Orca must say.
CASOS = [
    ("Euclides", 1, "Euclides", ["ctrl+Tab", "Tab", "=1605", "Return", "Right", "=585", "Return"],
     r"notification Resultado: .*= 15"),
    ("Fibonacci", 0, "Fibonacci",
     ["ctrl+Tab", "Tab", "ctrl+a", "=0,4472", "Tab", "ctrl+a", "=0,4812", "Tab", "space"],
     r"notification Correcto"),
]


def dicho(registro):
    with open(registro, encoding="utf-8", errors="replace") as f:
        return re.findall(r"SPEECH OUTPUT: '([^']*)'", f.read())


def main():
    registro = sys.argv[2]

    def prueba(app):
        e2e.espera(lambda: e2e.busca(app, e2e.por("push button", "Aceptar")), "el aviso inicial")
        # Orca is ready when it speaks the focus.
        e2e.espera(lambda: dicho(registro), "Orca hablando")
        e2e.teclea("Return")
        e2e.vuelve_al_menu(app)
        fallos = []
        for nombre, fila, titulo, pasos, esperado in CASOS:
            antes = len(dicho(registro))
            e2e.abre_con_teclas(app, fila, titulo)
            time.sleep(0.5)
            e2e.teclea(*pasos)
            try:
                frase = e2e.espera(
                    lambda: next((d for d in dicho(registro)[antes:] if re.search(esperado, d)), None),
                    nombre)
                print("Orca dijo en %s: «%s»" % (nombre, frase), flush=True)
            except AssertionError:
                fallos.append("%s: Orca no dijo /%s/; dijo %r" % (nombre, esperado, dicho(registro)[antes:]))
            e2e.teclea("ctrl+w")
            e2e.vuelve_al_menu(app)
        if fallos:
            raise AssertionError("\n  ".join([""] + fallos))
        return "Orca dice el resultado y el veredicto"

    return e2e.ejecuta([sys.argv[1]], prueba)


if __name__ == "__main__":
    sys.exit(main())
