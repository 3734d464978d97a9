// Screenshots of the lot and serial dialog (entry and exit) and of the stock
// window of an article line, on a real display (xvfb-run with
// QT_QPA_PLATFORM=xcb). Skipped unless TALERUNA_CAPTURA names the folder.
#include "cmncptes/ClsCmnCptes.h"
#include "cmncptes/GrillaFlex.h"
#include "cmncptes/VistaGrilla.h"
#include "forms/FrmCargaLotesySeries.h"
#include "inquiry/FrmConsCpteGenerico.h"
#include "inquiry/FrmStockArticulo.h"
#include "session/ModGlobal.h"
#include "session/Modal.h"
#include "support/Fixture.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <memory>

// Each test hands Modal::GanchoTemporal a lambda that receives a QDialog, saves its picture
// through Prueba::Fotografia, closes it and returns its result; ok records whether the picture was
// saved.
class PruebaLotesCaptura : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs init before every test function, so all three are skipped when TALERUNA_CAPTURA
    // is empty.
    void init() {
        if (qEnvironmentVariableIsEmpty("TALERUNA_CAPTURA")) QSKIP("TALERUNA_CAPTURA not set");
    }

    void entrada() {
        Prueba::Entorno env(Prueba::Entorno::Datos::Demo);
        bool ok = false;
        Modal::GanchoTemporal gancho([&](QDialog* d) {
            auto* f = dynamic_cast<FrmCargaLotesySeries*>(d);
            // A dialog of another class gets -1 and no picture, so ok stays false and the test
            // fails.
            if (!f) return -1;
            f->MueveA(3, 3);
            QTest::keyClick(f->Vista, 'B');
            QTest::keyClicks(f->TxtEdit, QStringLiteral("0003"));
            ok = Prueba::Fotografia(d, QStringLiteral("lotes_entrada"));
            // After reject, d->result() is QDialog::Rejected (0), and that is the value the hook
            // returns.
            d->reject();
            return d->result();
        });
        QString s, l;
        ClsCmnCptes cmn;
        cmn.PideSerieLote(QStringLiteral("BAT-050"), 4, QStringLiteral("|B0001|B0002|"), QStringLiteral("|L010|L010|L011|"), s, l,
                          true, true);
        // ok is true only if a FrmCargaLotesySeries was shown during PideSerieLote and its picture
        // was saved.
        QVERIFY(ok);
    }

    void salida() {
        Prueba::Entorno env(Prueba::Entorno::Datos::Demo);
        bool ok = false;
        Modal::GanchoTemporal gancho([&](QDialog* d) {
            auto* f = dynamic_cast<FrmCargaLotesySeries*>(d);
            if (!f) return -1;
            // Cell (2, 2) is painted yellow before the picture is taken, as the trailing comment
            // describes.
            f->MSFlexGrid1->SetCellBackColor(2, 2, QColor(255, 255, 0));  // as after a stock change
            f->MueveA(2, 3);
            ok = Prueba::Fotografia(d, QStringLiteral("lotes_salida"));
            d->reject();
            return d->result();
        });
        QString pares, cantidades;
        double cantidad = 320;
        ClsCmnCptes cmn;
        cmn.PideSerieLote_Salidas(QStringLiteral("CAB-001"), QStringLiteral("Cable tipo D'Alessandro 2x1,5 mm"), cantidad, QString(),
                                  QString(), pares, cantidades, true, false);
        QVERIFY(ok);
    }

    void stockArticulo() {
        Prueba::Entorno env(Prueba::Entorno::Datos::Demo);
        // ParametroAdicional is set before the form is created and Form_Load runs.
        ParametroAdicional = QStringLiteral("@TC=FC|@Sucursal=1|@Numero=25|@Letra=A|@PConsultaSolamente=SI|");
        auto f = std::make_unique<FrmConsCpteGenerico>();
        f->Form_Load();
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        f->SSTab1->setCurrentIndex(1);
        // The first row of the tab-1 grid becomes current before MuestraStockArticulo is called.
        f->Vistas[1]->setCurrentIndex(f->MSFlexGrid2->index(0, 0));
        bool ok = false;
        // This hook does not check the dialog's class; it accepts whatever dialog it is given.
        Modal::GanchoTemporal gancho([&](QDialog* d) {
            ok = Prueba::Fotografia(d, QStringLiteral("stock_articulo"));
            d->accept();
            return d->result();
        });
        f->MuestraStockArticulo();
        QVERIFY(ok);
    }
};

QTEST_MAIN(PruebaLotesCaptura)
#include "test_lotes_captura.moc"
