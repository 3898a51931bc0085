#!/usr/bin/python3
"""The real program as a screen reader and a keyboard-only student meet it, through AT-SPI.

First the prime test through the tree's own actions: "Primos" from the main window's menu,
97 typed into the box named "Número" on "Test de primos", the button named "¿Es primo?"
pressed, "Es primo" read from the label named "Resultado del test". Then, with keys alone
(sent as a keyboard would send them), the main task of each lesson from the lesson menu, its
result read from the tree; and the spreadsheet and the calculator reached from the main
window. Exit 0 when every row reads what it should, 1 on a failure, 77 when the desktop bus
is not there.
"""
import os
import subprocess
import sys
import tempfile
import time

try:
    import pyatspi
except ImportError:
    print("SKIP: python3-pyatspi no está instalado")
    sys.exit(77)

PLAZO = 30  # seconds for any one thing to appear


def espera(que, descripcion, plazo=PLAZO):
    fin = time.monotonic() + plazo
    while time.monotonic() < fin:
        try:
            hallado = que()
        except Exception:  # the tree changes under us while windows open
            hallado = None
        if hallado:
            return hallado
        time.sleep(0.2)
    raise AssertionError("no aparece: " + descripcion)


def busca(nodo, cumple, profundidad=0):
    if nodo is None or profundidad > 30:
        return None
    if cumple(nodo):
        return nodo
    for i in range(nodo.childCount):
        hallado = busca(nodo.getChildAtIndex(i), cumple, profundidad + 1)
        if hallado:
            return hallado
    return None


def por(rol, nombre):
    return lambda n: n.getRoleName() == rol and n.name == nombre


def aplicacion():
    escritorio = pyatspi.Registry.getDesktop(0)
    for i in range(escritorio.childCount):
        app = escritorio.getChildAtIndex(i)
        if app is not None and app.name == "Quelda":
            return app
    return None


def pulsa(nodo):
    nodo.queryAction().doAction(0)


