// The lot and serial dialog as the user drives it: entries typed unit by unit,
// exits proposed from the stock positions, the editor's keys, the quantity
// checks and their messages, acceptance with its adjustment question, the
// column tools (copy, clear, paste, serials counted on) and what the caller
// gets back in every way the dialog can end.
#include "cmncptes/ClsCmnCptes.h"
#include "cmncptes/EdicionSerieLote.h"
#include "cmncptes/GrillaFlex.h"
#include "cmncptes/ListaSerieLote.h"
#include "cmncptes/VistaGrilla.h"
#include "forms/FrmCargaLotesySeries.h"
#include "session/Modal.h"
#include "support/Fixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <limits>

namespace {

using Accion = std::function<void(FrmCargaLotesySeries&)>;
// The pair separator that joins a lot to its serial inside exit lists; a lot-only pair is the lot
// followed by it and an empty serial, as in "|L1" + Sep + "|".
const QChar Sep = ListaSerieLote::SeparadorLoteSerie;

// Articles of the tests: by lot, by serial, by both; stock of the lot one in
// two lots of 5 units, of the both one in three positions.
const QString Semilla = QStringLiteral(
    "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, USASERIE, USALOTE) VALUES "
    "('ART-L', 'Artículo por lote', 0, 1), ('ART-S', 'Artículo por serie', 1, 0), "
    "('ART-SL', 'Artículo por serie y lote', 1, 1);\n"
    "INSERT INTO V_MV_STOCK (TC, IdComprobante, IdDeposito, IdArticulo, NroLote, NroSerie, Cantidad, IdPosicion) VALUES "
    "('AJS', '000100000001X', '0001', 'ART-L', 'L1', NULL, 5, 'A-1'), "
    "('AJS', '000100000001X', '0001', 'ART-L', 'L2', NULL, 5, 'A-2'), "
    "('AJS', '000100000001X', '0001', 'ART-SL', 'L7', 'S1', 1, 'B-1'), "
    "('AJS', '000100000001X', '0001', 'ART-SL', 'L7', 'S2', 1, 'B-1'), "
    "('AJS', '000100000001X', '0001', 'ART-SL', 'L8', 'S3', 1, 'B-2');\n");

// What PideEntrada hands back: whether the hook reached a lot and serial dialog, and the serial
// and lot lists PideSerieLote wrote into its output arguments.
struct Entrada {
    bool abierto = false;
    QString series, lotes;
};

// Opens the entry dialog with a hook that runs `accion` on it.
Entrada PideEntrada(const QString& articulo, double cantidad, bool serie, bool lote, const Accion& accion,
                    const QString& serieAnt = {}, const QString& loteAnt = {}) {
    // The hook fills `r` through its reference capture, and PideSerieLote writes its two lists
    // into it, so everything the test checks comes back in this one value.
    Entrada r;
    // While `gancho` lives, each dialog Modal runs reaches this lambda; any dialog that is not the
    // lot and serial form gets -1, and the form gets its own result once `accion` has run.
    Modal::GanchoTemporal gancho([&](QDialog* d) {
        auto* frm = dynamic_cast<FrmCargaLotesySeries*>(d);
        if (!frm) return -1;
        r.abierto = true;
        accion(*frm);
        // The result is read after `accion`, so a click on Aceptar, a reject() or a close() inside
        // `accion` decides what PideSerieLote sees.
        return d->result();
    });
    ClsCmnCptes cmn;
    // serieAnt and loteAnt are the lists loaded into the grid; the flag order here is serial then
    // lot, while PideSalida takes lot then serial.
    cmn.PideSerieLote(articulo, cantidad, serieAnt, loteAnt, r.series, r.lotes, serie, lote);
    return r;
}

// What PideSalida hands back; `cantidad` is passed by reference, so an accepted adjustment changes
// it, for example 7 becoming 8 in ajusteAlAceptar.
struct Salida {
    bool abierto = false;
    double cantidad = 0;
    QString pares, cantidades;
};

// The flags are lot then serial, matching the order PideSerieLote_Salidas takes them in, which is
// the reverse of PideEntrada.
Salida PideSalida(const QString& articulo, double cantidad, bool lote, bool serie, const Accion& accion,
                  const QString& paresAnt = {}, const QString& cantidadesAnt = {}) {
    Salida r;
    // Set before the call because PideSerieLote_Salidas both reads the requested quantity from it
    // and may write the adjusted one back.
    r.cantidad = cantidad;
    Modal::GanchoTemporal gancho([&](QDialog* d) {
        auto* frm = dynamic_cast<FrmCargaLotesySeries*>(d);
        if (!frm) return -1;
        r.abierto = true;
        accion(*frm);
        return d->result();
    });
    ClsCmnCptes cmn;
    // The fixed description shows up in the article label, which salidaPropuesta expects to read
    // "ART-L - Descripción".
    cmn.PideSerieLote_Salidas(articulo, QStringLiteral("Descripción"), r.cantidad, paresAnt, cantidadesAnt, r.pares,
                              r.cantidades, lote, serie);
    return r;
}

// Types a value into the grid's current cell as the user does: the first key
// on the grid opens the editor, the rest go into it, then `fin` (Enter).
void Teclea(FrmCargaLotesySeries& f, const QString& valor, Qt::Key fin = Qt::Key_Return) {
    // Only the first character is sent to the view, as a Latin-1 key, to open the editor; `valor`
    // must not be empty.
    QTest::keyClick(f.Vista, valor.at(0).toLatin1());
    // Once the editor is open, the remaining characters go to TxtEdit rather than to the grid.
    QTest::keyClicks(f.TxtEdit, valor.mid(1));
    // The closing key commits the edit; teclasDelEditor pins down where Enter, Up and Down then
    // leave the current cell.
    QTest::keyClick(f.TxtEdit, fin);
}

// Reads only data rows, from FixedRows() up to Rows() - 1, so the header row is skipped; a grid
// with no data rows gives an empty list.
QStringList Columna(const GrillaFlex* g, int col) {
    QStringList r;
    for (int f = g->FixedRows(); f < g->Rows(); ++f) r << g->TextMatrix(f, col);
    return r;
}

// Keeps only the texts, so a whole run of messages, or none, can be compared with a single
// QCOMPARE.
QStringList Textos(const QList<Dialogos::Mensaje>& m) {
    QStringList r;
    for (const auto& x : m) r << x.texto;
    return r;
}

} // namespace

// A QtTest class: each private slot runs as a test, and each slot ending in _data feeds rows to
// the slot of the same name.
class PruebaLotes : public QObject {
    Q_OBJECT
private slots:
    // --- column tools on the grid data ------------------------------------------
    void serieSiguiente_data() {
        // The trailing number is stepped by `paso` and keeps its zero-padded width: "SN0099" plus
        // 1 gives "SN0100", while "A9" grows to "A10".
        QTest::addColumn<QString>("serie");
        QTest::addColumn<qint64>("paso");
        QTest::addColumn<QString>("esperada");
        QTest::newRow("keeps its width") << "SN0099" << qint64(1) << "SN0100";
        QTest::newRow("grows past its width") << "A9" << qint64(1) << "A10";
        // "999" plus 2 gives "1001": a serial made only of digits is a number in full.
        QTest::newRow("all digits") << "999" << qint64(2) << "1001";
        QTest::newRow("several places on") << "SN-0007" << qint64(5) << "SN-0012";
        // Blanks around the value are trimmed before stepping: "  x01 " gives "x02".
        QTest::newRow("blanks around") << "  x01 " << qint64(1) << "x02";
        // The expected result shows the carry running through every nine, so the step is not
        // limited to what a 64-bit integer holds.
        QTest::newRow("number longer than 64 bits") << "S99999999999999999999999" << qint64(1) << "S100000000000000000000000";
        // With no digit at the end there is nothing to step, and the empty result is what the
        // column tool treats as nothing to write.
        QTest::newRow("no trailing digit") << "SN01A" << qint64(1) << "";
        QTest::newRow("blank") << "" << qint64(1) << "";
    }
    // Calls SerieSiguiente directly, with no dialog and no database.
    void serieSiguiente() {
        QFETCH(QString, serie);
        QFETCH(qint64, paso);
        QFETCH(QString, esperada);
        QCOMPARE(EdicionSerieLote::SerieSiguiente(serie, paso), esperada);
    }

