#include "session/Recordset.h"

#include "session/ErrorEjecucion.h"
#include "session/Moneda.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include <cmath>
#include <cstdint>
#include <limits>
#include <QSqlError>
#include <QSqlRecord>

#include <sqlite3.h>

namespace {
QVariant TextoAFecha(const QString& t, Recordset::Datos::Clase clase) {
    const QString s = t.trimmed();
    if (s.isEmpty()) return QVariant(QMetaType(QMetaType::QDate));
    // ISO text as SQLite keeps it: a date, or a date with a time. The plain
    // date (yyyy-MM-dd) is read by hand: a list of a hundred thousand
    // vouchers reads one per row, and Qt's ISO reading costs more than the
    // rest of the row.
    if (s.size() == 10 && s[4] == QLatin1Char('-') && s[7] == QLatin1Char('-')) {
        int v[3] = {0, 0, 0};
        bool cifras = true;
        for (int i = 0, campo = 0; i < 10 && cifras; ++i) {
            if (i == 4 || i == 7) {
                ++campo;
                continue;
            }
            const char16_t c = s[i].unicode();
            cifras = c >= u'0' && c <= u'9';
            v[campo] = v[campo] * 10 + (c - u'0');
        }
        const QDate d(v[0], v[1], v[2]);
        if (cifras && d.isValid()) return d;
    }
    if (s.size() <= 10) {
        const QDate d = QDate::fromString(s, Qt::ISODate);
        if (d.isValid()) return d;
    }
    QString iso = s;
    if (iso.size() > 10 && iso[10] == QLatin1Char(' ')) iso[10] = QLatin1Char('T');
    const QDateTime dt = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (dt.isValid()) {
        if (clase == Recordset::Datos::Clase::FechaHora && dt.time() == QTime(0, 0)) return dt;
        if (dt.time() == QTime(0, 0) && clase == Recordset::Datos::Clase::Fecha) return dt.date();
        return dt;
    }
    return t;  // not a date after all: shown as stored
}
// The number as m / 10^k with the smallest k of 0..4 that gives it back
// exactly (false for none, for a magnitude of 10^11 or more and for -0).
bool DecimalCorto(double d, std::int64_t& diezmilesimos, int& decimales) {
    static constexpr double kPotencias[] = {1, 10, 100, 1000, 10000};
    static constexpr std::int64_t kFaltan[] = {10000, 1000, 100, 10, 1};  // to ten-thousandths
    if (d == 0 && !std::signbit(d)) {
        diezmilesimos = 0;
        decimales = 0;
        return true;
    }
    if (d != 0 && std::fabs(d) < 1e11) {
        for (int k = 0; k <= 4; ++k) {
            const double m = std::nearbyint(d * kPotencias[k]);
            if (m / kPotencias[k] != d) continue;
            diezmilesimos = static_cast<std::int64_t>(m) * kFaltan[k];
            decimales = k;
            return true;
        }
    }
    return false;
}

// The shortest decimal text that reads back as the number, as
// QString::number(d, 'f', QLocale::FloatingPointShortest) writes it. A number
// of up to four decimals (nearly every amount and quantity) is written
// directly: m / 10^k computed in floating point equals d exactly when the
// text of m with k decimals reads back as d, and the first such k is the
// shortest text; that text is the amount m / 10^k as the currency writes it
// with k decimals. Anything else goes to Qt.
QString TextoDecimalCorto(double d) {
    std::int64_t diezmilesimos = 0;
    int decimales = 0;
    if (DecimalCorto(d, diezmilesimos, decimales))
        return Moneda::DesdeDiezmilesimos(diezmilesimos).Formatea(decimales, QLatin1Char('.'));
    return QString::number(d, 'f', QLocale::FloatingPointShortest);
}
} // namespace

Recordset::Datos::~Datos() {
    if (sentencia) sqlite3_finalize(sentencia);
}

void Recordset::Datos::Libera() {
    if (sentencia) {
        sqlite3_finalize(sentencia);
        sentencia = nullptr;
        hayFila = false;
    } else {
        consulta.finish();
        hayFila = false;
    }
}

bool Recordset::Datos::Siguiente() {
    // A row that cannot be read (a damaged page, a lost server) is an error,
    // as it is on the first row, never the end of the rows: the rest of a
    // voucher's lines would be lost without a word.
    if (!sentencia) {
        if (consulta.next()) return true;
        if (consulta.lastError().isValid())
            throw ErrorEjecucion(ErrorEjecucion::ErrorBaseDatos, consulta.lastError().text());
        return false;
    }
    const int paso = sqlite3_step(sentencia);
    if (paso == SQLITE_ROW) return true;
    if (paso == SQLITE_DONE) {  // past the last row
        sqlite3_reset(sentencia);
        return false;
    }
    const QString motivo = QString(static_cast<const QChar*>(sqlite3_errmsg16(sqlite3_db_handle(sentencia))));
    const QString texto = QString::fromUtf8(sqlite3_sql(sentencia)).simplified().left(300);
    sqlite3_reset(sentencia);
    throw ErrorEjecucion(ErrorEjecucion::ErrorBaseDatos, QStringLiteral("%1 Unable to fetch row\nSentencia: %2").arg(motivo, texto));
}