def clic(nodo):
    # A menu row has no action of its own: a click where the tree says it is.
    caja = nodo.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    pyatspi.Registry.generateMouseEvent(caja.x + caja.width // 2, caja.y + caja.height // 2, "b1c")


# ---- the keyboard, as the X server gets it ----

MODIFICADORES = {"ctrl": 37, "alt": 64, "shift": 50}  # keycodes of Xvfb's keyboard
TECLAS = {"Tab": 0xff09, "Return": 0xff0d, "Escape": 0xff1b, "F2": 0xffbf, "F6": 0xffc3,
          "F10": 0xffc7, "Home": 0xff50, "Left": 0xff51, "Up": 0xff52, "Right": 0xff53,
          "Down": 0xff54, "space": 0x20}


def tecla(nombre):
    """A key with its modifiers, "ctrl+Tab", "Down", "alt+h"."""
    *mods, final = nombre.split("+")
    codigo = TECLAS.get(final, ord(final) if len(final) == 1 else None)
    for m in mods:
        pyatspi.Registry.generateKeyboardEvent(MODIFICADORES[m], None, pyatspi.KEY_PRESS)
    pyatspi.Registry.generateKeyboardEvent(codigo, None, pyatspi.KEY_SYM)
    for m in reversed(mods):
        pyatspi.Registry.generateKeyboardEvent(MODIFICADORES[m], None, pyatspi.KEY_RELEASE)
    time.sleep(0.15)


def teclea(*pasos):
    """Keys by name, or after "=" a text typed letter by letter."""
    for paso in pasos:
        if paso.startswith("="):
            for c in paso[1:]:
                pyatspi.Registry.generateKeyboardEvent(ord(c), None, pyatspi.KEY_SYM)
                time.sleep(0.05)
            time.sleep(0.15)
        else:
            tecla(paso)


def texto(nodo):
    t = nodo.queryText()
    return t.getText(0, t.characterCount)


def celdas(tabla, filas=30, columnas=12):
    """The texts of the first cells: a table may have thousands of rows."""
    t = tabla.queryTable()
    return [t.getAccessibleAt(f, c).name
            for f in range(min(t.nRows, filas)) for c in range(min(t.nColumns, columnas))]


def prueba_con_acciones(app):
    clic(espera(lambda: busca(app, por("table cell", "Primos")), "la fila Primos del menú"))
    ventana = espera(lambda: busca(app, por("frame", "Primos")), "la ventana Primos")
    pulsa(espera(lambda: busca(ventana, por("page tab", "Test de primos")), "la ficha Test de primos"))
    caja = espera(lambda: busca(ventana, por("text", "Número")), "la caja Número")
    caja.queryEditableText().setTextContents("97")
    pulsa(espera(lambda: busca(ventana, por("push button", "¿Es primo?")), "el botón ¿Es primo?"))
    resultado = espera(lambda: busca(ventana, por("label", "Resultado del test")), "la etiqueta del resultado")
    espera(lambda: resultado.description == "Es primo", "«Es primo» en el resultado (lee %r)" % resultado.description)


# Each lesson's main task with keys only: its row in the menu, its keys, and what the tree
# must then show (a predicate on the lesson's frame, and what it reads for the message).
def resultado_de(rol, nombre, lectura, esperado):
    def mira(ventana):
        try:
            nodo = busca(ventana, (lambda n: n.name == nombre) if rol is None else por(rol, nombre))
            leido = lectura(nodo) if nodo else None
        except Exception as e:  # the tree changes under us
            leido = "(%s)" % e
        return esperado(leido), "%s «%s» lee %r" % (rol, nombre, leido)
    return mira


LECCIONES = [
    ("Fibonacci", 0, "Fibonacci",
     ["ctrl+Tab", "Tab", "ctrl+a", "=0,4472", "Tab", "ctrl+a", "=0,4812", "Tab", "space"],
     resultado_de(None, "Veredicto", lambda n: n.description, lambda d: d == "Correcto")),
    ("Euclides", 1, "Euclides",
     ["ctrl+Tab", "Tab", "=1605", "Return", "Right", "=585", "Return"],
     resultado_de("label", "Resultado", lambda n: n.description, lambda d: bool(d) and d.endswith("= 15"))),
    ("Primos: la criba", 2, "Primos",
     ["ctrl+Tab", "Tab", "ctrl+a", "=100", "Return"],
     resultado_de("table", "Tabla de primos", celdas, lambda c: c is not None and "97" in c)),
    ("Unidades: φ(36)", 3, "Unidades en Zn",
     ["ctrl+Tab", "Tab", "=36", "Return"],
     resultado_de("table", "Tabla de la función de Euler", celdas, lambda c: c is not None and "12" in c)),
    ("RSA: clave y codificación", 4, "R.S.A.",
     ["ctrl+Tab", "Tab", "ctrl+a", "=1000003", "Tab", "ctrl+a", "=1000033", "Tab", "Tab", "Tab",
      "Tab", "ctrl+a", "=65537", "Tab", "ctrl+Tab", "Tab", "=hola", "Tab", "space"],
     resultado_de("table", "Mensaje codificado", celdas, lambda c: c is not None and any(x.isdigit() for x in "".join(c)))),
    ("Teorema chino del resto", 5, "Teorema Chino del resto",
     ["Tab", "Tab", "space", "Tab", "space"],
     resultado_de("text", "n =", texto, lambda t: bool(t) and t.strip().isdigit())),
    ("Recursión y complejidad: FibR(20)", 6, "Recursión y complejidad",
     ["Tab", "Tab", "space"],
     resultado_de("label", "Zoom del eje X", lambda n: n.description, lambda d: bool(d))),
    ("Recursión modular: el periodo", 7, "Recursión modular",
     ["Tab", "Tab", "Tab", "Tab", "Tab", "space", "ctrl+Tab", "Tab", "ctrl+a", "=10", "Return"],
     resultado_de("text", "Periodo", texto, lambda t: t == "60")),
    ("Funciones recursivas: Ack(2,3)", 8, "Funciones recursivas",
     ["Tab", "ctrl+a", "=2", "Tab", "ctrl+a", "=3", "Return"],
     resultado_de("table", "Tabla de Ackermann", celdas, lambda c: c is not None and "9" in c)),
]


def abre_con_teclas(app, fila, titulo):
    """From the lesson menu (F6 takes the focus there), to the row, Enter."""
    teclea("ctrl+Home", *(["Down"] * fila), "Return")
    return espera(lambda: busca(app, por("frame", titulo)), "la ventana " + titulo)


def vuelve_al_menu(app):
    espera(lambda: busca(app, lambda n: n.name == "Lecciones" and n.getRoleName() == "table"
                         and n.getState().contains(pyatspi.STATE_FOCUSED)), "el foco en el menú")


def prueba_con_teclas(app, marca):
    fallos = []
    for nombre, fila, titulo, pasos, mira in LECCIONES:
        try:
            ventana = abre_con_teclas(app, fila, titulo)
            time.sleep(0.5)
            teclea(*pasos)
            try:
                espera(lambda: mira(ventana)[0], nombre)
                print("  bien: " + nombre, flush=True)
            except AssertionError:
                fallos.append("%s: %s" % (nombre, mira(ventana)[1]))
                print("  mal: " + fallos[-1], flush=True)
            # Closed, it gives the focus back to the menu.
            teclea("ctrl+w")
            vuelve_al_menu(app)
        except AssertionError as e:
            fallos.append("%s: %s" % (nombre, e))
            print("  mal: " + fallos[-1], flush=True)
            teclea("ctrl+w", "F6")
    # The sheet by its key, the focus in it: to the grid, A1, F2, a formula, Enter.
    try:
        teclea("alt+h")
        hoja = espera(lambda: busca(app, por("frame", "Mini hoja de cálculo")), "la hoja de cálculo")
        for _ in range(14):
            if busca(hoja, lambda n: n.name == "Hoja de cálculo" and n.getRoleName() == "table"
                     and n.getState().contains(pyatspi.STATE_FOCUSED)):
                break
            teclea("Tab")
        teclea("Down", "F2", "=2^10", "Return")
        espera(lambda: "1024" in celdas(busca(hoja, por("table", "Hoja de cálculo"))), "1024 en A1")
        teclea("ctrl+w")
        vuelve_al_menu(app)
    except AssertionError as e:
        fallos.append("Hoja de cálculo: %s" % e)
    # The calculator by its key: the program the settings name starts.
    teclea("alt+c")
    try:
        espera(lambda: os.path.exists(marca), "la calculadora en marcha", 10)
    except AssertionError as e:
        fallos.append("Calculadora: %s" % e)
    if fallos:
        raise AssertionError("\n  ".join(["con el teclado:"] + fallos))


def ejecuta(orden, prueba):
    """Starts the program with `orden` and runs `prueba(app)` on it: 0 and its OK line when it
    passes, 1 and the failure when it does not, 77 when the desktop bus does not answer. The
    program is ended in every case."""
    try:
        pyatspi.Registry.getDesktop(0).childCount
    except Exception as e:
        print("SKIP: el bus de accesibilidad no responde: %s" % e)
        return 77
    programa = subprocess.Popen(orden)
    try:
        app = espera(aplicacion, "Quelda en el bus de accesibilidad")
        print("OK: %s" % prueba(app))
        return 0
    except AssertionError as e:
        print("FALLO: %s" % e)
        return 1
    finally:
        programa.terminate()
        try:
            programa.wait(10)
        except subprocess.TimeoutExpired:
            programa.kill()


def main():
    # The calculator the main window starts: a script that leaves a mark.
    carpeta = tempfile.mkdtemp()
    marca = os.path.join(carpeta, "calculadora")
    calculadora = os.path.join(carpeta, "calculadora.sh")
    with open(calculadora, "w") as f:
        f.write("#!/bin/sh\ntouch '%s'\n" % marca)
    os.chmod(calculadora, 0o755)
    ajustes = os.path.join(os.environ.get("XDG_CONFIG_HOME", os.path.expanduser("~/.config")), "Quelda")
    os.makedirs(ajustes, exist_ok=True)
    with open(os.path.join(ajustes, "Quelda.conf"), "a") as f:
        f.write("[Programa]\nCalculadora=%s\n" % calculadora)

    def prueba(app):
        # The start-up notice, by its key.
        espera(lambda: busca(app, por("push button", "Aceptar")), "el botón Aceptar del aviso inicial")
        teclea("Return")
        vuelve_al_menu(app)
        prueba_con_teclas(app, marca)
        prueba_con_acciones(app)
        return "cada lección hecha con el teclado y «Es primo» leído por AT-SPI"

    return ejecuta([sys.argv[1]], prueba)


if __name__ == "__main__":
    sys.exit(main())
