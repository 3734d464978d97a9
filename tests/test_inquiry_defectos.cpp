// What the inquiry screen shows after a refusal and in consult-only mode, the
// payment means of an absent account key, Escape on an open list, the print
// buttons of types that cannot be printed, one report for one fault, and a
// detail field missing from the database.
#include "cmncptes/GrillaFlex.h"
#include "inquiry/FrmConsCpteGenerico.h"
#include "session/ClsConexion.h"
#include "session/ModGlobal.h"
#include "session/Modal.h"
#include "support/Fixture.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <memory>

namespace {

// Line end used by Pagos to build the expected display text.
const QString CrLf = QStringLiteral("\r\n");

// Sets the start-up parameters and loads the form without showing it; the caller owns the form.
std::unique_ptr<FrmConsCpteGenerico> Abre(const QString& parametros) {
    ParametroAdicional = parametros;
    auto f = std::make_unique<FrmConsCpteGenerico>();
    f->Form_Load();
    return f;
}

// Selects the type whose entry text, from position 199 on and trimmed, equals the code; with no
// match the combo stays as it was.
void Selecciona(FrmConsCpteGenerico& f, const QString& codigo) {
    for (int i = 0; i < f.CmbCpte->count(); ++i)
        if (f.EntradaCpte(i).mid(199).trimmed() == codigo) f.CmbCpte->setCurrentIndex(i);
}

// Types branch, number and letter, then validates from the letter field, so the lookup runs as it
// does after the key is entered.
void Consulta(FrmConsCpteGenerico& f, const QString& suc, const QString& nro, const QString& letra) {
    f.txtfields[0]->setText(suc);
    f.txtfields[1]->setText(nro);
    f.txtfields[2]->setText(letra);
    f.CampoValida(f.txtfields[2]);
}

// Every data line of the three grids is empty.
bool GrillasVacias(const FrmConsCpteGenerico& f) {
    // Only rows from FixedRows on are checked, so header rows may keep their titles; a grid
    // without data rows counts as empty.
    for (const GrillaFlex* g : {f.MSFlexGrid1, f.MSFlexGrid2, f.MSFlexGrid3})
        for (int r = g->FixedRows(); r < g->Rows(); ++r)
            for (int c = 0; c < g->Cols(); ++c)
                if (!g->TextMatrix(r, c).isEmpty()) return false;
    return true;
}

// Builds failure text from the error reports, each as "number procedure: description", joined with
// " | ".
QString Informes(const QList<Dialogos::ErrorInformado>& errores) {
    QStringList l;
    // The first arg fills %1 with the number, and the two-string arg then fills %2 and %3.
    for (const auto& e : errores) l << QStringLiteral("%1 %2: %3").arg(e.numero).arg(e.procedimiento, e.descripcion);
    return l.join(QLatin1String(" | "));
}

// Expected payment-means block: a line of 80 dashes, the title, dashes, the given lines, CRLF,
// dashes, then TOTAL followed by 59 spaces and the total.
QString Pagos(const QString& lineas, const QString& total) {
    const QString guiones = QString(80, QLatin1Char('-')) + CrLf;
    return guiones + QStringLiteral("      DETALLE DE MEDIOS PAGOS      ") + CrLf + guiones + lineas + CrLf + guiones +
           QStringLiteral("TOTAL   : ") + QString(59, QLatin1Char(' ')) + total;
}

} // namespace

class PruebaInquiryDefectos : public QObject {
    Q_OBJECT
private slots:
    // Clears the global parameters after each test, so the next test does not start in
    // consult-only mode.
    void cleanup() { ParametroAdicional.clear(); }

    // A configured account that is absent (" ") or blank matches no account,
    // not even an entry line whose account is empty.
    void cuentaNoConfiguradaNoCoincide_data() {
        QTest::addColumn<QString>("configuracion");
        QTest::newRow("clave ausente") << "DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'Cuenta_Cheques3ros'";
        QTest::newRow("clave en blanco") << "UPDATE TA_CONFIGURACION SET Valor = '   ' WHERE CLAVE = 'Cuenta_Cheques3ros'";
        QTest::newRow("clave nula") << "UPDATE TA_CONFIGURACION SET Valor = NULL WHERE CLAVE = 'Cuenta_Cheques3ros'";
    }
    void cuentaNoConfiguradaNoCoincide() {
        QFETCH(QString, configuracion);
        // Adds to collection CB 0001-00000150-X an entry line with an empty account and amount
        // 999; with the check account absent, blank or null it must not be read as a payment
        // means.
        Prueba::Entorno env(
            Prueba::Entorno::Datos::Demo,
            configuracion + QStringLiteral(";\n"
                                           "INSERT INTO MV_ASIENTOS (PERIODO, MES_OPERATIVO, [NUMERO ASIENTO], SECUENCIA, TC, SUCURSAL, "
                                           "NUMERO, LETRA, CUENTA, DEBE_HABER, Importe, ChPropio, NroComprobanteBancario, IdBanco, "
                                           "CABIMPORTE) VALUES ('2024', 6, 301, 5, 'CB', '0001', '00000150', 'X', '', 'D', 999, 0, "
                                           "'77', '0011', 182500.75)"));
        auto f = Abre(QStringLiteral("@TC=CB|@Sucursal=1|@Numero=150|@Letra=X|@PConsultaSolamente=SI|"));
        // Only the cash line of 50000.000 appears, and the total is also 50000.000, so the 999
        // line is neither listed nor added.
        QCOMPARE(f->TextoDisp(),
                 Pagos(QStringLiteral(" EFECTIVO : ") + QString(58, QLatin1Char(' ')) + QStringLiteral("50000.000") + CrLf,
                       QStringLiteral("50000.000")));
    }