    void lineasPegadas_data() {
        // CR LF, LF and lone CR all end a line, a break at the very end adds no empty value, and
        // an inner blank line keeps its empty value.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("valores");
        QTest::newRow("spreadsheet column, CR LF") << "A1\r\nA2\r\n" << QStringList{"A1", "A2"};
        QTest::newRow("scanner lines, LF, no closing break") << "S1\nS2\nS3" << QStringList{"S1", "S2", "S3"};
        // Tab-separated cells keep only the first cell of each line, as when several spreadsheet
        // columns are copied.
        QTest::newRow("several cells take the first") << "L1\tx\nL2\ty\n" << QStringList{"L1", "L2"};
        // Each value is trimmed, so " a " arrives as "a".
        QTest::newRow("blank line in the middle stays") << " a \n\nb\n" << QStringList{"a", "", "b"};
        QTest::newRow("one value") << "ONLY" << QStringList{"ONLY"};
        QTest::newRow("old Mac CR line ends") << "R1\rR2\r" << QStringList{"R1", "R2"};
        // Found by fuzzing: a lone surrogate kept the text from being split.
        QTest::newRow("lone surrogate does not stop the split")
            << QStringLiteral("N0") + QChar(0xDE20) + QStringLiteral("\r0S\n")
            << QStringList{QStringLiteral("N0") + QChar(0xDE20), "0S"};
    }
    // Calls LineasPegadas directly on the clipboard-like text.
    void lineasPegadas() {
        QFETCH(QString, texto);
        QFETCH(QStringList, valores);
        QCOMPARE(EdicionSerieLote::LineasPegadas(texto), valores);
    }

    // A bare grid with three columns and six rows; rows 1 to 5 of column 2 hold the values checked
    // for repeats.
    void buscaRepetido() {
        GrillaFlex g;
        g.SetCols(3);
        g.SetRows(6);
        const QStringList valores{"S1", "-", " s2 ", "", "S2"};
        for (int i = 0; i < valores.size(); ++i) g.SetTextMatrix(i + 1, 2, valores[i]);
        // The repeat check trims and ignores case: " s2 " in row 3 and "S2" in row 5 count as one
        // serial, while "" and "-" are skipped.
        auto rep = EdicionSerieLote::BuscaRepetido(g, 2);
        QVERIFY(rep.hay);
        // The value reported is "S2", without the blanks or lower case of the row-3 text.
        QCOMPARE(rep.valor, QStringLiteral("S2"));
        QCOMPARE(rep.fila1, 3);
        QCOMPARE(rep.fila2, 5);
        g.SetTextMatrix(5, 2, QStringLiteral("-"));  // blank-row pieces are no serial
        // After row 5 becomes "-" there are two "-" pieces, rows 2 and 5, and still no repeat is
        // found.
        QVERIFY(!EdicionSerieLote::BuscaRepetido(g, 2).hay);
    }

    // --- entry mode -------------------------------------------------------------------
    void entradaTresSeries() {
        // The environment starts with no standard data, only Semilla; its respondedor records
        // messages and errors and supplies the queued answers.
        Prueba::Entorno env(Prueba::Entorno::Datos::Ninguno, Semilla);
        QString titulo, encabezado, etiqueta;
        QStringList items;
        // Three units of a serial-only article give three rows, one per unit.
        auto r = PideEntrada(QStringLiteral("ART-S"), 3, true, false, [&](FrmCargaLotesySeries& f) {
            titulo = f.windowTitle();
            // Row 0 is the header; column 2 is where serials are typed in entry mode.
            encabezado = f.MSFlexGrid1->TextMatrix(0, 2);
            etiqueta = f.lblArticulo->text();
            items = Columna(f.MSFlexGrid1, 1);
            // In serial-only entry the lot column 0 and the second value column 3 are hidden,
            // leaving the item number and the serial.
            QVERIFY(f.Vista->isColumnHidden(0));
            QVERIFY(f.Vista->isColumnHidden(3));
            // Each Enter on the serial column moves one row down, so A, B and C fill rows 1 to 3
            // without any MueveA.
            for (const char* s : {"A", "B", "C"}) Teclea(f, QString::fromLatin1(s));
            f.CmdAceptar->click();
        });
        QVERIFY(r.abierto);
        // The title carries a trailing blank when only serials are asked.
        QCOMPARE(titulo, QStringLiteral("Números de Serie "));
        QCOMPARE(encabezado, QStringLiteral("Número de Serie"));
        QCOMPARE(etiqueta, QStringLiteral("ART-S"));
        QCOMPARE(items, (QStringList{"1", "2", "3"}));
        // A bar goes before each value and after the last one; when lots are not asked the lot
        // list stays empty rather than "|-|-|-|".
        QCOMPARE(r.series, QStringLiteral("|A|B|C|"));
        QCOMPARE(r.lotes, QString());
    }

    // Cells are written straight into the grid, which skips the editor and leaves only the
    // acceptance checks to run.
    void entradaListas_data() {
        QTest::addColumn<bool>("serie");
        QTest::addColumn<bool>("lote");
        QTest::addColumn<QStringList>("col2");
        QTest::addColumn<QStringList>("col3");
        QTest::addColumn<QString>("series");
        QTest::addColumn<QString>("lotes");
        QTest::addColumn<QString>("sinSerie");  // the rows the question names ("": no question)
        // Lot only: the blank row 2 becomes "-" in the lot list, and no question is asked, since
        // the blank-row question concerns serials.
        QTest::newRow("lot only, blank row written as -") << false << true << QStringList{"L1", "", "L1"} << QStringList{}
                                                          << "" << "|L1|-|L1|" << "";
        // With both asked, column 2 holds lots and column 3 serials; the blank serial in row 2
        // becomes "-" and the question names item 2.
        QTest::newRow("both: lots from column 2, serials from 3")
            << true << true << QStringList{"L1", "L1", "L2"} << QStringList{"S1", "", "S3"} << "|S1|-|S3|" << "|L1|L1|L2|"
            << "El ítem 2 no tiene";
        // Nothing typed and only serials asked: each row gives "-", and the question names all
        // three items.
        QTest::newRow("nothing typed gives - pieces") << true << false << QStringList{"", "", ""} << QStringList{}
                                                      << "|-|-|-|" << "" << "Los ítems 1, 2 y 3 no tienen";
    }
    void entradaListas() {
        QFETCH(bool, serie);
        QFETCH(bool, lote);
        QFETCH(QStringList, col2);
        QFETCH(QStringList, col3);
        QFETCH(QString, series);
        QFETCH(QString, lotes);
        QFETCH(QString, sinSerie);
        Prueba::Entorno env(Prueba::Entorno::Datos::Ninguno, Semilla);
        env.respondedor.respuestasMensajes = {Dialogos::Si};  // blank serials are meant
        // The same article serves every row; the `serie` and `lote` flags alone decide which lists
        // are asked.
        auto r = PideEntrada(QStringLiteral("ART-SL"), 3, serie, lote, [&](FrmCargaLotesySeries& f) {
            // Element i goes to row i + 1, the first data row; col3 is empty in the rows where
            // serials are not asked.
            for (int i = 0; i < col2.size(); ++i) f.MSFlexGrid1->SetTextMatrix(i + 1, 2, col2[i]);
            for (int i = 0; i < col3.size(); ++i) f.MSFlexGrid1->SetTextMatrix(i + 1, 3, col3[i]);
            f.CmdAceptar->click();
        });
        if (sinSerie.isEmpty()) {
            QVERIFY(env.respondedor.mensajes.isEmpty());
        } else {
            QCOMPARE(env.respondedor.mensajes.size(), 1);
            // Only the start is compared: the item wording followed by the field name; the rest of
            // the text is left free.
            QVERIFY2(env.respondedor.mensajes[0].texto.startsWith(sinSerie + QStringLiteral(" Número de Serie")),
                     qPrintable(env.respondedor.mensajes[0].texto));
        }
        QCOMPARE(r.series, series);
        QCOMPARE(r.lotes, lotes);
    }

    void entradaAmbosPorTeclado() {
        // Enter walks lot, serial, next row's lot.
        Prueba::Entorno env(Prueba::Entorno::Datos::Ninguno, Semilla);
        // Two units with both lot and serial asked.
        auto r = PideEntrada(QStringLiteral("ART-SL"), 2, true, true, [&](FrmCargaLotesySeries& f) {
            QCOMPARE(f.windowTitle(), QStringLiteral("Números de Serie y Lote"));
            // The four entries walk row 1 lot (column 2), row 1 serial (column 3), row 2 lot, then
            // row 2 serial.
            for (const char* s : {"L1", "S1", "L2", "S2"}) Teclea(f, QString::fromLatin1(s));
            // With no row 3 the cursor stays on row 2; in serial-only mode teclasDelEditor shows
            // the same Enter landing on column 1.
            QCOMPARE(f.MSFlexGrid1->Row(), 2);
            QCOMPARE(f.MSFlexGrid1->Col(), 2);  // the last cell's Enter stays on the last row
            f.CmdAceptar->click();
        });
        QCOMPARE(r.lotes, QStringLiteral("|L1|L2|"));
        QCOMPARE(r.series, QStringLiteral("|S1|S2|"));
    }

