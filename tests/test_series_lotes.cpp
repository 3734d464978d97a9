// Serial and lot lists: splitting, counting pairs, extracting and finding
// pieces, building them as the dialog writes them, and malformed lists
// reported through the trap.
#include "cmncptes/ClsCmnCptes.h"
#include "cmncptes/ListaSerieLote.h"
#include "session/Dialogos.h"
#include "session/ErrorEjecucion.h"

#include <QTest>

namespace {
// Exercises the serial and lot list routines of ClsCmnCptes and the ListaSerieLote helpers through
// table-driven QtTest cases. Lists are pieces separated by bars, and an exit pair joins a lot and
// a serial with FF inside one piece. Several cases install a Dialogos::RespondedorGuionado, which
// records in its errores list whatever the operations raise through the trap, so each can check
// that nothing, or exactly one error, was reported. ArmaPar and Arma build lists the way the
// dialog writes them, and SeparaPar splits a pair back so round trips can be checked.
const QChar FF = ListaSerieLote::SeparadorLoteSerie;
}

// Each slot ending in _data declares columns and rows for the slot of the same name, which QTest
// then runs once per row after QFETCH binds that row's values.
class PruebaSeriesLotes : public QObject {
    Q_OBJECT
private slots:
    void descompone_data() {
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QStringList>("arreglo");
        // Expected arrays trim each piece and keep one empty element for what follows the final
        // bar.
        QTest::newRow("piezas recortadas y un elemento vacío al final") << "|A| B |C|" << QStringList{"A", "B", "C", ""};
        QTest::newRow("sin barra inicial") << "L1|L2|L3|" << QStringList{"L1", "L2", "L3", ""};
        QTest::newRow("blancos alrededor") << "   |A|B|   " << QStringList{"A", "B", ""};
        QTest::newRow("texto vacío") << "" << QStringList{""};
        // A text with no bar at all yields only that single empty element, so "ABC" contributes no
        // piece.
        QTest::newRow("sin ninguna barra") << "ABC" << QStringList{""};
        QTest::newRow("una pieza vacía") << "||" << QStringList{"", ""};
        // The dash is kept as a piece: it is what Arma writes for a blank cell, and splitting does
        // not turn it back into a blank.
        QTest::newRow("pieza guion de fila en blanco") << "|A|-|C|" << QStringList{"A", "-", "C", ""};
        // FF is not a separator, so each lot-serial pair stays one element of the array.
        QTest::newRow("par de salida con separador") << QString("|L1%1S1|L2%1S2|").arg(FF)
                                                      << QStringList{QString("L1%1S1").arg(FF), QString("L2%1S2").arg(FF), ""};
    }
    void descompone() {
        QFETCH(QString, lista);
        QFETCH(QStringList, arreglo);
        Dialogos::RespondedorGuionado r;
        ClsCmnCptes c;
        // Seeded with junk so the comparison proves the call replaces the array's contents instead
        // of appending to them.
        QStringList a{"basura"};
        c.DescomponeSerieLote(lista, a);
        QCOMPARE(a, arreglo);
        // Well-formed lists, empty ones included, must raise nothing through the trap.
        QVERIFY(r.errores.isEmpty());
    }

    void cuenta_data() {
        QTest::addColumn<QString>("series");
        QTest::addColumn<QString>("lotes");
        QTest::addColumn<long>("pares");
        // Cuenta_Series_Lotes counts distinct serial-lot pairs taken position by position, with
        // letter case and surrounding blanks ignored.
        QTest::newRow("tres series sin lotes") << "|S1|S2|S3|" << "" << 3L;
        QTest::newRow("mayúsculas ignoradas") << "|S1|s1|" << "" << 1L;
        QTest::newRow("blancos ignorados") << "|S1| S1 |" << "" << 1L;
        QTest::newRow("series distintas con un lote") << "|S1|S2|" << "|L1|L1|" << 2L;
        QTest::newRow("solo lotes") << "" << "|L1|L2|L1|" << 2L;
        // A pair whose serial and lot are both empty is not counted, so lists made only of empty
        // pieces give 0.
        QTest::newRow("piezas vacías") << "||" << "||" << 0L;
        QTest::newRow("dos listas vacías") << "" << "" << 0L;
        // Missing lots count as blank: the pairs are (S1,''), (S2,''), (S3,''), which are three
        // distinct pairs.
        QTest::newRow("largos distintos: lo que falta es blanco") << "|S1|S2|S3|" << "|L1|" << 3L;
        // Worked: the pairs are (S1,L1), ('',L1) and ('',L1); the last two coincide, which gives
        // 2.
        QTest::newRow("largos distintos al revés") << "|S1|" << "|L1|L1|L1|" << 2L;
        QTest::newRow("mismo par repetido") << "|S1|S1|" << "|L1|l1|" << 1L;
    }
    void cuenta() {
        QFETCH(QString, series);
        QFETCH(QString, lotes);
        QFETCH(long, pares);
        Dialogos::RespondedorGuionado r;
        QCOMPARE(ClsCmnCptes().Cuenta_Series_Lotes(series, lotes), pares);
        QVERIFY(r.errores.isEmpty());
    }