    // A refused key empties the display; the typed key stays for correction.
    void claveRechazadaVaciaLaPantalla_data() {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QStringList>("mostrado");  // branch, number, letter shown first
        QTest::addColumn<QStringList>("rechazado");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("cobranza anulada") << "CB" << QStringList{"1", "150", "X"} << QStringList{"1", "153", "X"}
                                          << "El comprobante ya fue anulado";
        QTest::newRow("cobranza anulada tras una que parpadea")
            << "CB" << QStringList{"1", "152", "X"} << QStringList{"1", "153", "X"} << "El comprobante ya fue anulado";
        QTest::newRow("cobranza inexistente") << "CB" << QStringList{"1", "150", "X"} << QStringList{"1", "999", "X"}
                                              << "El Comprobante Informado, es Inexistente!!!";
        QTest::newRow("factura inexistente tras una anulada")
            << "FC" << QStringList{"1", "26", "A"} << QStringList{"1", "99", "A"} << "El Comprobante Informado, es Inexistente!!!";
        QTest::newRow("letra no valida") << "FC" << QStringList{"1", "25", "A"} << QStringList{"1", "25", "Z"}
                                         << "La letra del Comprobante debe ser A,B,C,X,R";
    }
    void claveRechazadaVaciaLaPantalla() {
        QFETCH(QString, tipo);
        QFETCH(QStringList, mostrado);
        QFETCH(QStringList, rechazado);
        QFETCH(QString, mensaje);
        Prueba::Entorno env(Prueba::Entorno::Datos::Demo);
        auto f = Abre(QString());
        Selecciona(*f, tipo);
        Consulta(*f, mostrado[0], mostrado[1], mostrado[2]);
        // The first key must be accepted and shown, with the detail frame enabled, so the later
        // checks prove that the refusal cleared it.
        QVERIFY(!f->DatoInvalido);
        QVERIFY(!f->TextoDisp().isEmpty());
        QVERIFY(f->FrmDetalle->isEnabled());
        Consulta(*f, rechazado[0], rechazado[1], rechazado[2]);
        QVERIFY(f->DatoInvalido);
        // The refusal is the only message, with no other warning before or after it.
        QCOMPARE(env.respondedor.mensajes.size(), 1);
        QCOMPARE(env.respondedor.mensajes.first().texto, mensaje);
        QCOMPARE(f->TextoDisp(), QString());
        QCOMPARE(f->txtDisp->toPlainText(), QString());
        QVERIFY(GrillasVacias(*f));
        // Timer interval 0, hidden annulled label and disabled detail frame: nothing of the
        // voucher shown before stays active, including after the row that first shows 152.
        QCOMPARE(f->IntervaloTimer(), 0);
        QVERIFY(f->lblCpteAnulado->isHidden());
        QVERIFY(!f->FrmDetalle->isEnabled());
        // Number and letter keep the refused text as typed, not padded, so the operator can
        // correct it.
        QCOMPARE(f->txtfields[1]->text(), rechazado[1]);
        QCOMPARE(f->txtfields[2]->text(), rechazado[2]);
        // The print check below only applies to types that EsImprimible accepts.
        if (!FrmConsCpteGenerico::EsImprimible(tipo)) return;
        // Nothing is on screen to print.
        f->Toolbar1_ButtonClick(2);
        QCOMPARE(env.respondedor.mensajes.size(), 2);
        QCOMPARE(env.respondedor.mensajes.last().texto, QStringLiteral("No hay ningún comprobante en pantalla para imprimir."));
        QVERIFY(env.respondedor.errores.isEmpty());
    }