    void teclasDelEditor() {
        Prueba::Entorno env(Prueba::Entorno::Datos::Ninguno, Semilla);
        PideEntrada(QStringLiteral("ART-S"), 3, true, false, [&](FrmCargaLotesySeries& f) {
            // The grid is kept in a local to shorten the many cell reads that follow.
            GrillaFlex* g = f.MSFlexGrid1;
            // A letter on the item column opens nothing.
            f.MueveA(1, 1);
            // Column 1 holds item numbers and is not editable, so a letter key there opens no
            // editor.
            QTest::keyClick(f.Vista, 'x');
            QVERIFY(!f.TxtEdit->isVisible());
            // Escape drops what was typed.
            f.MueveA(1, 2);
            // Written directly so the test can tell whether Escape puts back the old text.
            g->SetTextMatrix(1, 2, QStringLiteral("KEEP"));
            // A letter key opens the editor with that letter as its whole text, replacing "KEEP"
            // rather than adding to it.
            QTest::keyClick(f.Vista, 'z');
            QVERIFY(f.TxtEdit->isVisible());
            QCOMPARE(f.TxtEdit->text(), QStringLiteral("z"));
            QTest::keyClick(f.TxtEdit, Qt::Key_Escape);
            QVERIFY(!f.TxtEdit->isVisible());
            QVERIFY(f.isVisible());  // Escape in the editor does not close the dialog
            QCOMPARE(g->TextMatrix(1, 2), QStringLiteral("KEEP"));
            // Enter on the grid opens the editor on the cell's text.
            QTest::keyClick(f.Vista, Qt::Key_Return);
            // Enter, unlike a letter, starts the editor with the cell's current text.
            QCOMPARE(f.TxtEdit->text(), QStringLiteral("KEEP"));
            // Closes this editor without a change before the next key opens a new one.
            QTest::keyClick(f.TxtEdit, Qt::Key_Escape);
            // Down commits and moves to the next row, column 0; Up one row up.
            QTest::keyClick(f.Vista, 'd');
            // Down commits "d" and moves to row 2 but resets the column to 0, the lot column that
            // is hidden in serial-only mode.
            QTest::keyClick(f.TxtEdit, Qt::Key_Down);
            QCOMPARE(g->TextMatrix(1, 2), QStringLiteral("d"));
            QCOMPARE(g->Row(), 2);
            QCOMPARE(g->Col(), 0);
            // From row 3, Up commits and moves to row 2 while keeping column 2, unlike Down.
            f.MueveA(3, 2);
            QTest::keyClick(f.Vista, 'u');
            QTest::keyClick(f.TxtEdit, Qt::Key_Up);
            QCOMPARE(g->TextMatrix(3, 2), QStringLiteral("u"));
            QCOMPARE(g->Row(), 2);
            QCOMPARE(g->Col(), 2);
            // Enter on the last row's last column moves to column 1.
            f.MueveA(3, 2);
            // Row 3 is the last row and column 2 the last editable column in serial-only mode.
            Teclea(f, QStringLiteral("e"));
            QCOMPARE(g->Row(), 3);
            QCOMPARE(g->Col(), 1);
            // Leaving the cell with the editor open commits into the cell it was opened on.
            f.MueveA(1, 2);
            // The key opens the editor on (1, 2) without committing anything yet.
            QTest::keyClick(f.Vista, 'm');
            // Moving away commits the open edit into (1, 2), the cell the editor was opened on,
            // and leaves (2, 2) untouched.
            f.MueveA(2, 2);
            QVERIFY(!f.TxtEdit->isVisible());
            QCOMPARE(g->TextMatrix(1, 2), QStringLiteral("m"));
            QCOMPARE(g->TextMatrix(2, 2), QString());
            // Rejected, since the test checks only the grid and not what is handed back.
            f.reject();
        });
    }

    void serieRepetidaRechazada() {
        Prueba::Entorno env(Prueba::Entorno::Datos::Ninguno, Semilla);
        bool sigueAbierto = false;
        auto r = PideEntrada(QStringLiteral("ART-S"), 3, true, false, [&](FrmCargaLotesySeries& f) {
            // "SN1" and "sn1" differ only in case and count as a repeated serial.
            for (const char* s : {"SN1", "SN2", "sn1"}) Teclea(f, QString::fromLatin1(s));
            f.CmdAceptar->click();
            // Read right after the first click: the dialog is still showing and has not been
            // accepted.
            sigueAbierto = f.isVisible() && !f.Aceptado();
            // The refusal puts the cursor on row 3, the later row of the repeated pair.
            QCOMPARE(f.MSFlexGrid1->Row(), 3);
            // With row 3 changed, the second click accepts; only one message is expected overall,
            // so the second acceptance raises none.
            f.MSFlexGrid1->SetTextMatrix(3, 2, QStringLiteral("SN3"));
            f.CmdAceptar->click();
        });
        QVERIFY(sigueAbierto);
        QCOMPARE(env.respondedor.mensajes.size(), 1);
        const auto& m = env.respondedor.mensajes[0];
        // The message names the value as written in the later row ("sn1") and both items.
        QVERIFY2(m.texto.contains(QStringLiteral("sn1")) && m.texto.contains(QStringLiteral("ítems 1 y 3")), qPrintable(m.texto));
        QCOMPARE(m.icono, Dialogos::Icono::Critico);
        QCOMPARE(r.series, QStringLiteral("|SN1|SN2|SN3|"));
    }

    // Units without a serial would all post under the serial "-": accepting
    // them is a Yes/No question naming the rows (No offered first); No goes
    // back to the grid, on the first of them.
    void serieEnBlancoPregunta_data() {
        // One row for each answer to the question about units without a serial.
        QTest::addColumn<int>("respuesta");
        QTest::addColumn<bool>("cerrado");
        QTest::addColumn<QString>("series");
        // Yes accepts: the blank row 2 and the "-" in row 4 are both written as "-".
        QTest::newRow("yes accepts the blank rows as -") << int(Dialogos::Si) << true << "|SN1|-|SN3|-|";
        // No leaves the dialog open; the test then rejects it, so the caller keeps its previous
        // list "|OLD|".
        QTest::newRow("no goes back to the grid") << int(Dialogos::No) << false << "|OLD|";
    }
    void serieEnBlancoPregunta() {
        QFETCH(int, respuesta);
        QFETCH(bool, cerrado);
        QFETCH(QString, series);
        Prueba::Entorno env(Prueba::Entorno::Datos::Ninguno, Semilla);
        // One answer is queued for the single question asked.
        env.respondedor.respuestasMensajes = {respuesta};
        bool abierto = false;
        int fila = -1, col = -1;
        auto r = PideEntrada(
            QStringLiteral("ART-S"), 4, true, false,
            [&](FrmCargaLotesySeries& f) {
                // " " counts as blank once trimmed, and "-" as blank too, so the question names
                // items 2 and 4.
                const QStringList valores{"SN1", " ", "SN3", "-"};
                for (int i = 0; i < valores.size(); ++i) f.MSFlexGrid1->SetTextMatrix(i + 1, 2, valores[i]);
                f.CmdAceptar->click();
                abierto = f.isVisible() && !f.Aceptado();
                fila = f.MSFlexGrid1->Row();
                col = f.MSFlexGrid1->Col();
                // Rejected only when still open, which is the No case; after Yes the dialog has
                // already accepted.
                if (abierto) f.reject();
            },
            QStringLiteral("|OLD|"));
        QCOMPARE(abierto, !cerrado);
        QCOMPARE(env.respondedor.mensajes.size(), 1);
        const auto& m = env.respondedor.mensajes[0];
        QVERIFY2(m.texto.startsWith(QStringLiteral("Los ítems 2 y 4 no tienen Número de Serie")), qPrintable(m.texto));
        QCOMPARE(m.botones, Dialogos::Botones::SiNo);
        QCOMPARE(m.icono, Dialogos::Icono::Pregunta);
        // The default button is No, as the comment above the data slot states.
        QCOMPARE(m.porDefecto, int(Dialogos::No));
        QCOMPARE(r.series, series);
        if (!cerrado) {
            // After No the cursor is on row 2, the first row without a serial, in the serial
            // column.
            QCOMPARE(fila, 2);
            QCOMPARE(col, 2);
        }
    }

