#pragma once
// A forward-only, read-only result of one statement, with beginning- and
// end-of-file marks as the suite's recordsets have them. Field values come
// back typed the same on every engine: dates as QDate/QDateTime (SQLite keeps
// them as text), Null as a null QVariant, numbers as their exact text (a
// real number of the embedded engine as its shortest decimal text, never in
// scientific notation: 0.0005, not 5e-04).
// On the embedded database a result reads the engine's row directly: only the
// fields asked for are converted, never the whole row.
#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>

struct sqlite3_stmt;
class Moneda;

class Recordset {
public:
    Recordset() = default;  // closed: BOF and EOF, no fields

    bool Abierto() const { return static_cast<bool>(d_); }
    // No row at all (before any move): BOF and EOF both hold.
    bool Bof() const;
    // Past the last row (or no row).
    bool Eof() const;
    bool Vacio() const { return Bof() && Eof(); }
    void MoveNext();

    int CantidadCampos() const;
    QString NombreCampo(int i) const;
    // Value of a field of the current row, by name (any letter case) or by
    // position. A name the result does not have, or a read without a current
    // row, raises an ErrorEjecucion.
    QVariant Campo(const QString& nombre) const;
    QVariant Campo(int indice) const;
    bool TieneCampo(const QString& nombre) const;
    // Position of a field by name (any letter case), -1 when the result has
    // no such field: a loader looks a name up once and reads every row by
    // position.
    int PosicionCampo(const QString& nombre) const { return Indice(nombre); }
    // The field of the current row as an exact amount, when the embedded
    // engine holds it as a whole number or a real number of at most four
    // decimals: the amount its text (Campo) reads as. False otherwise (no
    // row, Null, a text, a server's result, any other number).
    bool CampoExacto(int indice, Moneda& importe) const;

    void Cierra();

    // Used by the connection layer only.
    struct Datos;
    explicit Recordset(std::shared_ptr<Datos> d) : d_(std::move(d)) {}

private:
    int Indice(const QString& nombre) const;
    std::shared_ptr<Datos> d_;
};

struct Recordset::Datos {
    // Decimal: a server's decimal column (text such as "25.0000").
    enum class Clase { Otro, Fecha, FechaHora, Decimal };
    Datos() = default;
    ~Datos();
    Datos(const Datos&) = delete;
    Datos& operator=(const Datos&) = delete;

    QSqlQuery consulta;               // a server's result
    sqlite3_stmt* sentencia = nullptr;  // the embedded database's statement (then `consulta` is unused)
    QVector<QString> nombres;
    QVector<Clase> clases;
    // Positions of the field names asked for, as they were asked (a loader
    // asks the same few names on every row).
    mutable QHash<QString, int> pedidos;
    bool hayFila = false;
    bool vacio = true;
    // The field as the driver gives it, then as the recordset gives it.
    QVariant Bruto(int i) const;
    QVariant Convierte(int i) const;
    // Moves to the next row; false past the last one (the statement is then
    // reset, so it holds no lock).
    bool Siguiente();
    // Releases the statement (the connection closes, or the result does).
    void Libera();
};

// One field of a recordset read row after row (a loader, the print staging):
// its position is looked up on the first row it is read from and kept for the
// rows after. A name the result does not have raises the recordset's own
// error on every row, as a read by name.
class CampoRecordset {
public:
    CampoRecordset(const Recordset& rs, const char* nombre) : rs_(rs), nombre_(QString::fromLatin1(nombre)) {}
    QVariant Valor() const { return Posicion() < 0 ? rs_.Campo(nombre_) : rs_.Campo(posicion_); }
    // The value as an exact amount, read from the engine's number without
    // going through its text; false when it must be read as text.
    bool Exacto(Moneda& importe) const { return Posicion() >= 0 && rs_.CampoExacto(posicion_, importe); }

private:
    int Posicion() const {
        if (posicion_ < 0) posicion_ = rs_.PosicionCampo(nombre_);
        return posicion_;
    }

    const Recordset& rs_;
    QString nombre_;
    mutable int posicion_ = -1;
};
