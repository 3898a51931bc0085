#!/usr/bin/python3
"""The real program as a screen reader sees it, through the AT-SPI bus.

Opens "Primos" from the main window's menu, types 97 into the box named "Número" on the page
"Test de primos", presses the button named "¿Es primo?" and reads the label named "Resultado del
test". Exit 0 when it reads "Es primo", 1 on a failure, 77 when the desktop bus is not there.
"""
import subprocess
import sys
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


def prueba(app):
    pulsa(espera(lambda: busca(app, por("push button", "Aceptar")), "el botón Aceptar del aviso inicial"))
    clic(espera(lambda: busca(app, por("table cell", "Primos")), "la fila Primos del menú"))
    ventana = espera(lambda: busca(app, por("frame", "Primos")), "la ventana Primos")
    pulsa(espera(lambda: busca(ventana, por("page tab", "Test de primos")), "la ficha Test de primos"))
    caja = espera(lambda: busca(ventana, por("text", "Número")), "la caja Número")
    caja.queryEditableText().setTextContents("97")
    pulsa(espera(lambda: busca(ventana, por("push button", "¿Es primo?")), "el botón ¿Es primo?"))
    resultado = espera(lambda: busca(ventana, por("label", "Resultado del test")), "la etiqueta del resultado")
    espera(lambda: resultado.description == "Es primo", "«Es primo» en el resultado (lee %r)" % resultado.description)


def main():
    try:
        pyatspi.Registry.getDesktop(0).childCount
    except Exception as e:
        print("SKIP: el bus de accesibilidad no responde: %s" % e)
        return 77
    programa = subprocess.Popen([sys.argv[1]])
    try:
        prueba(espera(aplicacion, "Quelda en el bus de accesibilidad"))
        print("OK: «Es primo» leído por AT-SPI")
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


if __name__ == "__main__":
    sys.exit(main())