    void lotesPuedenRepetirse() {
        Prueba::Entorno env(Prueba::Entorno::Datos::Ninguno, Semilla);
        // Two units of a lot-only article.
        auto r = PideEntrada(QStringLiteral("ART-L"), 2, false, true, [&](FrmCargaLotesySeries& f) {
            // Both rows get the same lot; unlike serials, this raises no message at acceptance.
            Teclea(f, QStringLiteral("L1"));
            Teclea(f, QStringLiteral("L1"));
            f.CmdAceptar->click();
        });
        QVERIFY(env.respondedor.mensajes.isEmpty());
        QCOMPARE(r.lotes, QStringLiteral("|L1|L1|"));
    }

    void botonesDeColumna() {
        Prueba::Entorno env(Prueba::Entorno::Datos::Ninguno, Semilla);
        // Five units give rows 1 to 5 to work the toolbar buttons on.
        PideEntrada(QStringLiteral("ART-S"), 5, true, false, [&](FrmCargaLotesySeries& f) {
            GrillaFlex* g = f.MSFlexGrid1;
            g->SetTextMatrix(1, 2, QStringLiteral("ABOVE"));
            // The blanks around this value show which tools trim what they write.
            g->SetTextMatrix(2, 2, QStringLiteral(" SN0099 "));
            f.MueveA(2, 2);
            // Button 0 fills the rows below the current one with the current value trimmed; row 1
            // above and the current cell itself are left as they were.
            f.BotonesToolbar[0]->trigger();
            QCOMPARE(Columna(g, 2), (QStringList{"ABOVE", " SN0099 ", "SN0099", "SN0099", "SN0099"}));
            // Button 2 counts on from the current value, one step per row: SN0099 gives SN0100,
            // SN0101 and SN0102 in rows 3 to 5.
            f.BotonesToolbar[2]->trigger();
            QCOMPARE(Columna(g, 2), (QStringList{"ABOVE", " SN0099 ", "SN0100", "SN0101", "SN0102"}));
            // Button 1 clears rows 3 to 5 below the current row; the current cell keeps its text.
            f.BotonesToolbar[1]->trigger();
            QCOMPARE(Columna(g, 2), (QStringList{"ABOVE", " SN0099 ", "", "", ""}));
            // Never on a column the user does not type into.
            f.MueveA(2, 1);
            // On the item column the fill button writes nothing, so the numbers 1 to 5 stay.
            f.BotonesToolbar[0]->trigger();
            QCOMPARE(Columna(g, 1), (QStringList{"1", "2", "3", "4", "5"}));
            // A value without a trailing number: told so, nothing written.
            g->SetTextMatrix(2, 2, QStringLiteral("NUMBERLESS"));
            f.MueveA(2, 2);
            // Counting on from "NUMBERLESS" finds no trailing number, so nothing is written and
            // one message is shown.
            f.BotonesToolbar[2]->trigger();
            QCOMPARE(g->TextMatrix(3, 2), QString());
            QCOMPARE(env.respondedor.mensajes.size(), 1);
            // The tooltips are checked as fixed texts.
            QCOMPARE(f.BotonesToolbar[0]->toolTip(), QStringLiteral("Llenar las demas celdas con el valor de las seleccionadas"));
            QCOMPARE(f.BotonesToolbar[1]->toolTip(), QStringLiteral("Blanquear las Celdas a partir de la celda seleccionada"));
            f.reject();
        });
    }

    void columnaPegada() {
        Prueba::Entorno env(Prueba::Entorno::Datos::Ninguno, Semilla);
        // Four units: row 1 is set directly and the paste starts at row 2.
        auto r = PideEntrada(QStringLiteral("ART-S"), 4, true, false, [&](FrmCargaLotesySeries& f) {
            f.MSFlexGrid1->SetTextMatrix(1, 2, QStringLiteral("FIRST"));
            f.MueveA(2, 2);
            // Four lines go to the clipboard, holding an apostrophe, a non-Latin letter, 40 x's
            // and "OVER"; only rows 2 to 4 are free to take them.
            QApplication::clipboard()->setText(QStringLiteral("P'1\r\nΣ-2\r\n%1\r\nOVER\r\n").arg(QString(40, QLatin1Char('x'))));
            // Ctrl+V on the grid, not in the editor, pastes a column downward from the current
            // cell.
            QTest::keyClick(f.Vista, Qt::Key_V, Qt::ControlModifier);
            f.CmdAceptar->click();
        });
        // Three rows left from row 2: the fourth value is told about; a value
        // is cut to the 25 characters a lot or serial holds.
        QCOMPARE(Textos(env.respondedor.mensajes),
                 QStringList{QStringLiteral("Se pegaron 3 valores; los 1 restantes no tienen fila en la grilla.")});
        // The apostrophe and the Greek letter come through unchanged, and the 40 x's are cut to
        // 25.
        QCOMPARE(r.series, QStringLiteral("|FIRST|P'1|Σ-2|%1|").arg(QString(25, QLatin1Char('x'))));
    }

    // "|" and the pair separator (code 255) would split a lot or serial into
    // two pieces of the lists: typing and pasting drop them.
    void reservadosNoEntran_data() {
        // `como` picks the path: typed key by key, pasted on the grid, pasted in the editor with
        // Ctrl+V, or pasted with the editor's paste() slot.
        QTest::addColumn<QString>("como");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("columna");
        // A one-character string holding the separator, used to build the rows.
        const QString ff(Sep);
        // Typing "S|1" drops the bar and keeps the rest, giving "S1".
        QTest::newRow("bar typed") << "tecleado" << "S|1" << QStringList{"S1", "", ""};
        QTest::newRow("code 255 typed") << "tecleado" << "S" + ff + "2" << QStringList{"S2", "", ""};
        // A bar as the very first key still leaves "S3", so it does not end up in the cell.
        QTest::newRow("bar as the first key") << "tecleado" << "|S3" << QStringList{"S3", "", ""};
        // Each line is cleaned on its own; the third line, a lone bar, becomes empty and row 3
        // stays blank.
        QTest::newRow("column pasted on the grid") << "pegado" << "A|1\nB" + ff + "2\n|\n" << QStringList{"A1", "B2", ""};
        QTest::newRow("one line pasted in the editor") << "pegado en el editor" << "X|Y" + ff << QStringList{"XY", "", ""};
        QTest::newRow("pasted from the editor's menu") << "menu" << ff + "M|N" << QStringList{"MN", "", ""};
    }
    void reservadosNoEntran() {
        QFETCH(QString, como);
        QFETCH(QString, texto);
        QFETCH(QStringList, columna);
        Prueba::Entorno env(Prueba::Entorno::Datos::Ninguno, Semilla);
        QStringList escrita;
        PideEntrada(QStringLiteral("ART-S"), 3, true, false, [&](FrmCargaLotesySeries& f) {
            f.MueveA(1, 2);
            // Each character goes as its own Latin-1 key, the first to the view and the rest to
            // the editor.
            if (como == QLatin1String("tecleado")) {
                QTest::keyClick(f.Vista, texto.at(0).toLatin1());
                for (qsizetype i = 1; i < texto.size(); ++i) QTest::keyClick(f.TxtEdit, texto.at(i).toLatin1());
                QTest::keyClick(f.TxtEdit, Qt::Key_Return);
            } else if (como == QLatin1String("pegado")) {
                QApplication::clipboard()->setText(texto);
                QTest::keyClick(f.Vista, Qt::Key_V, Qt::ControlModifier);
            } else {
                // Enter opens the editor on the empty cell, and the paste then goes into the
                // editor.
                QTest::keyClick(f.Vista, Qt::Key_Return);
                QApplication::clipboard()->setText(texto);
                // paste() is the QLineEdit slot behind the Paste entry of its context menu.
                if (como == QLatin1String("menu")) f.TxtEdit->paste();
                else QTest::keyClick(f.TxtEdit, Qt::Key_V, Qt::ControlModifier);
                QTest::keyClick(f.TxtEdit, Qt::Key_Return);
            }
            // Read before reject(), since a rejected dialog hands back no lists.
            escrita = Columna(f.MSFlexGrid1, 2);
            f.reject();
        });
        QCOMPARE(escrita, columna);
    }