    // A thousand distinct serials joined by Arma into one list must all be counted.
    void cuentaMilSeries() {
        QStringList s;
        // Field width 4 padded with zeros gives SN0000 up to SN0999.
        for (int i = 0; i < 1000; ++i) s << QStringLiteral("SN%1").arg(i, 4, 10, QLatin1Char('0'));
        QCOMPARE(ClsCmnCptes().Cuenta_Series_Lotes(ListaSerieLote::Arma(s), QString()), 1000L);
    }

    void extrae_data() {
        QTest::addColumn<QString>("lista");
        QTest::addColumn<int>("posicion");
        QTest::addColumn<QString>("pieza");
        // Positions are 1-based, and the piece comes back exactly as written, without trimming.
        QTest::newRow("segunda sin recortar") << "|A|  B  |C|" << 2 << "  B  ";
        // Position 4 falls on the empty element after the final bar, so it reads as empty.
        QTest::newRow("más allá del final") << "|A| B |C|" << 4 << "";
        QTest::newRow("posición cero") << "|A| B |C|" << 0 << "";
        QTest::newRow("sin barra inicial") << "A|B|" << 1 << "A";
        // The piece before the unterminated one can still be read; reading the open piece itself
        // throws, as the next test shows.
        QTest::newRow("lista mal cerrada antes de la pieza abierta") << "|L1|L2" << 1 << "L1";
        QTest::newRow("lista vacía") << "" << 1 << "";
    }
    void extrae() {
        QFETCH(QString, lista);
        QFETCH(int, posicion);
        QFETCH(QString, pieza);
        QCOMPARE(ClsCmnCptes().ExtraeSerieLote(lista, posicion), pieza);
    }

    void extraeMalformadaFallaParaQuienLlama() {
        // No trap of its own: the caller's trap receives the invalid-argument error.
        try {
            // Position 2 is the unterminated "L2", while position 1 of this same list succeeds in
            // extrae_data.
            ClsCmnCptes().ExtraeSerieLote(QStringLiteral("|L1|L2"), 2);
            QFAIL("a malformed list must fail");
        } catch (const ErrorEjecucion& e) {
            QCOMPARE(e.Numero(), ErrorEjecucion::LlamadaNoValida);
        }
    }

    void busca_data() {
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QString>("pieza");
        QTest::addColumn<long>("posicion");
        // Busca_Lotes_Series returns the 1-based position of the first piece equal to the sought
        // one, ignoring letter case and surrounding blanks.
        QTest::newRow("mayúsculas ignoradas") << "|A|B|" << "b" << 2L;
        // With two pieces and no match, the result is 2 + 1 = 3. An empty list gives 0 instead.
        QTest::newRow("ausente: piezas más uno") << "|A|B|" << "C" << 3L;
        QTest::newRow("lista vacía") << "" << "A" << 0L;
        QTest::newRow("blancos alrededor") << "| A |B|" << "A  " << 1L;
        QTest::newRow("la primera de dos iguales") << "|X|A|a|" << "A" << 2L;
        // The sought piece is compared as a whole, FF included, so a lot with an empty serial
        // matches its pair.
        QTest::newRow("par de lote y serie") << QString("|L1%1S1|L2%1|").arg(FF) << QString("L2%1").arg(FF) << 2L;
    }
    void busca() {
        QFETCH(QString, lista);
        QFETCH(QString, pieza);
        QFETCH(long, posicion);
        Dialogos::RespondedorGuionado r;
        QCOMPARE(ClsCmnCptes().Busca_Lotes_Series(lista, pieza), posicion);
        QVERIFY(r.errores.isEmpty());
    }

