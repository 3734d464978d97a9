// The stock of an article line of the inquiry screen: F4 or the context menu
// entry of the articles grid opens a read-only window with the article's
// stock positions and total.
#include "cmncptes/GrillaFlex.h"
#include "cmncptes/VistaGrilla.h"
#include "inquiry/FrmConsCpteGenerico.h"
#include "inquiry/FrmStockArticulo.h"
#include "session/ClsConexion.h"
#include "session/Dialogos.h"
#include "session/ModGlobal.h"
#include "session/Modal.h"
#include "support/Fixture.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <memory>

namespace {

// What the stock window showed, filled in by the modal hook; abierta stays false when no stock
// window was opened.
struct Ventana {
    bool abierta = false;
    QString titulo, articulo, total;
    QList<QStringList> filas;
    QList<bool> ocultas;
};

// Shows the demo invoice 0001-00000025-A and opens the stock of the article
// line `fila` (0-based) with `abre`.
Ventana StockDeLinea(int fila, const std::function<void(FrmConsCpteGenerico&, VistaGrilla*)>& abre) {
    // Global parameter string that Form_Load reads, so it has to be set before the form is created
    // and loaded; @PConsultaSolamente=SI opens the invoice for query only.
    ParametroAdicional = QStringLiteral("@TC=FC|@Sucursal=1|@Numero=25|@Letra=A|@PConsultaSolamente=SI|");
    auto f = std::make_unique<FrmConsCpteGenerico>();
    f->Form_Load();
    f->show();
    f->activateWindow();
    // Key clicks go to the active window, so the test waits for activation, but a timeout only
    // logs a warning.
    if (!QTest::qWaitForWindowActive(f.get())) qWarning("inquiry window not active");
    // Tab 1 holds the articles grid, whose view is Vistas[1].
    f->SSTab1->setCurrentIndex(1);
    VistaGrilla* vista = f->Vistas[1];
    vista->setFocus();
    vista->setCurrentIndex(f->MSFlexGrid2->index(fila, 2));
    Ventana v;
    // Every modal dialog opened while gancho lives passes through this lambda; only
    // FrmStockArticulo is recorded, and any other dialog gets -1.
    Modal::GanchoTemporal gancho([&](QDialog* d) {
        auto* frm = dynamic_cast<FrmStockArticulo*>(d);
        if (!frm) return -1;
        v.abierta = true;
        v.titulo = frm->windowTitle();
        v.articulo = frm->lblArticulo->text();
        v.total = frm->lblTotal->text();
        const GrillaFlex* g = frm->MSFlexGrid1;
        // Row 0 is the header row, as the expected lists in the tests show, so filas[0] holds the
        // column titles.
        for (int r = 0; r < g->Rows(); ++r) {
            QStringList celdas;
            for (int c = 0; c < g->Cols(); ++c) celdas << g->TextMatrix(r, c);
            v.filas << celdas;
        }
        for (int c = 0; c < g->Cols(); ++c) v.ocultas << frm->Vista->isColumnHidden(c);
        // Closing with CmdCerrar makes the dialog finish, and its result becomes the modal call's
        // return value.
        frm->CmdCerrar->click();
        return d->result();
    });
    // The stock window opens and closes inside abre, so v is complete when abre returns.
    abre(*f, vista);
    return v;
}

} // namespace

class PruebaStockArticulo : public QObject {
    Q_OBJECT
private slots:
    void teclaF4() {
        Prueba::Entorno env(Prueba::Entorno::Datos::Demo);
        const Ventana v = StockDeLinea(0, [](FrmConsCpteGenerico&, VistaGrilla* vista) { QTest::keyClick(vista, Qt::Key_F4); });
        QVERIFY(v.abierta);
        QCOMPARE(v.titulo, QStringLiteral("Stock del Artículo"));
        QCOMPARE(v.articulo, QStringLiteral("CAB-001 - Cable tipo D'Alessandro 2x1,5 mm"));
        QCOMPARE(v.filas, (QList<QStringList>{{"Depósito", "Lote", "Serie", "Posición", "Cantidad"},
                                              {"0001", "L001", "", "A-01-01", "175"},
                                              {"0001", "L002", "", "A-01-02", "300"},
                                              {"0002", "L002", "", "B-03-01", "50"}}));
        // Column 2 (Serie) is hidden because every position of this article has an empty serial.
        QCOMPARE(v.ocultas, (QList<bool>{false, false, true, false, false}));  // no serials for this article
        QCOMPARE(v.total, QStringLiteral("Stock total: 525"));
        // The article exists, so no message box was raised.
        QVERIFY(env.respondedor.mensajes.isEmpty());
    }