    // One left in a cell some other way (a list captured before) is refused
    // at acceptance, naming the row; the dialog stays open on it.
    void reservadoRechazadoAlAceptar_data() {
        // `serie` true asks serials only and false asks lots only; either way the values sit in
        // column 2.
        QTest::addColumn<bool>("serie");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("nombre");
        QTest::newRow("bar in a serial") << true << 2 << "S|2" << "\"|\"";
        // The separator put directly into a lot is named as code 255 in the message.
        QTest::newRow("code 255 in a lot") << false << 2 << QStringLiteral("L") + Sep + QStringLiteral("2") << "código 255";
    }
    void reservadoRechazadoAlAceptar() {
        QFETCH(bool, serie);
        QFETCH(int, col);
        QFETCH(QString, valor);
        QFETCH(QString, nombre);
        Prueba::Entorno env(Prueba::Entorno::Datos::Ninguno, Semilla);
        bool sigueAbierto = false;
        int fila = -1;
        auto r = PideEntrada(QStringLiteral("ART-SL"), 3, serie, !serie, [&](FrmCargaLotesySeries& f) {
            // Rows 1 and 3 hold plain values; only row 2 holds the reserved character.
            f.MSFlexGrid1->SetTextMatrix(1, col, QStringLiteral("V1"));
            f.MSFlexGrid1->SetTextMatrix(2, col, valor);
            f.MSFlexGrid1->SetTextMatrix(3, col, QStringLiteral("V3"));
            f.CmdAceptar->click();
            // Read right after the click, the refusal keeps the dialog showing and unaccepted.
            sigueAbierto = f.isVisible() && !f.Aceptado();
            fila = f.MSFlexGrid1->Row();
            // Rejected after the checks, so the caller gets back only what it passed in, which
            // here is nothing.
            f.reject();
        });
        QVERIFY(sigueAbierto);
        QCOMPARE(fila, 2);
        QCOMPARE(env.respondedor.mensajes.size(), 1);
        const auto& m = env.respondedor.mensajes[0];
        // The message names item 2 and the reserved character it found.
        QVERIFY2(m.texto.contains(QStringLiteral("ítem 2")) && m.texto.contains(nombre), qPrintable(m.texto));
        QCOMPARE(m.icono, Dialogos::Icono::Critico);
        QCOMPARE(r.series, QString());
        QCOMPARE(r.lotes, QString());
    }

    void listaAnteriorMasLarga() {
        Prueba::Entorno env(Prueba::Entorno::Datos::Ninguno, Semilla);
        int mensajesAlAbrir = -1;
        QStringList filas;
        // Two units with a previous list of four serials.
        auto r = PideEntrada(
            QStringLiteral("ART-S"), 2, true, false,
            [&](FrmCargaLotesySeries& f) {
                // Counted before the hook does anything, so any message found was raised while the
                // grid was loading.
                mensajesAlAbrir = static_cast<int>(env.respondedor.mensajes.size());
                filas = Columna(f.MSFlexGrid1, 2);
                f.CmdAceptar->click();
            },
            QStringLiteral("|A|B|C|D|"));
        QCOMPARE(mensajesAlAbrir, 1);  // told before the dialog shows
        // The surplus is a message, not an error.
        QVERIFY(env.respondedor.errores.isEmpty());
        // The message names C and D, the values that did not fit.
        QVERIFY2(env.respondedor.mensajes[0].texto.contains(QStringLiteral("C, D")), qPrintable(env.respondedor.mensajes[0].texto));
        // The grid keeps only the first two previous values, one per unit.
        QCOMPARE(filas, (QStringList{"A", "B"}));
        QCOMPARE(r.series, QStringLiteral("|A|B|"));
    }

    // Loading meets a malformed previous list and the operator goes on past
    // the error: the dialog still shows the grid it builds its lists from,
    // and an edit left by moving to another cell lands in its cell.
    void cargaFallidaDejaLaGrillaUsable_data() {
        // One row for entry mode and one for exit mode, each with a list missing its last bar.
        QTest::addColumn<bool>("salida");
        QTest::addColumn<QString>("procedimiento");
        QTest::addColumn<int>("col");
        QTest::addColumn<QStringList>("columna");
        // The serial list "|A|B" loads only A before the error; the three rows show "A" then two
        // blanks.
        QTest::newRow("entry, serial list without its last bar") << false << "PideSerieLote" << 2 << QStringList{"A", "", ""};
        // The quantity list "|5|2" loads only 5; the two rows are the two lots of ART-L.
        QTest::newRow("exit, quantity list without its last bar") << true << "PideSerieLote_Salidas" << 3 << QStringList{"5", ""};
    }
    void cargaFallidaDejaLaGrillaUsable() {
        QFETCH(bool, salida);
        QFETCH(QString, procedimiento);
        QFETCH(int, col);
        QFETCH(QStringList, columna);
        Prueba::Entorno env(Prueba::Entorno::Datos::Ninguno, Semilla);
        // The error is answered Ignorar, so loading goes on and the dialog still opens.
        env.respondedor.respuestasErrores = {Dialogos::Ignorar};
        bool abierto = false, muestraLaGrilla = false;
        int filasVistas = -1;
        QStringList antes, despues;
        const Accion accion = [&](FrmCargaLotesySeries& f) {
            abierto = true;
            // The view must show MSFlexGrid1 itself, the grid the lists are built from.
            muestraLaGrilla = f.Vista->model() == f.MSFlexGrid1;
            // -1 stands for a view with no model at all.
            filasVistas = f.Vista->model() ? f.Vista->model()->rowCount() : -1;
            antes = Columna(f.MSFlexGrid1, col);
            f.MueveA(2, col);
            // The key opens the editor on (2, col) with "1"; in exit mode column 3 takes
            // quantities, where a digit is accepted.
            QTest::keyClick(f.Vista, '1');
            f.MueveA(1, col);  // leaving the cell commits the edit
            despues = Columna(f.MSFlexGrid1, col);
            f.reject();
        };
        if (salida)
            PideSalida(QStringLiteral("ART-L"), 5, true, false, accion, QStringLiteral("|L1%1|L2%1|").arg(Sep), QStringLiteral("|5|2"));
        else
            PideEntrada(QStringLiteral("ART-S"), 3, true, false, accion, QStringLiteral("|A|B"));
        // Exactly one error, number 5, reported under the name of the procedure that loads the
        // lists.
        QCOMPARE(env.respondedor.errores.size(), 1);
        QCOMPARE(env.respondedor.errores[0].numero, 5);
        QCOMPARE(env.respondedor.errores[0].procedimiento, procedimiento);
        QVERIFY(abierto);
        QVERIFY(muestraLaGrilla);
        QCOMPARE(filasVistas, static_cast<int>(columna.size()));
        QCOMPARE(antes, columna);
        // After the edit, row 2 holds "1" and the other rows are as loaded.
        columna[1] = QStringLiteral("1");
        QCOMPARE(despues, columna);
    }

    void cerrarSinAceptar() {
        Prueba::Entorno env(Prueba::Entorno::Datos::Ninguno, Semilla);
        auto e = PideEntrada(
            QStringLiteral("ART-SL"), 2, true, true,
            [&](FrmCargaLotesySeries& f) {
                // This edit would change the lists if the dialog were accepted.
                Teclea(f, QStringLiteral("CHANGED"));
                // close() ends the dialog without acceptance.
                f.close();
            },
            QStringLiteral("|S1|S2|"), QStringLiteral("|L1|L2|"));
        // Both previous lists come back unchanged.
        QCOMPARE(e.series, QStringLiteral("|S1|S2|"));
        QCOMPARE(e.lotes, QStringLiteral("|L1|L2|"));

        // One lot-only pair for L1.
        const QString pares = QStringLiteral("|L1") + Sep + QStringLiteral("|");
        auto s = PideSalida(
            QStringLiteral("ART-L"), 3, true, false,
            [&](FrmCargaLotesySeries& f) {
                // Row 2 (L2) is given 5 before the dialog is closed.
                f.MSFlexGrid1->SetTextMatrix(2, 3, QStringLiteral("5"));
                QTest::keyClick(f.Vista, Qt::Key_Escape);  // Escape on the grid closes the dialog
            },
            pares, QStringLiteral("|3|"));
        QVERIFY(s.abierto);
        QCOMPARE(s.pares, pares);
        QCOMPARE(s.cantidades, QStringLiteral("|3|"));
        // The requested quantity is untouched.
        QCOMPARE(s.cantidad, 3.0);
        // No message at all: Escape runs none of the acceptance checks, not even the sum question.
        QVERIFY(env.respondedor.mensajes.isEmpty());
    }