    // Consult-only: the form shows the voucher passed at start-up and no other.
    void soloConsultaNoDejaElComprobante() {
        Prueba::Entorno env(Prueba::Entorno::Datos::Demo);
        auto f = Abre(QStringLiteral("@TC=FC|@Sucursal=1|@Numero=25|@Letra=A|@PConsultaSolamente=SI|"));
        const QString mostrado = f->TextoDisp();
        QVERIFY(mostrado.contains(QStringLiteral("Cliente      : C0001")));
        // The key as it was looked up.
        QCOMPARE(f->txtfields[0]->text(), QStringLiteral("0001"));
        QCOMPARE(f->txtfields[1]->text(), QStringLiteral("00000025"));
        int ventanas = 0;
        // The hook counts any modal dialog and accepts it, so no dialog can block the test; the
        // count must stay 0.
        Modal::GanchoTemporal gancho([&](QDialog*) {
            ++ventanas;
            return int(QDialog::Accepted);
        });
        // Print button disabled; then button 3, CmdConsultar and F5 in the number field all try to
        // leave the voucher, and the display and number must stay unchanged.
        QVERIFY(!f->BotonesToolbar[2]->isEnabled());
        f->Toolbar1_ButtonClick(3);
        f->CmdConsultar();
        f->txtfields_KeyDown(1, Qt::Key_F5);
        QCOMPARE(ventanas, 0);
        QCOMPARE(f->TextoDisp(), mostrado);
        QCOMPARE(f->txtfields[1]->text(), QStringLiteral("00000025"));
    }

    void soloConsultaConNumeroFraccionario_data() {
        QTest::addColumn<QString>("sucursal");
        QTest::addColumn<QString>("numero");
        QTest::newRow("numero 24.5") << "1" << "24.5";
        QTest::newRow("numero 25,5") << "1" << "25,5";
        QTest::newRow("sucursal 0.6") << "0.6" << "25";
    }
    // A fractional branch or number passed at start-up is refused as nonexistent, and the fields
    // keep the text as given, not padded.
    void soloConsultaConNumeroFraccionario() {
        QFETCH(QString, sucursal);
        QFETCH(QString, numero);
        Prueba::Entorno env(Prueba::Entorno::Datos::Demo);
        auto f = Abre(QStringLiteral("@TC=FC|@Sucursal=%1|@Numero=%2|@Letra=A|@PConsultaSolamente=SI|").arg(sucursal, numero));
        // The display stays empty and exactly one message is shown.
        QVERIFY(f->DatoInvalido);
        QCOMPARE(f->TextoDisp(), QString());
        QCOMPARE(env.respondedor.mensajes.size(), 1);
        QCOMPARE(env.respondedor.mensajes.first().texto, QStringLiteral("El Comprobante Informado, es Inexistente!!!"));
        QCOMPARE(f->txtfields[0]->text(), sucursal);
        QCOMPARE(f->txtfields[1]->text(), numero);
    }

    // Escape on the dropped-down type list closes the list only; Escape that
    // reaches the form still ends the program.
    void escapeEnLaListaAbierta() {
        Prueba::Entorno env(Prueba::Entorno::Datos::Demo);
        auto f = Abre(QString());
        // The form is shown and exposed so the popup and the key clicks reach real widgets.
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        f->activateWindow();
        f->CmbCpte->showPopup();
        QWidget* lista = f->CmbCpte->view();
        // QTRY waits because the popup shows and hides through the event loop.
        QTRY_VERIFY(lista->isVisible());
        QTest::keyClick(lista, Qt::Key_Escape);
        QTRY_VERIFY(!lista->isVisible());
        QVERIFY(f->isVisible());
        // The connection is still open and the form visible, so Escape on the list did not end the
        // program.
        QVERIFY(Conexion().Conectado());
        f->txtfields[0]->setFocus();
        QTest::keyClick(f->txtfields[0], Qt::Key_Escape);
        // The same key in a field of the form hides it.
        QVERIFY(!f->isVisible());
    }

    // The print buttons are enabled for the printable types only.
    void botonesDeImpresionSegunElTipo_data() {
        QTest::addColumn<QString>("parametros");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("imprimible");
        // Sales types FC, NC, ND and RM print; purchase types only exist with @GestionCompras=SI.
        for (const char* c : {"FC", "NC", "ND", "RM"}) QTest::newRow(c) << "" << c << true;
        for (const char* c : {"PR", "OT", "CB", "CBCT"}) QTest::newRow(c) << "" << c << false;
        for (const char* c : {"FCC", "NDC", "NCC", "RMC", "PG"})
            QTest::newRow(c) << "@GestionCompras=SI|" << c << false;
    }
    void botonesDeImpresionSegunElTipo() {
        QFETCH(QString, parametros);
        QFETCH(QString, tipo);
        QFETCH(bool, imprimible);
        Prueba::Entorno env(Prueba::Entorno::Datos::Demo);
        auto f = Abre(parametros);
        Selecciona(*f, tipo);
        // FNTC returns the selected type, which confirms that Selecciona found the entry.
        QCOMPARE(f->FNTC(), tipo);
        // Buttons 0 and 1 follow the type as soon as it is selected, before any key is typed.
        QCOMPARE(f->BotonesToolbar[0]->isEnabled(), imprimible);
        QCOMPARE(f->BotonesToolbar[1]->isEnabled(), imprimible);
        if (!imprimible) {
            // Still nothing happens for such a type, whatever is typed.
            f->txtfields[0]->setText(QStringLiteral("1"));
            f->txtfields[1]->setText(QStringLiteral("25"));
            int ventanas = 0;
            Modal::GanchoTemporal gancho([&](QDialog*) {
                ++ventanas;
                return 0;
            });
            f->Toolbar1_ButtonClick(1);
            f->Toolbar1_ButtonClick(2);
            QCOMPARE(ventanas, 0);
            QVERIFY(env.respondedor.mensajes.isEmpty());
        }
    }

