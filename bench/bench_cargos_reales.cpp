// Time to open the real-charges view of a customer with 2,000 finished work
// orders of 10 tasks each (one time record per task, materials and other
// concepts), beside raw SQLite running the same statements in the same run.
// Prints the figures and the number of statements; it never fails for being
// slow (the figure is for a person to read against the raw one).
#include "cmncptes/GrillaFlex.h"
#include "forms/FrmCtrlCargosReales.h"
#include "session/ClsConexion.h"
#include "session/DialectoSql.h"
#include "support/Fixture.h"
#include "Resultado.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <sqlite3.h>

namespace {
constexpr int kOrdenes = 2000;
// Ten tasks per order gives 20,000 task rows and 20,000 time rows across the 2,000 orders, all for
// customer C0001.
constexpr int kTareas = 10;

// Seeds inside one transaction, with five statements per order: the order, one multi-row insert
// for its tasks, one for its time records, one materials row and one other-concept row. Two
// real-charge movements for the customer follow, a debit and a credit. For o = 0 the key is
// "000100000001X" and the date 2024-01-01; for o = 13 the date is 2024-02-14.
void Siembra() {
    ClsConexion& cnx = Conexion();
    cnx.IniciaTransaccion();
    for (int o = 0; o < kOrdenes; ++o) {
        // The 8-digit zero padding keeps text order equal to number order, so ORDER BY
        // IDCOMPROBANTE DESC on the raw side lists the orders by number.
        const QString id = QStringLiteral("0001%1X").arg(o + 1, 8, 10, QLatin1Char('0'));
        const QString fecha = QStringLiteral("2024-%1-%2").arg(1 + o % 12, 2, 10, QLatin1Char('0')).arg(1 + o % 28, 2, 10, QLatin1Char('0'));
        cnx.EjecutaSql(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, Fecha, Cuenta, Anulada, FINALIZADA, "
                                      "Importe, Comentarios) VALUES ('OT', '%1', 0, '%2', 'C0001', 0, 1, 1000, 'Orden %3')")
                           .arg(id, fecha)
                           .arg(o + 1));
        QString tareas = QStringLiteral("INSERT INTO V_MV_CPTETAREAS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IdTarea, Horas, "
                                        "ValorHora_S_IVA) VALUES ");
        QString diarios = QStringLiteral("INSERT INTO V_MV_DIARIOS (IDTAREA, TC, IDCOMPROBANTE, IDCOMPLEMENTO, Minutos) VALUES ");
        for (int t = 0; t < kTareas; ++t) {
            const QString tarea = QStringLiteral("T%1").arg(t, 3, 10, QLatin1Char('0'));
            // Separates the value tuples of the two multi-row inserts; the first tuple gets no
            // leading comma.
            if (t) {
                tareas += QLatin1Char(',');
                diarios += QLatin1Char(',');
            }
            tareas += QStringLiteral("('OT', '%1', 0, '%2', 60, 100.5)").arg(id, tarea);
            // Minutes alternate between 90 and 45. For order 0, tasks 0, 3, 6 and 9 get 90 and the
            // other six get 45, which is 630 minutes in all.
            diarios += QStringLiteral("('%1', 'OT', '%2', 0, %3)").arg(tarea, id).arg((o + t) % 3 == 0 ? 90 : 45);
        }
        cnx.EjecutaSql(tareas);
        cnx.EjecutaSql(diarios);
        cnx.EjecutaSql(QStringLiteral("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IMPORTE_S_IVA) VALUES "
                                      "('OT', '%1', 0, 250.25)").arg(id));
        cnx.EjecutaSql(QStringLiteral("INSERT INTO V_MV_CPTE_Observ (TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO_OBS, IMPORTE_S_IVA) "
                                      "VALUES ('OT', '%1', 0, 'OC', 30)").arg(id));
    }
    cnx.EjecutaSql(QStringLiteral("INSERT INTO V_MV_CREALES (CUENTA, Fecha, Concepto, Debe_Haber, Importe) VALUES "
                                  "('C0001', '2024-03-01', 'Cargo', 'D', 50), ('C0001', '2024-04-01', 'Descargo', 'H', 20)"));
    // Nothing seeded is committed until here, so the view and the raw handle opened afterwards
    // both see every order.
    cnx.ConfirmaTransaccion();
}

