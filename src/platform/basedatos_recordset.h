#pragma once
// The rows of a read of the database component: forward-only reads and
// editable (static) recordsets, their fields and the fields' type codes.

#include "platform/currency.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QHash>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>

class DLL_BaseDatos;

// The cursor and lock types the callers pass: (0, 1) forward-only read-only,
// (2, 3) editable with AddNew, Update and Delete.
namespace Cursor {
inline constexpr int SoloAdelante = 0;
inline constexpr int Dinamico = 2;
inline constexpr int Estatico = 3;
}
namespace Bloqueo {
inline constexpr int SoloLectura = 1;
inline constexpr int Optimista = 3;
}

class Recordset;

// One column of the current row.
class Field {
public:
    QString Name() const;
    QVariant Value() const;           // Null stays a null QVariant, apart from ""
    bool isNull() const { return Value().isNull(); }
    QString texto() const { return Value().toString(); }
    Currency moneda() const { return Currency::desdeVariant(Value()); }
    // The field's data-type code as the suite's pages test it (TipoCampo).
    int Type() const;
    void setValue(const QVariant &v);  // editable recordsets only
    Field &operator=(const QVariant &v) { setValue(v); return *this; }
    operator QVariant() const { return Value(); }

private:
    friend class Recordset;
    Field(Recordset *rs, int i) : rs_(rs), i_(i) {}
    Recordset *rs_;
    int i_;
};

class Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(const Recordset &) = delete;
    Recordset &operator=(const Recordset &) = delete;
    Recordset(Recordset &&) noexcept;
    Recordset &operator=(Recordset &&) noexcept;

    bool estaAbierto() const;
    void Close();

    bool Eof() const;    // past the last row ("EOF" itself is a C macro)
    bool BOF() const;    // before the first row; with Eof, an empty result
    bool vacio() const { return BOF() && Eof(); }

    void MoveNext();
    void MovePrevious();   // editable (static) recordsets only
    void MoveFirst();      // forward-only: allowed while on the first row
    void MoveLast();
    // The number of rows of the result, whatever the cursor: a forward-only
    // read counts its statement's rows (once) when first asked.
    int RecordCount() const;
    int AbsolutePosition() const;   // 1-based, -1 when unknown or outside

    int FieldCount() const;
    Field Fields(int i);
    Field Fields(const QString &nombre);      // the first column of that name
    QVariant valor(int i) const;
    QVariant valor(const QString &nombre) const;

    // A value of the current row as the embedded engine holds it, without
    // making a QVariant: for writers that go through many values once.
    // Only on the embedded engine's forward-only reads (false elsewhere);
    // the text stays valid until the recordset moves. What it holds is
    // what valor() would give: qlonglong (also for a BOOLEAN column's
    // bools), double, QString, QByteArray, QDateTime (Fecha: its day and
    // time, and the stored text in utf8), Null.
    struct ValorCrudo {
        enum Clase { Nulo, Entero, Real, Texto, Binario, Fecha } clase = Nulo;
        qint64 entero = 0;
        double real = 0;
        QByteArrayView utf8;   // a text's UTF-8, or a binary value's bytes
        QDate dia;
        QTime hora;
    };
    bool valorCrudo(int i, ValorCrudo &v) const;
    // The same, but a date column's value stored as a text comes as that
    // text (Texto), unread: for a writer that reads the date from the text
    // itself (EscritorPagina::agregaFechaIso) and takes it as a text when
    // it is none.
    bool valorCrudoSinFecha(int i, ValorCrudo &v) const;
    QVariant operator[](const QString &nombre) const { return valor(nombre); }
    QString nombreCampo(int i) const;
    int indiceCampo(const QString &nombre) const;   // -1 when absent
    // The data-type code of a column (TipoCampo), one for the whole read:
    // on the embedded engine from the column's declared type, or for a
    // computed column from its first value that is not Null (see the
    // reader in basedatos_lectura_sqlite.h); elsewhere the driver's.
    int tipoCampo(int i) const;

    struct Datos;

    // Editable recordsets.
    bool editable() const;
    void AddNew();
    bool Update();        // false with the error in the connection's Errors
    bool Delete();        // deletes the current row
    void CancelUpdate();

private:
    friend class DLL_BaseDatos;
    friend class Field;
    std::unique_ptr<Datos> d;
    void ponValor(int i, const QVariant &v);
};

// Data-type codes of the fields, as the suite's providers number them.
namespace TipoCampo {
inline constexpr int Entero = 3;          // 32-bit integer
inline constexpr int Doble = 5;
inline constexpr int Moneda = 6;
inline constexpr int Fecha = 7;
inline constexpr int Booleano = 11;
inline constexpr int Variante = 12;
inline constexpr int EnteroLargo = 20;    // 64-bit integer
inline constexpr int Binario = 205;
inline constexpr int FechaBase = 133;
inline constexpr int HoraBase = 134;
inline constexpr int FechaHoraBase = 135;
inline constexpr int Numerico = 131;      // DECIMAL / NUMERIC
inline constexpr int Texto = 200;         // variable-length characters
// The code of a value of that type.
int DeTipo(QMetaType tipo);
}