    // A database that fails the same way all through one display, or one
    // print, is reported once for it.
    void unFalloUnInformePorAccion_data() {
        // The answer given to each error report: 5 for ignore, 0 for exit.
        QTest::addColumn<int>("respuesta");
        QTest::newRow("ignorar") << 5;
        QTest::newRow("salir") << 0;
    }
    void unFalloUnInformePorAccion() {
        QFETCH(int, respuesta);
        Prueba::Entorno env(Prueba::Entorno::Datos::Demo);
        auto f = Abre(QString());
        Selecciona(*f, QStringLiteral("FC"));
        Consulta(*f, QStringLiteral("1"), QStringLiteral("25"), QStringLiteral("A"));
        QVERIFY(env.respondedor.errores.isEmpty());
        // After the voucher is shown, closing the connection makes each later statement fail.
        Conexion().Cierra();  // every statement now fails the same way
        // Three answers, one per action below, since each action must give a single report.
        env.respondedor.respuestasErrores = {respuesta, respuesta, respuesta};
        Modal::GanchoTemporal gancho([](QDialog*) { return 0; });
        // A print runs many statements, yet only one report is expected; the message text is part
        // of the failure output.
        f->Toolbar1_ButtonClick(2);
        QVERIFY2(env.respondedor.errores.size() == 1, qPrintable(Informes(env.respondedor.errores)));
        f->Toolbar1_ButtonClick(1);
        // Each later action, print button 1 and then a new lookup, adds exactly one report.
        QCOMPARE(env.respondedor.errores.size(), 2);
        Consulta(*f, QStringLiteral("1"), QStringLiteral("25"), QStringLiteral("A"));
        QCOMPARE(env.respondedor.errores.size(), 3);
    }

    // A detail field the result does not have (a table of an older version)
    // is reported (once for the display, as any fault that repeats), and the
    // operator who goes on sees every other cell of every line.
    void campoAusenteSeInformaEnCadaLinea() {
        Prueba::Entorno env(Prueba::Entorno::Datos::Demo);
        // The detail view loses Nro_Serie, so reading that field fails on every line.
        env.Ejecuta(QStringLiteral("ALTER TABLE V_MV_CPTEINSUMOS DROP COLUMN Nro_Serie"));
        auto f = Abre(QString());
        Selecciona(*f, QStringLiteral("FC"));
        // 100 answers of 5 cover any number of reports, each going on with the next statement.
        env.respondedor.respuestasErrores = QList<int>(100, 5);  // go on with the next statement
        Consulta(*f, QStringLiteral("1"), QStringLiteral("25"), QStringLiteral("A"));
        const GrillaFlex* g = f->MSFlexGrid2;
        const int lineas = g->Rows() - g->FixedRows();
        // At least two lines, so the cells are checked past the first line.
        QVERIFY2(lineas >= 2, qPrintable(QString::number(lineas)));
        // One report for the whole display, although the field is missing on each line.
        QCOMPARE(env.respondedor.errores.size(), 1);
        QVERIFY2(env.respondedor.errores.first().descripcion.contains(QLatin1String("\"Nro_Serie\"")),
                 qPrintable(Informes(env.respondedor.errores)));
        // Columns 0, 1 and 7 are filled on every line, so the fault did not stop the line.
        for (int r = g->FixedRows(); r < g->Rows(); ++r) {
            QVERIFY2(!g->TextMatrix(r, 0).isEmpty() && !g->TextMatrix(r, 1).isEmpty() && !g->TextMatrix(r, 7).isEmpty(),
                     qPrintable(QStringLiteral("line %1").arg(r)));
            // Column 14, the missing field, stays empty.
            QVERIFY(g->TextMatrix(r, 14).isEmpty());
            // Column 15 must hold the same text as column 4.
            QCOMPARE(g->TextMatrix(r, 15), g->TextMatrix(r, 4));  // the field read after the missing one
        }
    }
};

QTEST_MAIN(PruebaInquiryDefectos)
#include "test_inquiry_defectos.moc"