    // An entry has one row per unit, numbered by the voucher's 16-bit
    // movement counter: a quantity beyond 32,767 units is an overflow error
    // for the caller's trap, and the caller keeps its lists.
    void cantidadDesmedida_data() {
        // The cases around the largest quantity that still opens the dialog.
        QTest::addColumn<double>("cantidad");
        QTest::addColumn<bool>("abre");
        // 32767 units opens, with one row per unit.
        QTest::newRow("32767 units is the last that opens") << 32767.0 << true;
        QTest::newRow("32768 units") << 32768.0 << false;
        // 1e12, infinity and NaN are each refused before any dialog opens.
        QTest::newRow("beyond a 32-bit integer") << 1e12 << false;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << false;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << false;
    }
    void cantidadDesmedida() {
        QFETCH(double, cantidad);
        QFETCH(bool, abre);
        Prueba::Entorno env(Prueba::Entorno::Datos::Ninguno, Semilla);
        int filas = -1;
        auto r = PideEntrada(
            QStringLiteral("ART-S"), cantidad, true, false,
            [&](FrmCargaLotesySeries& f) {
                // Data rows only: the total rows less the fixed header rows.
                filas = f.MSFlexGrid1->Rows() - f.MSFlexGrid1->FixedRows();
                f.reject();
            },
            QStringLiteral("|A|"));
        QCOMPARE(r.abierto, abre);
        QCOMPARE(r.series, QStringLiteral("|A|"));
        if (abre) {
            // 32767 data rows, one per unit.
            QCOMPARE(filas, 32767);
            QVERIFY(env.respondedor.errores.isEmpty());
            return;
        }
        QCOMPARE(env.respondedor.errores.size(), 1);
        // One error, number 6, raised under PideSerieLote, with the lists left as the caller
        // passed them.
        QCOMPARE(env.respondedor.errores[0].numero, 6);
        QCOMPARE(env.respondedor.errores[0].procedimiento, QStringLiteral("PideSerieLote"));
    }

    void cantidadCero() {
        Prueba::Entorno env(Prueba::Entorno::Datos::Ninguno, Semilla);
        // With zero units no dialog opens, and the serial list comes back empty even though "|A|"
        // was passed, unlike the refused quantities above.
        auto e = PideEntrada(QStringLiteral("ART-S"), 0, true, false, [](FrmCargaLotesySeries&) {}, QStringLiteral("|A|"));
        QVERIFY(!e.abierto);
        QCOMPARE(e.series, QString());
        // A zero exit does not open the dialog either.
        auto s = PideSalida(QStringLiteral("ART-L"), 0, true, false, [](FrmCargaLotesySeries&) {});
        QVERIFY(!s.abierto);
    }

    // --- exit mode ------------------------------------------------------------------------
    // The proposal covers the quantity in lot order and is accepted as it
    // stands, also a fractional one (metres, litres): the whole-number rule is
    // for quantities typed in the grid.
    void salidaPropuesta_data() {
        // Proposals over L1 and L2 with 5 units each.
        QTest::addColumn<double>("cantidad");
        QTest::addColumn<QStringList>("esperada");
        QTest::addColumn<QString>("cantidades");
        // 7 takes all 5 units of L1 and 2 of L2.
        QTest::newRow("7 over two lots of 5") << 7.0 << QStringList{"5", "2"} << "|5|2|";
        // 7.5 takes 5 and 2.5; a fraction is kept in the proposal.
        QTest::newRow("7.5 over two lots of 5") << 7.5 << QStringList{"5", "2.5"} << "|5|2.5|";
        // 0.25 comes wholly from L1; L2's cell stays blank and shows as "-" in the list.
        QTest::newRow("0.25 from the first lot") << 0.25 << QStringList{"0.25", ""} << "|0.25|-|";
    }
    void salidaPropuesta() {
        QFETCH(double, cantidad);
        QFETCH(QStringList, esperada);
        QFETCH(QString, cantidades);
        Prueba::Entorno env(Prueba::Entorno::Datos::Ninguno, Semilla);
        QStringList lotes, stock, propuesta;
        QString etiqueta;
        bool aceptado = false;
        auto r = PideSalida(QStringLiteral("ART-L"), cantidad, true, false, [&](FrmCargaLotesySeries& f) {
            // In exit mode column 0 holds lots, column 2 the stock and column 3 the quantity
            // taken.
            lotes = Columna(f.MSFlexGrid1, 0);
            stock = Columna(f.MSFlexGrid1, 2);
            propuesta = Columna(f.MSFlexGrid1, 3);
            etiqueta = f.lblArticulo->text();
            // For a lot-only exit the serial column 1 is hidden and the lot column shown.
            QVERIFY(f.Vista->isColumnHidden(1));
            QVERIFY(!f.Vista->isColumnHidden(0));
            // Counting serials on is disabled in exit mode.
            QVERIFY(!f.BotonesToolbar[2]->isEnabled());
            f.CmdAceptar->click();
            // Read right after the click: the proposal sums to the quantity, so it is accepted
            // with no question.
            aceptado = f.Aceptado();
            // Rejected only if acceptance failed, so the hook always ends the dialog.
            if (!aceptado) f.reject();
        });
        QCOMPARE(lotes, (QStringList{"L1", "L2"}));
        QCOMPARE(stock, (QStringList{"5", "5"}));
        QCOMPARE(propuesta, esperada);
        QCOMPARE(etiqueta, QStringLiteral("ART-L - Descripción"));
        QCOMPARE(Textos(env.respondedor.mensajes), QStringList{});
        QVERIFY(aceptado);
        // Each lot is followed by the separator and an empty serial.
        QCOMPARE(r.pares, QStringLiteral("|L1%1|L2%1|").arg(Sep));
        QCOMPARE(r.cantidades, cantidades);
        // The quantity is not adjusted, fraction included.
        QCOMPARE(r.cantidad, cantidad);
    }

    void salidaConEleccionAnterior() {
        Prueba::Entorno env(Prueba::Entorno::Datos::Ninguno, Semilla);
        QStringList propuesta;
        // Two units of an article with both lot and serial.
        PideSalida(
            QStringLiteral("ART-SL"), 2, true, true,
            [&](FrmCargaLotesySeries& f) {
                propuesta = Columna(f.MSFlexGrid1, 3);
                f.reject();
            },
            QStringLiteral("|l8%1S3|L7%1S1|").arg(Sep), QStringLiteral("|1|1|"));
        // Each position takes its own quantity back; one not chosen before shows 0.
        QCOMPARE(propuesta, (QStringList{"1", "0", "1"}));
    }

    void salidaMismaPosicionEnDosDepositos() {
        // The same lot in two deposits is one row with the sum of both, the
        // stock the quantity is checked against.
        Prueba::Entorno env(Prueba::Entorno::Datos::Ninguno,
                            Semilla + QStringLiteral("INSERT INTO V_MV_STOCK (TC, IdComprobante, IdDeposito, IdArticulo, NroLote, "
                                                     "Cantidad) VALUES ('AJS', '000100000001X', '0002', 'ART-L', 'L1', 3);\n"));
        // The seed adds 3 units of L1 in deposit 0002 to the 5 in deposit 0001.
        QStringList stock;
        PideSalida(QStringLiteral("ART-L"), 8, true, false, [&](FrmCargaLotesySeries& f) {
            stock = Columna(f.MSFlexGrid1, 2);
            // 8 typed on L1 is accepted because the row's stock is 5 + 3 = 8.
            f.MueveA(1, 3);
            Teclea(f, QStringLiteral("8"));
            f.reject();
        });
        // L1 shows 8 and L2 still shows 5.
        QCOMPARE(stock, (QStringList{"8", "5"}));
        QVERIFY(env.respondedor.mensajes.isEmpty());
    }