    // A malformed list is reported under the operation's own name; the
    // operation then returns what it holds.
    void malformadaPorLaTrampa_data() {
        QTest::addColumn<QString>("operacion");
        QTest::newRow("DescomponeSerieLote") << "DescomponeSerieLote";
        QTest::newRow("Cuenta_Series_Lotes") << "Cuenta_Series_Lotes";
        QTest::newRow("Busca_Lotes_Series") << "Busca_Lotes_Series";
    }
    void malformadaPorLaTrampa() {
        QFETCH(QString, operacion);
        Dialogos::RespondedorGuionado r;
        ClsCmnCptes c;
        const QString lista = QStringLiteral("|L1|L2");
        // The string column selects the call and also serves as the procedure name that the
        // recorded error must carry.
        if (operacion == QLatin1String("DescomponeSerieLote")) {
            QStringList a;
            c.DescomponeSerieLote(lista, a);
            // The array keeps the pieces before the unterminated one, followed by an empty
            // element.
            QCOMPARE(a, (QStringList{"L1", ""}));
        } else if (operacion == QLatin1String("Cuenta_Series_Lotes")) {
            QCOMPARE(c.Cuenta_Series_Lotes(lista, QString()), 0L);
        } else {
            QCOMPARE(c.Busca_Lotes_Series(lista, QStringLiteral("ZZ")), 0L);
        }
        // Exactly one error is recorded. The operation handles it through the trap and still
        // returns a value instead of throwing.
        QCOMPARE(r.errores.size(), 1);
        QCOMPARE(r.errores.at(0).procedimiento, operacion);
        QCOMPARE(r.errores.at(0).numero, 5);
    }

    void malformadaEncuentraAntesDeLaPiezaAbierta() {
        Dialogos::RespondedorGuionado r;
        // The piece is found before the open one, so the search returns without reaching the
        // malformed part and nothing is reported. This differs from the absent "ZZ" in
        // malformadaPorLaTrampa.
        QCOMPARE(ClsCmnCptes().Busca_Lotes_Series(QStringLiteral("|L1|L2"), QStringLiteral("l1")), 1L);
        QVERIFY(r.errores.isEmpty());
    }

    void arma_data() {
        QTest::addColumn<QStringList>("piezas");
        QTest::addColumn<QString>("lista");
        // Arma writes a leading bar and a bar after each piece.
        QTest::newRow("tres series") << QStringList{"A", "B", "C"} << "|A|B|C|";
        QTest::newRow("celda en blanco como guion") << QStringList{"A", " ", "C"} << "|A|-|C|";
        // Empty cells also become "-", so every grid row still takes a position in the list.
        QTest::newRow("todas en blanco siguen siendo filas") << QStringList{"", ""} << "|-|-|";
        // No rows give an empty text, not a lone bar.
        QTest::newRow("sin filas") << QStringList{} << "";
    }
    void arma() {
        QFETCH(QStringList, piezas);
        QFETCH(QString, lista);
        QCOMPARE(ListaSerieLote::Arma(piezas), lista);
    }

    // Lists written by earlier versions and by the suite's other programs join
    // the lot and the serial of an exit pair with the character of code 255.
    void separadorEsElCaracter255() { QCOMPARE(ListaSerieLote::SeparadorLoteSerie.unicode(), char16_t(255)); }

    void parIdaYVuelta_data() {
        QTest::addColumn<QString>("lote");
        QTest::addColumn<QString>("serie");
        QTest::newRow("lote y serie") << "L-2024'03" << "SN 0001";
        QTest::newRow("solo lote") << "L1" << "";
        QTest::newRow("solo serie") << "" << "Серия-7";
    }
    void parIdaYVuelta() {
        QFETCH(QString, lote);
        QFETCH(QString, serie);
        // One pair is wrapped in a one-element list, extracted as piece 1 and split, so lot and
        // serial must come back unchanged, including apostrophes, inner blanks, non-Latin letters
        // and empty halves.
        const QString lista = ListaSerieLote::Arma({ListaSerieLote::ArmaPar(lote, serie)});
        QString l, s;
        ListaSerieLote::SeparaPar(ClsCmnCptes().ExtraeSerieLote(lista, 1), l, s);
        QCOMPARE(l, lote);
        QCOMPARE(s, serie);
    }
};

// Builds a QCoreApplication and runs every private slot. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(PruebaSeriesLotes)
#include "test_series_lotes.moc"
