#pragma once
#include <cstdint>

#include <QString>

// The run's session: the one owner of the persistent settings (working folder, web links,
// arithmetic precision) and of the names of the success and failure clips.
class clsSesion {
public:
    // The working folder: the "Programa/Carpeta" setting, cached for the run; when the setting
    // is empty, the installation folder (not stored).
    QString carpeta();
    void setCarpeta(const QString& valor);

    QString DptoURL() const;
    QString WendoURL() const;
    // A success / failure clip, "ClipArt/EUREKA0n.AVI" / "ClipArt/ERROR0n.AVI", drawn anew on
    // every read after reseeding from the clock.
    QString AVIEureka() const;
    QString AVIError() const;
    QString UserName() const;

    // "Aritmética/Precisión" (default 100) rounded half to even; writing it restarts the
    // big-number library with the value read back.
    int32_t Precision() const;
    void setPrecision(int32_t valor);

    // "Aritmética/Presupuesto": the seconds a factorization (or φ) may take before it gives up
    // and reports what it found (default 60).
    double Presupuesto() const;
    // Starts the big-number library with the precision and the budget of the settings.
    void ArrancaBigNum() const;

private:
    QString carpeta_;
};

// The one session of the run, created on first use.
clsSesion& Sesion();