    void menuContextual() {
        Prueba::Entorno env(Prueba::Entorno::Datos::Demo);
        const Ventana v = StockDeLinea(1, [](FrmConsCpteGenerico& f, VistaGrilla* vista) {
            // With ActionsContextMenu, the view's context menu lists its actions, which must
            // include MnuStockArticulo.
            QCOMPARE(vista->contextMenuPolicy(), Qt::ActionsContextMenu);
            QVERIFY(vista->actions().contains(f.MnuStockArticulo));
            QCOMPARE(f.MnuStockArticulo->text(), QStringLiteral("Stock del Artículo..."));
            f.MnuStockArticulo->trigger();
        });
        // Positions sold out are left out.
        QCOMPARE(v.filas.mid(1), (QList<QStringList>{{"0001", "", "S0003", "C-02-01", "1"}, {"0001", "", "S0004", "C-02-01", "1"}}));
        // For this article the lot column is hidden instead, since its positions carry serials and
        // no lots.
        QCOMPARE(v.ocultas, (QList<bool>{false, true, false, false, false}));
        QCOMPARE(v.total, QStringLiteral("Stock total: 2"));
    }

    // The positions' read fails part-way (on the third row, on the embedded
    // database) and the operator retries once the cause is gone: the window
    // shows each position once.
    void reintentoTrasUnaLecturaCortada() {
        Prueba::Entorno env(Prueba::Entorno::Datos::Demo);
        // An empty Postgres DSN means the embedded database is used, and each engine gets an
        // expression that raises an arithmetic error when evaluated (on Postgres, a division by
        // zero).
        const QString falla = Prueba::DsnPostgres().isEmpty() ? QStringLiteral("abs(IdDeposito - IdDeposito - 9223372036854775807 - 1)")
                                                              : QStringLiteral("CANTIDAD / (CANTIDAD - CANTIDAD)");
        auto vista = [](const QString& cantidad) {
            return QStringLiteral("CREATE VIEW STK_SERIES_Y_LOTES AS SELECT IDARTICULO, IdDeposito, NroLote, NroSerie, IdPosicion, "
                                  "%1 AS CANTIDAD FROM STK_GUARDADO")
                .arg(cantidad);
        };
        // Stands in for the operator: it records the error, rebuilds the view without the failing
        // expression and asks to retry.
        struct Repara : Dialogos::RespondedorErrores {
            QString sentencia;
            QList<Dialogos::ErrorInformado> errores;
            int Responde(const Dialogos::ErrorInformado& e) override {
                errores << e;
                Conexion().EjecutaSql(QStringLiteral("DROP VIEW STK_SERIES_Y_LOTES"));
                Conexion().EjecutaSql(sentencia);
                return Dialogos::Reintentar;
            }
        } repara;
        // The repaired view passes CANTIDAD straight through from STK_GUARDADO.
        repara.sentencia = vista(QStringLiteral("CANTIDAD"));
        // The previous responder is kept so it can be put back after the test.
        auto* anterior = Dialogos::EstableceRespondedorErrores(&repara);
        const Ventana v = StockDeLinea(0, [&](FrmConsCpteGenerico&, VistaGrilla* grilla) {
            // Runs after the form has loaded, so only the stock read meets the renamed table and
            // the view that replaces it.
            env.Ejecuta(QStringLiteral("ALTER TABLE STK_SERIES_Y_LOTES RENAME TO STK_GUARDADO"));
            // Only deposit 0002 rows fail; that is the third position, so two rows are already
            // read when the error comes.
            env.Ejecuta(vista(QStringLiteral("CASE WHEN IdDeposito = '0002' THEN %1 ELSE CANTIDAD END").arg(falla)));
            QTest::keyClick(grilla, Qt::Key_F4);
        });
        Dialogos::EstableceRespondedorErrores(anterior);
        // One error and three rows, each shown once, mean the retry did not keep the two rows read
        // before the failure.
        QCOMPARE(repara.errores.size(), 1);
        QVERIFY(v.abierta);
        QCOMPARE(v.filas.mid(1), (QList<QStringList>{{"0001", "L001", "", "A-01-01", "175"},
                                                     {"0001", "L002", "", "A-01-02", "300"},
                                                     {"0002", "L002", "", "B-03-01", "50"}}));
        QCOMPARE(v.total, QStringLiteral("Stock total: 525"));
    }

    void sinArticulo() {
        // A line whose article is no longer in the master, and no line at all.
        Prueba::Entorno env(Prueba::Entorno::Datos::Demo);
        const Ventana v = StockDeLinea(0, [](FrmConsCpteGenerico& f, VistaGrilla* vista) {
            // Overwrites grid cell (1,0) with a code that is not in the article master; the
            // apostrophe must reach the message unchanged.
            f.MSFlexGrid2->SetTextMatrix(1, 0, QStringLiteral("GONE'1"));
            QTest::keyClick(vista, Qt::Key_F4);
            // Clearing the current index leaves F4 with no line, and this second attempt yields
            // the second message.
            vista->setCurrentIndex({});
            QTest::keyClick(vista, Qt::Key_F4);
        });
        QVERIFY(!v.abierta);
        // Both cases are reported as messages, not as errors.
        QVERIFY(env.respondedor.errores.isEmpty());
        QCOMPARE(env.respondedor.mensajes.size(), 2);
        QCOMPARE(env.respondedor.mensajes[0].texto, QStringLiteral("El Artículo GONE'1 no existe en el maestro de Artículos."));
    }
};

// QTEST_MAIN builds main, which runs each private slot as a test.
QTEST_MAIN(PruebaStockArticulo)
#include "test_stock_articulo.moc"