    // `error` 0 means a message is expected; any other value is the error number expected instead.
    void cantidadRechazada_data() {
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<int>("error");
        // 6 is more than L1's stock of 5.
        QTest::newRow("above the position's stock") << "6" << "La Cantidad supera a la cantidad disponible en Stock" << 0;
        QTest::newRow("negative") << "-1" << "La Cantidad no puede ser Menor a Cero" << 0;
        QTest::newRow("fractional") << "2.5" << "No Puede Informase Cantidades que no Sean Enteras" << 0;
        QTest::newRow("fractional with comma") << "2,5" << "No Puede Informase Cantidades que no Sean Enteras" << 0;
        // "2x" is not refused by a message but by error 13 raised in CampoValida.
        QTest::newRow("text is a type mismatch") << "2x" << "" << 13;
    }
    void cantidadRechazada() {
        QFETCH(QString, tecleado);
        QFETCH(QString, mensaje);
        QFETCH(int, error);
        Prueba::Entorno env(Prueba::Entorno::Datos::Ninguno, Semilla);
        PideSalida(QStringLiteral("ART-L"), 5, true, false, [&](FrmCargaLotesySeries& f) {
            f.MueveA(1, 3);
            // A digit on the stock column opens nothing.
            f.MueveA(1, 2);
            // The stock column is not editable, so a digit there opens nothing.
            QTest::keyClick(f.Vista, '1');
            QVERIFY(!f.TxtEdit->isVisible());
            f.MueveA(1, 3);
            // Cleared first so that "nothing committed" can be checked as an empty cell.
            f.MSFlexGrid1->SetTextMatrix(1, 3, QString());
            // The first character opens the editor; setText then puts the whole value in, past the
            // key filter.
            QTest::keyClick(f.Vista, tecleado.at(0).toLatin1());
            f.TxtEdit->setText(tecleado);  // what the key filter lets through is tested apart
            QTest::keyClick(f.TxtEdit, Qt::Key_Return);
            // Refused: the editor stays open on its cell, nothing committed.
            QVERIFY(f.CantidadInvalida);
            QVERIFY(f.TxtEdit->isVisible());
            // FilaEdicion and ColEdicion give the cell the open editor belongs to, still (1, 3).
            QCOMPARE(f.FilaEdicion(), 1);
            QCOMPARE(f.ColEdicion(), 3);
            QCOMPARE(f.MSFlexGrid1->TextMatrix(1, 3), QString());
            // A valid value then goes through.
            f.TxtEdit->setText(QStringLiteral("4"));
            QTest::keyClick(f.TxtEdit, Qt::Key_Return);
            QVERIFY(!f.TxtEdit->isVisible());
            QCOMPARE(f.MSFlexGrid1->TextMatrix(1, 3), QStringLiteral("4"));
            f.reject();
        });
        // Errors and messages are checked apart, and each case expects exactly one of them.
        if (error) {
            QCOMPARE(env.respondedor.errores.size(), 1);
            QCOMPARE(env.respondedor.errores[0].numero, error);
            QCOMPARE(env.respondedor.errores[0].procedimiento, QStringLiteral("CampoValida"));
            QVERIFY(env.respondedor.mensajes.isEmpty());
        } else {
            QCOMPARE(Textos(env.respondedor.mensajes), QStringList{mensaje});
            QCOMPARE(env.respondedor.mensajes[0].titulo, QStringLiteral("Aviso al Operador"));
            QCOMPARE(env.respondedor.mensajes[0].icono, Dialogos::Icono::Critico);
            QVERIFY(env.respondedor.errores.isEmpty());
        }
    }

    void filtroDeTeclasEnCantidad() {
        Prueba::Entorno env(Prueba::Entorno::Datos::Ninguno, Semilla);
        PideSalida(QStringLiteral("ART-L"), 5, true, false, [&](FrmCargaLotesySeries& f) {
            f.MueveA(2, 3);
            // The digit opens the editor on the quantity column of row 2.
            QTest::keyClick(f.Vista, '2');
            QTest::keyClicks(f.TxtEdit, QStringLiteral("a'3"));
            // The letter and the apostrophe are dropped and the digits kept, so "2" then "a'3"
            // gives "23".
            QCOMPARE(f.TxtEdit->text(), QStringLiteral("23"));
            // Escape leaves the cell as it was.
            QTest::keyClick(f.TxtEdit, Qt::Key_Escape);
            f.reject();
        });
    }

    void ajusteAlAceptar_data() {
        QTest::addColumn<QString>("fila1");
        QTest::addColumn<QString>("fila2");
        QTest::addColumn<int>("respuesta");
        QTest::addColumn<QString>("primeraLinea");
        QTest::addColumn<bool>("cerrado");
        QTest::addColumn<double>("cantidad");
        const QString supera = QStringLiteral("La suma de las cantidades Informadas, supera a la solicitada en el Formulario de Carga de Datos");
        const QString menor = QStringLiteral("La suma de las cantidades Informadas, Es Menor a la solicitada en el Formulario de Carga de Datos");
        // 5 + 3 = 8 is more than 7; Yes changes the requested quantity to 8.
        QTest::newRow("more, yes adjusts the quantity") << "5" << "3" << int(Dialogos::Si) << supera << true << 8.0;
        // No leaves the dialog open and the quantity at 7.
        QTest::newRow("more, no stays in the dialog") << "5" << "3" << int(Dialogos::No) << supera << false << 7.0;
        // 5 and a blank sum to 5, less than 7; Yes changes the quantity to 5.
        QTest::newRow("less, yes adjusts the quantity") << "5" << "" << int(Dialogos::Si) << menor << true << 5.0;
    }
    void ajusteAlAceptar() {
        QFETCH(QString, fila1);
        QFETCH(QString, fila2);
        QFETCH(int, respuesta);
        QFETCH(QString, primeraLinea);
        QFETCH(bool, cerrado);
        QFETCH(double, cantidad);
        Prueba::Entorno env(Prueba::Entorno::Datos::Ninguno, Semilla);
        // One answer is queued for the adjustment question.
        env.respondedor.respuestasMensajes = {respuesta};
        bool visibleTrasAceptar = false;
        // The requested quantity is 7 in every row.
        auto r = PideSalida(QStringLiteral("ART-L"), 7, true, false, [&](FrmCargaLotesySeries& f) {
            f.MSFlexGrid1->SetTextMatrix(1, 3, fila1);
            f.MSFlexGrid1->SetTextMatrix(2, 3, fila2);
            f.CmdAceptar->click();
            // Read after the click: hidden once accepted, still showing after No.
            visibleTrasAceptar = f.isVisible();
        });
        QCOMPARE(visibleTrasAceptar, !cerrado);
        QVERIFY(env.respondedor.mensajes.size() >= 1);
        const auto& q = env.respondedor.mensajes[0];
        // The first line, then CR LF, then the question.
        QCOMPARE(q.texto, primeraLinea + QStringLiteral("\r\n¿Desea Ajustar la Cantidad Solicitada en el Formulario?"));
        QCOMPARE(q.titulo, QStringLiteral("Aviso al Operador!!!"));
        QCOMPARE(q.botones, Dialogos::Botones::SiNo);
        QCOMPARE(q.icono, Dialogos::Icono::Pregunta);
        QCOMPARE(r.cantidad, cantidad);
        if (cerrado) {
            QCOMPARE(env.respondedor.mensajes.size(), 1);
            // The blank row 2 is handed back as "-".
            QCOMPARE(r.cantidades, QStringLiteral("|%1|%2|").arg(fila1, fila2.isEmpty() ? QStringLiteral("-") : fila2));
        } else {
            QCOMPARE(env.respondedor.mensajes.size(), 2);
            // After No a second, critical message names the required sum, 7.
            QCOMPARE(env.respondedor.mensajes[1].texto, QStringLiteral("Debe Ajustar la suma de las cantidades a :7"));
            QCOMPARE(env.respondedor.mensajes[1].icono, Dialogos::Icono::Critico);
            QCOMPARE(r.cantidades, QString());  // nothing chosen before, nothing handed back
        }
    }

    void cantidadesRevisadasAlAceptar() {
        // A quantity left in a cell by the mouse (committed unchecked) is
        // checked before the lists are built.
        Prueba::Entorno env(Prueba::Entorno::Datos::Ninguno, Semilla);
        bool abierto = false;
        auto r = PideSalida(QStringLiteral("ART-L"), 7, true, false, [&](FrmCargaLotesySeries& f) {
            // The sum, 1 + 6 = 7, matches the quantity, so the sum check alone would pass; the 6
            // in row 2 is more than L2's stock of 5.
            f.MSFlexGrid1->SetTextMatrix(1, 3, QStringLiteral("1"));
            f.MSFlexGrid1->SetTextMatrix(2, 3, QStringLiteral("6"));
            f.CmdAceptar->click();
            abierto = f.isVisible();
            // The refusal moves the cursor to row 2, the offending row.
            QCOMPARE(f.MSFlexGrid1->Row(), 2);
            f.reject();
        });
        QVERIFY(abierto);
        QCOMPARE(Textos(env.respondedor.mensajes), QStringList{QStringLiteral("La Cantidad supera a la cantidad disponible en Stock")});
        // The dialog was rejected after the refusal, so no quantities come back.
        QCOMPARE(r.cantidades, QString());
    }

