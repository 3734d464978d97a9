// Opening the exit dialog of lots and serials on an article with 10,000 stock
// positions: from the call until the dialog has painted its rows (closed by
// the modal hook), beside raw SQLite reading the same statement's rows in the
// same run. The figure to aim for is under 500 ms; it is reported, never
// failed on (a slow machine is no fault of the program).
#include "cmncptes/ClsCmnCptes.h"
#include "cmncptes/GrillaFlex.h"
#include "forms/FrmCargaLotesySeries.h"
#include "session/ClsConexion.h"
#include "session/ClsFunciones.h"
#include "session/DialectoSql.h"
#include "session/Modal.h"
#include "session/SqlLiteral.h"
#include "support/Fixture.h"
#include "Resultado.h"

#include <QElapsedTimer>
#include <QTest>

#include <sqlite3.h>

#include <algorithm>
#include <memory>

namespace {
// Number of stock rows the setup inserts, and the data-row count that the dialog's grid must show
// after the round.
constexpr int kPosiciones = 10000;
// Five rounds per measure; after sorting, Mediana takes index 2, the third of five.
constexpr int kRepeticiones = 5;
// Aim in milliseconds: it is only printed beside the median, and no check fails on it.
constexpr qint64 kObjetivoMs = 500;
const QString kArticulo = QStringLiteral("BEN-001");

// Sorts a copy and takes the element at size / 2. For an even count this is the upper of the two
// middle values: four values give index 2.
qint64 Mediana(QList<qint64> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace

class BenchLotes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        env_ = std::make_unique<Prueba::Entorno>(Prueba::Entorno::Datos::Ninguno);
        // One article using both serials and lots, then 10,000 stock rows of quantity 1 from a
        // recursive counter. The serial is unique per i. The lot is i / 100, so L000 holds i 1 to
        // 99 and L100 holds only i 10,000. The position cycles through 500 values.
        env_->Ejecuta(QStringLiteral(
            "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, USASERIE, USALOTE) VALUES ('BEN-001', 'Artículo de prueba', 1, 1);\n"
            "INSERT INTO V_MV_STOCK (TC, IdComprobante, IdDeposito, IdArticulo, NroLote, NroSerie, Cantidad, IdPosicion) "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "SELECT 'AJS', '000100000001X', '0001', 'BEN-001', printf('L%03d', i / 100), printf('SN%06d', i), 1, "
            "printf('P-%04d', i % 500) FROM n;\n")
                            .arg(kPosiciones));
    }

    void abreSalidaDiezMil() {
        QList<qint64> dialogo, crudo;
        int filas = 0;
        for (int r = 0; r < kRepeticiones; ++r) {
            QElapsedTimer reloj;
            // Stays -1 if the hook never ran, which the QVERIFY after the call catches.
            qint64 abierto = -1;
            // Runs when the dialog is shown modally. It forces a paint and drains pending events,
            // so the time covers painted rows. It then records the time, reads the row count and
            // rejects, so the call returns as if the user closed without accepting.
            Modal::GanchoTemporal gancho([&](QDialog* d) {
                d->repaint();
                QCoreApplication::processEvents();
                abierto = reloj.elapsed();
                // One grid row more than positions is expected, hence the minus one before
                // comparing with kPosiciones.
                filas = dynamic_cast<FrmCargaLotesySeries*>(d)->MSFlexGrid1->Rows() - 1;
                d->reject();
                return d->result();
            });
            double cantidad = 5000;
            QString pares, cantidades;
            ClsCmnCptes cmn;
            // Started after ClsCmnCptes is built, so only the call itself is timed.
            reloj.start();
            cmn.PideSerieLote_Salidas(kArticulo, QStringLiteral("Artículo de prueba"), cantidad, QString(), QString(), pares,
                                      cantidades, true, true);
            QVERIFY(abierto >= 0);
            dialogo << abierto;
            // The raw read follows each dialog round, so both readings come from the same run and
            // database state.
            crudo << Crudo();
        }
        // Checks the count from the last round only.
        QCOMPARE(filas, kPosiciones);
        const qint64 d = Mediana(dialogo), c = Mediana(crudo);
        qInfo().noquote() << QStringLiteral("exit dialog, %1 positions: open and painted in %2 ms (median of %3); raw SQLite, same "
                                            "statement: %4 ms; aim: under %5 ms%6")
                                 .arg(kPosiciones)
                                 .arg(d)
                                 .arg(kRepeticiones)
                                 .arg(c)
                                 .arg(kObjetivoMs)
                                 .arg(d > kObjetivoMs ? QStringLiteral(" (ABOVE THE AIM)") : QString());
        // Records the dialog median, the raw median, the peak memory in MiB and the aim text as
        // one result row.
        Bench::Fila("diálogo de salida, 10.000 posiciones", static_cast<double>(d), static_cast<double>(c), Bench::PicoMemoriaMiB(),
                    "< 500 ms");
    }

private:
    // The dialog's statement read row by row through the SQLite library alone.
    qint64 Crudo() {
        // Rebuilds the dialog's statement text: the article padded to 25 characters, quoted as a
        // literal and adapted to the SQLite dialect.
        const QString sql = DialectoSql::Adapta(QStringLiteral("SELECT * FROM STK_SERIES_Y_LOTES WHERE IdArticulo = ") +
                                                    SqlLiteral::Texto(Funciones().RellenaTexto(kArticulo, 25)) +
                                                    QStringLiteral(" AND CANTIDAD > 0  ORDER BY NROLOTE, NROSERIE "),
                                                DialectoSql::Motor::Sqlite);
        sqlite3* db = nullptr;
        QElapsedTimer reloj;
        reloj.start();
        // A failed open returns -1, which then enters the raw median like any other time.
        if (sqlite3_open_v2(env_->RutaBase().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return -1;
        // The same collation the stock benchmark registers because the table's indexes compare
        // with it. SQLite fails to prepare a statement that names a collation it does not know.
        DialectoSql::RegistraColacion(db);
        sqlite3_stmt* st = nullptr;
        int filas = 0;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                // Fetches every column as text so value conversion is timed, not only row
                // stepping.
                for (int c = 0; c < sqlite3_column_count(st); ++c) sqlite3_column_text(st, c);
                ++filas;
            }
        }
        // Finalizing a null statement is a no-op in SQLite, so this holds even when prepare
        // failed.
        sqlite3_finalize(st);
        sqlite3_close(db);
        // Timed from before the open to after the close, so connection setup is included.
        const qint64 ms = reloj.elapsed();
        // A wrong row count is only warned about; the time is still returned.
        if (filas != kPosiciones) qWarning("raw SQLite read %d rows", filas);
        return ms;
    }

    std::unique_ptr<Prueba::Entorno> env_;
};

QTEST_MAIN(BenchLotes)
#include "bench_lotes.moc"