// The same statements on a raw SQLite handle: returns the count run.
int Crudo(const QString& ruta) {
    sqlite3* db = nullptr;
    // Opened read-only on the same base file the program uses, after the seed has been committed.
    sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    DialectoSql::RegistraColacion(db);
    int sentencias = 0;
    // Each call counts one statement, runs it to its end and hands every row to fila.
    auto corre = [&](const QString& sql, const std::function<void(sqlite3_stmt*)>& fila) {
        ++sentencias;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) fila(st);
        sqlite3_finalize(st);
    };
    QList<QPair<QString, QString>> ordenes;
    // All 2,000 seeded orders match, because each was inserted with Anulada 0 and FINALIZADA 1.
    corre(QStringLiteral("SELECT TC, IDCOMPROBANTE, IDCOMPLEMENTO FROM V_MV_CPTE WHERE CUENTA = 'C0001' AND TC = 'OT' AND "
                         "(ANULADA = 0)  AND (FINALIZADA = 1) ORDER BY IDCOMPROBANTE DESC"),
          [&](sqlite3_stmt* st) {
              ordenes.append({QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
                              QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)))});
          });
    // Sums what the per-order rows return, so their columns are read and not only stepped over;
    // only the sign of the sum is used, at the end.
    double total = 0;
    for (const auto& [tc, id] : ordenes) {
        const QString cond = QStringLiteral(" WHERE TC = '%1' AND IDCOMPROBANTE = '%2' AND IDCOMPLEMENTO = 0").arg(tc, id);
        corre(QStringLiteral("SELECT IDTAREA, SUM(Minutos) AS TOTALHORAS FROM V_MV_DIARIOS") + cond +
                  QStringLiteral(" GROUP BY IDTAREA"),
              [&](sqlite3_stmt* st) { total += sqlite3_column_double(st, 1); });
        corre(QStringLiteral("SELECT * FROM V_MV_CPTETAREAS") + cond, [&](sqlite3_stmt* st) { total += sqlite3_column_double(st, 6); });
        corre(QStringLiteral("SELECT SUM(IMPORTE_S_IVA) AS TOTALINSUMOS FROM V_MV_CPTEINSUMOS") + cond,
              [&](sqlite3_stmt* st) { total += sqlite3_column_double(st, 0); });
        corre(QStringLiteral("SELECT SUM(IMPORTE_S_IVA) AS TOTALOC FROM V_MV_CPTE_OBSERV") + cond + QStringLiteral(" AND TIPO_OBS = 'OC'"),
              [&](sqlite3_stmt* st) { total += sqlite3_column_double(st, 0); });
    }
    corre(QStringLiteral("SELECT * FROM V_MV_CREALES WHERE CUENTA = 'C0001' "), [&](sqlite3_stmt*) {});
    sqlite3_close(db);
    // The count comes back negative when nothing summed above zero, and main prints its absolute
    // value. With every order found, the count is 1 + 4 × 2,000 + 1 = 8,002.
    return total > 0 ? sentencias : -sentencias;
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTextStream out(stdout);
    Prueba::Entorno env(Prueba::Entorno::Datos::Ninguno);
    Siembra();

    QElapsedTimer reloj;
    FrmCtrlCargosReales f;
    // Cliente must be set before Form_Load, which is the only call the first figure times.
    f.Cliente = QStringLiteral("C0001");
    reloj.start();
    f.Form_Load();
    const qint64 vista = reloj.elapsed();

    reloj.restart();
    // The raw run comes after the view's run, in the same process and on the same base file.
    const int crudas = Crudo(env.RutaBase());
    const qint64 crudo = reloj.elapsed();

    // Rows() - 1 is what gets printed as the number of rows.
    out << "Control de cargos reales: " << kOrdenes << " ordenes x " << kTareas << " tareas, " << f.MSFlexGrid1->Rows() - 1
        << " filas\n";
    out << "  vista (carga y grilla): " << vista << " ms, " << f.Sentencias() << " sentencias ("
        << "2 + por orden: tareas, minutos por tarea, insumos, otros)\n";
    out << "  SQLite directo, las mismas sentencias: " << crudo << " ms, " << (crudas < 0 ? -crudas : crudas) << " sentencias\n";
    out << "  errores informados: " << env.respondedor.errores.size() << "\n";
    out.flush();
    Bench::Fila("vista de cargos reales, 2.000 órdenes", static_cast<double>(vista), static_cast<double>(crudo),
                Bench::PicoMemoriaMiB(), "< 1 s; 2 + 4 sentencias por orden");
    // Exits with 1 if any error was reported or the grid's row count is not 2,004 (kOrdenes + 4);
    // slowness alone never fails.
    return env.respondedor.errores.isEmpty() && f.MSFlexGrid1->Rows() == kOrdenes + 4 ? 0 : 1;
}