    // A quantity left in the grid is read one way for its check, the sum
    // and the lists: "," is the decimal separator, as "." is.
    void cantidadLeidaDeUnaSolaManera_data() {
        // Each written quantity is the requested quantity, so the sum always matches and no
        // question is asked.
        QTest::addColumn<QString>("escrita");
        QTest::addColumn<double>("cantidad");
        QTest::addColumn<QString>("cantidades");
        // "1,5" reads as 1.5 and is handed back written with a point.
        QTest::newRow("decimal comma") << "1,5" << 1.5 << "|1.5|-|";
        // "1,500" is 1.5, not 1500.
        QTest::newRow("a comma with three decimals is no thousands separator") << "1,500" << 1.5 << "|1.5|-|";
        QTest::newRow("decimal point, blanks around") << " 2.25 " << 2.25 << "|2.25|-|";
        // "3," reads as 3 and is handed back as "3".
        QTest::newRow("trailing separator") << "3," << 3.0 << "|3|-|";
    }
    void cantidadLeidaDeUnaSolaManera() {
        QFETCH(QString, escrita);
        QFETCH(double, cantidad);
        QFETCH(QString, cantidades);
        Prueba::Entorno env(Prueba::Entorno::Datos::Ninguno, Semilla);
        auto r = PideSalida(QStringLiteral("ART-L"), cantidad, true, false, [&](FrmCargaLotesySeries& f) {
            f.MSFlexGrid1->SetTextMatrix(1, 3, escrita);
            // Row 2 blank, handed back as "-".
            f.MSFlexGrid1->SetTextMatrix(2, 3, QString());
            f.CmdAceptar->click();
            // Rejected only if acceptance failed, so the hook always ends the dialog.
            if (!f.Aceptado()) f.reject();
        });
        QCOMPARE(Textos(env.respondedor.mensajes), QStringList{});
        QVERIFY(env.respondedor.errores.isEmpty());
        QCOMPARE(r.cantidades, cantidades);
        QCOMPARE(r.cantidad, cantidad);
    }

    void saldoCambiado() {
        Prueba::Entorno env(Prueba::Entorno::Datos::Ninguno, Semilla);
        // The fill colour of the stock cell once the changed balance is found.
        QColor fondo;
        QString stockMostrado;
        PideSalida(QStringLiteral("ART-L"), 7, true, false, [&](FrmCargaLotesySeries& f) {
            // Another workstation takes 2 units of L1 meanwhile.
            env.Ejecuta(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IdComprobante, IdDeposito, IdArticulo, NroLote, Cantidad) "
                                       "VALUES ('FC', '000100000099A', '0001', 'ART-L', 'L1', -2)"));
            // The stock moved after the grid loaded: L1 now holds 5 - 2 = 3.
            f.MueveA(1, 3);
            // 4 fits the stock shown when the grid loaded but not the new 3.
            Teclea(f, QStringLiteral("4"));
            // Checked against the new stock (3): refused, editor still open.
            QVERIFY(f.TxtEdit->isVisible());
            // The stock cell now shows the new balance.
            stockMostrado = f.MSFlexGrid1->TextMatrix(1, 2);
            fondo = f.MSFlexGrid1->CellBackColor(1, 2);
            // The cursor sits on the stock column whose value changed.
            QCOMPARE(f.MSFlexGrid1->Col(), 2);
            // 3 fits the new stock and is committed.
            f.TxtEdit->setText(QStringLiteral("3"));
            QTest::keyClick(f.TxtEdit, Qt::Key_Return);
            QCOMPARE(f.MSFlexGrid1->TextMatrix(1, 3), QStringLiteral("3"));
            f.reject();
        });
        QCOMPARE(stockMostrado, QStringLiteral("3"));
        QCOMPARE(fondo, QColor(255, 255, 0));
        // The order counts: the notice of changed balances comes before the stock refusal.
        QCOMPARE(Textos(env.respondedor.mensajes),
                 (QStringList{QStringLiteral("Atención han cambiado los saldos del Articulo Solicitado"),
                              QStringLiteral("La Cantidad supera a la cantidad disponible en Stock")}));
        QCOMPARE(env.respondedor.mensajes[0].titulo, QStringLiteral("Aviso al operador"));
        QCOMPARE(env.respondedor.mensajes[0].icono, Dialogos::Icono::Exclamacion);
    }

    void salidaSinStock() {
        Prueba::Entorno env(Prueba::Entorno::Datos::Ninguno, Semilla);
        int filas = -1;
        // ART-S has no stock in Semilla, so there is nothing to propose.
        auto r = PideSalida(QStringLiteral("ART-S"), 1, false, true, [&](FrmCargaLotesySeries& f) {
            filas = f.MSFlexGrid1->Rows();
            QTest::keyClick(f.Vista, '1');  // nothing to edit under the header
            QVERIFY(!f.TxtEdit->isVisible());
            f.CmdAceptar->click();
        });
        // The grid has only its header row.
        QCOMPARE(filas, 1);
        // Accepting an empty grid raises the question for a sum less than the quantity.
        QVERIFY(env.respondedor.mensajes[0].texto.startsWith(QStringLiteral("La suma de las cantidades Informadas, Es Menor")));
        QCOMPARE(r.cantidad, 1.0);  // the default answer (No) keeps it
    }

    void textosRaros() {
        // Apostrophes, long texts and other scripts in article, lot and serial
        // reach the statements as plain values.
        const QString lote = QStringLiteral("L'Ñandú-日本");
        // The serial is "S'" plus 23 letters, 25 characters in all.
        const QString serie = QStringLiteral("S'") + QString(23, QChar(0x0416));
        // The seed doubles each apostrophe in its SQL literals, and the serial's apostrophes are
        // doubled with replace().
        Prueba::Entorno env(Prueba::Entorno::Datos::Ninguno,
                            QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, USASERIE, USALOTE) VALUES "
                                           "('D''AL-1', 'x', 1, 1);\n"
                                           "INSERT INTO V_MV_STOCK (TC, IdComprobante, IdDeposito, IdArticulo, NroLote, NroSerie, "
                                           "Cantidad) VALUES ('AJS', '1', '0001', 'D''AL-1', 'L''Ñandú-日本', '%1', 2);\n")
                                .arg(QString(serie).replace(QLatin1String("'"), QLatin1String("''"))));
        QStringList fila;
        // One unit of an article with both lot and serial, stock 2.
        auto r = PideSalida(QStringLiteral("D'AL-1"), 1, true, true, [&](FrmCargaLotesySeries& f) {
            fila = QStringList{f.MSFlexGrid1->TextMatrix(1, 0), f.MSFlexGrid1->TextMatrix(1, 1), f.MSFlexGrid1->TextMatrix(1, 2)};
            f.MueveA(1, 3);
            // 2 fits the stock of 2 and commits through the editor.
            Teclea(f, QStringLiteral("2"));
            // Then 1 is written directly, so the sum matches the quantity and no question is
            // asked.
            f.MSFlexGrid1->SetTextMatrix(1, 3, QStringLiteral("1"));
            f.CmdAceptar->click();
        });
        QVERIFY(env.respondedor.errores.isEmpty());
        QCOMPARE(fila, (QStringList{lote, serie, "2"}));
        // The lot, the separator and the serial arrive exactly as stored.
        QCOMPARE(r.pares, QStringLiteral("|") + lote + Sep + serie + QStringLiteral("|"));
        QCOMPARE(r.cantidades, QStringLiteral("|1|"));

        auto e = PideEntrada(QStringLiteral("D'AL-1"), 1, true, false, [&](FrmCargaLotesySeries& f) {
            // The key opens the editor on the serial cell.
            QTest::keyClick(f.Vista, 'x');
            f.TxtEdit->setText(QString(100, QChar(0x00D1)));  // the box holds 25
            // The editor holds at most 25 characters, so setText keeps the first 25 of the 100.
            QCOMPARE(f.TxtEdit->text().size(), 25);
            QTest::keyClick(f.TxtEdit, Qt::Key_Return);
            f.CmdAceptar->click();
        });
        // The serial list carries the 25 characters the editor kept.
        QCOMPARE(e.series, QStringLiteral("|") + QString(25, QChar(0x00D1)) + QStringLiteral("|"));
    }
};

// QTEST_MAIN builds the application and runs PruebaLotes; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(PruebaLotes)
#include "test_lotes.moc"