QVariant Recordset::Datos::Bruto(int i) const {
    if (!sentencia) return consulta.value(i);
    // The types Qt's SQLite driver gives (high precision: reals as doubles).
    switch (sqlite3_column_type(sentencia, i)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(sentencia, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(sentencia, i));
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(sentencia, i)), sqlite3_column_bytes(sentencia, i));
    default: {
        // Read in the database's own encoding (UTF-8) and decoded by Qt, which
        // is several times faster than the engine's conversion to UTF-16.
        const auto* texto = reinterpret_cast<const char*>(sqlite3_column_text(sentencia, i));
        return QString::fromUtf8(texto, sqlite3_column_bytes(sentencia, i));
    }
    }
}

QVariant Recordset::Datos::Convierte(int i) const {
    QVariant v = Bruto(i);
    if (v.isNull()) return QVariant();
    // A real number of the embedded engine comes back as a double, whose text
    // turns scientific below a thousandth ("5e-04", read as 5 by every
    // leading-number reading). It is given as its shortest exact decimal
    // text, as a server's decimal columns come.
    if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float) {
        const double d = v.toDouble();
        if (std::isfinite(d)) return TextoDecimalCorto(d);
    }
    if (clases.value(i) == Clase::Decimal && v.metaType().id() == QMetaType::QString) {
        // "25.0000" of a numeric(19,4) column is given as the embedded engine
        // gives the same stored value: its shortest exact decimal text ("25").
        QString t = v.toString();
        if (t.contains(QLatin1Char('.')) && !t.contains(QLatin1Char('e')) && !t.contains(QLatin1Char('E'))) {
            while (t.endsWith(QLatin1Char('0'))) t.chop(1);
            if (t.endsWith(QLatin1Char('.'))) t.chop(1);
            if (t == QLatin1String("-0")) t = QStringLiteral("0");
        }
        return t;
    }
    if (clases.value(i) != Clase::Otro && clases.value(i) != Clase::Decimal && v.metaType().id() == QMetaType::QString)
        return TextoAFecha(v.toString(), clases.value(i));
    if (v.metaType().id() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        if (dt.time() == QTime(0, 0) && clases.value(i) != Clase::FechaHora) return dt.date();
    }
    return v;
}

bool Recordset::Bof() const { return !d_ || d_->vacio; }
bool Recordset::Eof() const { return !d_ || !d_->hayFila; }

void Recordset::MoveNext() {
    if (!d_ || !d_->hayFila)
        throw ErrorEjecucion(ErrorEjecucion::SinRegistroActual,
                             QStringLiteral("No hay un registro actual (fin del conjunto de registros)."));
    // No current row while the next one is read: a failing read leaves the
    // result at its end, so a loop that goes on past the error ends.
    d_->hayFila = false;
    d_->hayFila = d_->Siguiente();
}

int Recordset::CantidadCampos() const { return d_ ? static_cast<int>(d_->nombres.size()) : 0; }

QString Recordset::NombreCampo(int i) const { return d_ ? d_->nombres.value(i) : QString(); }

int Recordset::Indice(const QString& nombre) const {
    if (!d_) return -1;
    const auto visto = d_->pedidos.constFind(nombre);
    if (visto != d_->pedidos.cend()) return *visto;
    const QString n = nombre.trimmed();
    int encontrado = -1;
    for (int i = 0; i < d_->nombres.size() && encontrado < 0; ++i)
        if (d_->nombres[i].compare(n, Qt::CaseInsensitive) == 0) encontrado = i;
    if (d_->pedidos.size() < 256) d_->pedidos.insert(nombre, encontrado);
    return encontrado;
}

bool Recordset::TieneCampo(const QString& nombre) const { return Indice(nombre) >= 0; }

QVariant Recordset::Campo(const QString& nombre) const {
    const int i = Indice(nombre);
    if (i < 0)
        throw ErrorEjecucion(ErrorEjecucion::CampoInexistente,
                             QStringLiteral("No se encontró el campo \"%1\" en el conjunto de registros.").arg(nombre));
    return Campo(i);
}

bool Recordset::CampoExacto(int indice, Moneda& importe) const {
    if (!d_ || !d_->sentencia || !d_->hayFila || indice < 0 || indice >= d_->nombres.size()) return false;
    switch (sqlite3_column_type(d_->sentencia, indice)) {
    case SQLITE_INTEGER: {
        const std::int64_t v = sqlite3_column_int64(d_->sentencia, indice);
        constexpr std::int64_t kLimite = std::numeric_limits<std::int64_t>::max() / Moneda::Escala;
        if (v > kLimite || v < -kLimite) return false;
        importe = Moneda::DesdeEntero(v);
        return true;
    }
    case SQLITE_FLOAT: {
        std::int64_t diezmilesimos = 0;
        int decimales = 0;
        if (!DecimalCorto(sqlite3_column_double(d_->sentencia, indice), diezmilesimos, decimales)) return false;
        importe = Moneda::DesdeDiezmilesimos(diezmilesimos);
        return true;
    }
    default:
        return false;
    }
}

QVariant Recordset::Campo(int indice) const {
    if (!d_ || indice < 0 || indice >= d_->nombres.size())
        throw ErrorEjecucion(ErrorEjecucion::CampoInexistente,
                             QStringLiteral("No se encontró el campo número %1 en el conjunto de registros.").arg(indice));
    if (!d_->hayFila)
        throw ErrorEjecucion(ErrorEjecucion::SinRegistroActual,
                             QStringLiteral("No hay un registro actual (BOF o EOF)."));
    return d_->Convierte(indice);
}

void Recordset::Cierra() {
    if (d_) d_->Libera();
    d_.reset();
}
