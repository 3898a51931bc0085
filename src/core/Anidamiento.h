#pragma once

class QObject;

// A handler that runs a nested event loop (a message box, a loop that yields with DoEvents)
// stays on the stack while other events run. An object deleted by one of those events would
// be deleted under it, so windows are deleted through BorraAlDesapilar, which waits until no
// such handler is left on the stack.
class BucleAnidado {
public:
    BucleAnidado();
    ~BucleAnidado();
    BucleAnidado(const BucleAnidado&) = delete;
    BucleAnidado& operator=(const BucleAnidado&) = delete;
};

// Handlers with a nested loop on the stack now.
int Anidamiento();

// Deletes the object as soon as no handler with a nested loop is on the stack (from the event
// loop, never from inside the caller). Asking twice for one object deletes it once.
void BorraAlDesapilar(QObject* objeto);
