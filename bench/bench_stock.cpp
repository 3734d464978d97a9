// Stock posting speed: a line of quantity 1,000 with 1,000 serials posted by
// ActualizaStock (1,000 movements in one transaction) against raw SQLite
// inserting the same 1,000 rows with one prepared statement in one
// transaction, side by side in the same run on the same database file.
#include "cmncptes/ClsCmnCptes.h"
#include "cmncptes/GrillaFlex.h"
#include "cmncptes/ListaSerieLote.h"
#include "session/ClsConexion.h"
#include "session/DialectoSql.h"
#include "support/Fixture.h"
#include "Resultado.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
// Quantity of the single grid line and number of serials in it, so each posting writes this many
// movements.
constexpr int kUnidades = 1000;
// Seven rounds; the median is index 3 of the sorted times.
constexpr int kRepeticiones = 7;

double Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Peak resident set of the process; getrusage reports it in kilobytes on Linux.
long PicoMemoriaKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Zero-pads to six digits: Serie(5) gives "SN000005".
QString Serie(int i) { return QStringLiteral("SN%1").arg(i, 6, 10, QLatin1Char('0')); }

double Programa(GrillaFlex& g, int vuelta) {
    QString deposito = QStringLiteral("0001"), destino, motivo = QStringLiteral("CPA"), tcOrigen, cpteOrigen, sql;
    // A voucher number per round, such as vuelta 3 giving "000100000003A", so rounds never repeat
    // a key. The raw side uses prefix 0002 instead.
    const QString cpte = QStringLiteral("0001%1A").arg(vuelta, 8, 10, QLatin1Char('0'));
    QElapsedTimer t;
    t.start();
    // With GeneraSentenciaSQL false the movements are written. Cuenta goes in already quoted as an
    // SQL literal. Building ClsCmnCptes falls inside the timing.
    ClsCmnCptes().ActualizaStock(&g, QStringLiteral("FCC"), cpte, QStringLiteral("0"), QStringLiteral("2024-07-01"), deposito,
                                 destino, motivo, tcOrigen, cpteOrigen, false, QStringLiteral("'P0002'"), false, sql);
    // Nanoseconds divided by 1e6 keep fractional milliseconds.
    return t.nsecsElapsed() / 1e6;
}

double Crudo(const QString& archivo, int vuelta) {
    sqlite3* db = nullptr;
    sqlite3_open(archivo.toUtf8().constData(), &db);
    // Registered before the timer starts, so connection setup stays outside the measured interval.
    DialectoSql::RegistraColacion(db);  // the indexes of the table compare with it
    const QByteArray cpte = QStringLiteral("0002%1A").arg(vuelta, 8, 10, QLatin1Char('0')).toUtf8();
    QElapsedTimer t;
    t.start();
    // Takes the write lock at once and wraps all inserts in one transaction, matching the single
    // transaction of the program side.
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    // Fixed values are pre-padded: TC to 4 characters, article to 25, unit and motive to 4. This
    // mirrors padded text such as the 4-wide TC used elsewhere.
    sqlite3_prepare_v2(db,
                       "INSERT INTO V_MV_STOCK (TC, IdComprobante, Secuencia, Fecha, IdDeposito, IdArticulo, Descripcion, "
                       "NroLote, NroSerie, IdUnidad, Cantidad, CuentaProveedor, IdMotivoStock, PrecioVenta, Costo, Tc_Origen, "
                       "IdComprobante_Origen) VALUES ('FCC ', ?, ?, '2024-07-01', '0001', 'TAL-200                  ', "
                       "'Taladro percutor 750 W', NULL, ?, 'UN  ', 1, 'P0002', 'CPA ', 0, 61000, NULL, NULL)",
                       -1, &st, nullptr);
    for (int i = 1; i <= kUnidades; ++i) {
        // The serial is left-justified to 25 characters, like the padded article.
        const QByteArray serie = Serie(i).leftJustified(25).toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the QByteArrays may change or die after
        // binding.
        sqlite3_bind_text(st, 1, cpte.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 2, i);
        sqlite3_bind_text(st, 3, serie.constData(), -1, SQLITE_TRANSIENT);
        // Any failed insert ends the process, since the times would no longer compare like for
        // like.
        if (sqlite3_step(st) != SQLITE_DONE) {
            std::fprintf(stderr, "SQLite: %s\n", sqlite3_errmsg(db));
            std::exit(1);
        }
        // Reset lets the prepared statement run again; every parameter is rebound on the next
        // pass.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    // Taken after COMMIT so the commit cost is counted, but before the close.
    const double ms = t.nsecsElapsed() / 1e6;
    sqlite3_close(db);
    return ms;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Prueba::Entorno env(Prueba::Entorno::Datos::Demo);
    QStringList series;
    for (int i = 1; i <= kUnidades; ++i) series << Serie(i);
    // Row 0 is the header and row 1 the line. Columns 0, 1, 3, 4 and 14 hold article, description,
    // unit, quantity and serial list, the same columns the articles grid loader fills.
    GrillaFlex g;
    g.SetCols(25);
    g.SetRows(2);
    g.SetTextMatrix(1, 0, QStringLiteral("TAL-200"));
    g.SetTextMatrix(1, 1, QStringLiteral("Taladro percutor 750 W"));
    g.SetTextMatrix(1, 3, QStringLiteral("UN"));
    g.SetTextMatrix(1, 4, QString::number(kUnidades));
    // Joins the 1,000 serials into one list in the ListaSerieLote syntax.
    g.SetTextMatrix(1, 14, ListaSerieLote::Arma(series));

    std::vector<double> programa, crudo;
    // Program and raw runs alternate within each round, so both see a similarly grown file.
    for (int v = 0; v < kRepeticiones; ++v) {
        programa.push_back(Programa(g, v));
        crudo.push_back(Crudo(env.RutaBase(), v));
    }
    const double p = Mediana(programa), c = Mediana(crudo);
    std::printf("Posteo de %d movimientos (una línea de %d series), mediana de %d:\n", kUnidades, kUnidades, kRepeticiones);
    // The ratio is program over raw, and is 0 when the raw time is 0 to avoid dividing by zero.
    std::printf("  ActualizaStock  %8.1f ms\n  SQLite directo  %8.1f ms\n  relación        %8.2fx\n  memoria pico    %8ld KiB\n",
                p, c, c > 0 ? p / c : 0.0, PicoMemoriaKb());
    Bench::Fila("posteo de 1.000 movimientos", p, c, static_cast<double>(PicoMemoriaKb()) / 1024.0, "< 1 s y <= 3x");
    // Errors gathered by the fixture's responder turn into exit code 1, even though timings were
    // printed.
    if (!env.respondedor.errores.isEmpty()) {
        std::printf("errores: %s\n", qPrintable(env.respondedor.errores.at(0).descripcion));
        return 1;
    }
    return 0;
}
