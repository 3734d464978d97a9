/*
 * Lets the operator assign lots and serial numbers, or pick quantities from stock, for one article
 * quantity. The dialog then turns the grid into the Lotes and Series lists. It has two modes. In
 * entry mode there is one row per unit, and the lot or serial is typed in column 2, or columns 2
 * and 3. In the EsConsultaDeSerieLote mode the rows are the stock positions of STK_SERIES_Y_LOTES,
 * and only the quantity in column 3 is typed. CargaDatos fills the grid while the view is
 * detached, then reattaches it. Typing goes through a floating QLineEdit that eventFilter and
 * MsflexGridEdt open over the current cell. CompletaEdicion writes it back to the remembered cell.
 * CmdAceptar_Click validates and builds the lists, and ConTrampa traps carry runtime errors
 * throughout.
 */
#include "forms/FrmCargaLotesySeries.h"

#include "cmncptes/EdicionSerieLote.h"
#include "cmncptes/GrillaFlex.h"
#include "cmncptes/ListaSerieLote.h"
#include "cmncptes/VistaGrilla.h"
#include "session/ClsConexion.h"
#include "session/ClsControles.h"
#include "session/ClsFunciones.h"
#include "session/Dialogos.h"
#include "session/ModGlobal.h"
#include "session/Recordset.h"
#include "session/SqlLiteral.h"
#include "session/Trampa.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Caption of most of the dialog's message boxes.
const QString kAviso = QStringLiteral("Aviso al Operador");
// Rows the dialog opens showing: as many as there are, between these.
constexpr int kFilasMinimas = 6;
// AjustaTamano clamps the data row count to this range. For example, 3 rows open as 6 visible rows
// and 40 rows as 12.
constexpr int kFilasMaximas = 12;
// Units an entry grid holds at most: the range of the movement counter.
constexpr int kFilasEntradaMaximas = 32767;

// A quantity written as a number (the suite's Str$ without its blank): 5, 2.5.
QString Numero(double v) { return QLocale::c().toString(v, 'g', 15); }

// A quantity of the grid (column 3), read the one way the dialog reads it
// for its checks, its sum and its lists (ListaSerieLote::LeeCantidad); a text
// that is not a number is a type mismatch for the caller's trap.
double CantidadDeCelda(const QString& texto) {
    double v = 0;
    if (!ListaSerieLote::LeeCantidad(texto, v))
        throw ErrorEjecucion(ErrorEjecucion::TipoNoCoincide,
                             QStringLiteral("No coinciden los tipos: la cantidad \"%1\" no es un número.").arg(texto.trimmed().left(40)));
    return v;
}

int AnchoCaracteres(const QWidget* w, int caracteres) {
    // Width of that many 'X' characters in the widget's font, in twips. It serves as a column
    // width measured in characters.
    return VistaGrilla::AnchoTextoTwips(w, QString(caracteres, QLatin1Char('X')));
}

const QColor kFija(236, 236, 236);  // background of the fixed columns

} // namespace

FrmCargaLotesySeries::FrmCargaLotesySeries(QWidget* padre) : QDialog(padre) {
    ConstruyeControles();
}

FrmCargaLotesySeries::~FrmCargaLotesySeries() = default;

ClsCmnCptes* FrmCargaLotesySeries::Cmn() {
    // Created on first use and owned by the dialog through the unique_ptr.
    if (!CmnCptes) CmnCptes = std::make_unique<ClsCmnCptes>();
    return CmnCptes.get();
}

void FrmCargaLotesySeries::ConstruyeControles() {
    setObjectName(QStringLiteral("FrmCargaLotesySeries"));
    setWindowTitle(QStringLiteral("Numeros de Serie"));
    setSizeGripEnabled(true);

    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(8, 4, 8, 8);
    principal->setSpacing(6);

    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setIconSize(QSize(20, 20));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    struct Boton {
        const char* ayuda;
        const char* icono;
    };
    static const Boton botones[] = {
        {"Llenar las demas celdas con el valor de las seleccionadas", "llenar"},
        {"Blanquear las Celdas a partir de la celda seleccionada", "blanquear"},
        {"Llenar las demas celdas con los números de serie siguientes al seleccionado", "correlativos"},
    };
    // Each action passes its 1-based index to Toolbar1_ButtonClick. BotonesToolbar keeps them in
    // order, so index 2 of the list is the serial-correlatives button.
    for (int i = 0; i < 3; ++i) {
        const QString ayuda = QString::fromUtf8(botones[i].ayuda);
        QAction* a = Toolbar1->addAction(QIcon(QStringLiteral(":/lotes/%1.svg").arg(QLatin1String(botones[i].icono))), ayuda);
        a->setObjectName(QStringLiteral("Toolbar1_Boton%1").arg(i + 1));
        a->setToolTip(ayuda);
        const int indice = i + 1;
        connect(a, &QAction::triggered, this, [this, indice] { Toolbar1_ButtonClick(indice); });
        BotonesToolbar.append(a);
    }
    principal->addWidget(Toolbar1);

    lblArticulo = new QLabel(QStringLiteral("Artículo-Descripción"), this);
    lblArticulo->setObjectName(QStringLiteral("lblArticulo"));
    QFont negrita = lblArticulo->font();
    negrita.setBold(true);
    lblArticulo->setFont(negrita);
    lblArticulo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    principal->addWidget(lblArticulo);

    MSFlexGrid1 = new GrillaFlex(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    Vista = new VistaGrilla(this);
    Vista->setObjectName(QStringLiteral("MSFlexGrid1"));
    // One selected cell at a time, so the grid's Row and Col always name the single cell the
    // toolbar and paste act on.
    Vista->setSelectionMode(QAbstractItemView::SingleSelection);
    // The dialog's eventFilter turns keys on the view into opening the editor.
    Vista->installEventFilter(this);
    connect(Vista, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        MueveA(i.row() + MSFlexGrid1->FixedRows(), i.column());
        // KeyAscii 32 falls in MsflexGridEdt's range that opens the editor with the cell's current
        // text.
        MsflexGridEdt(MSFlexGrid1, TxtEdit, 32);
    });
    connect(Vista, &VistaGrilla::CeldaActualCambiada, this, [this](const QModelIndex& actual, const QModelIndex&) {
        // Leaving a cell commits the open editor into the cell it was opened on.
        if (TxtEdit->isVisible()) CompletaEdicion();
        // The grid's Row and Col follow the view here as well as through VistaGrilla's own
        // connection.
        if (actual.isValid() && actual.model() == MSFlexGrid1) {
            MSFlexGrid1->SetRow(actual.row() + MSFlexGrid1->FixedRows());
            MSFlexGrid1->SetCol(actual.column());
        }
    });
    // Scrolling away from an open editor commits it, as leaving its cell does.
    connect(Vista->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (TxtEdit->isVisible()) CompletaEdicion();
    });
    principal->addWidget(Vista, 1);

    TxtEdit = new QLineEdit(this);
    TxtEdit->setObjectName(QStringLiteral("TxtEdit"));
    TxtEdit->setVisible(false);
    // The editor's keys are screened by eventFilter before the line edit sees them.
    TxtEdit->installEventFilter(this);
    // What reaches the box past the key filter (the context menu's paste, a
    // drop) loses the characters that would split a lot or serial too.
    connect(TxtEdit, &QLineEdit::textEdited, this, [this](const QString& texto) {
        if (std::none_of(texto.begin(), texto.end(), [](QChar c) { return ListaSerieLote::EsReservado(c); })) return;
        const int cursor = TxtEdit->cursorPosition();
        // The cursor goes back to where it was, less the reserved characters removed before it.
        // For example, "ab" + reserved + "c" with the cursor after the reserved character gives
        // "abc" with the cursor at 2.
        const int antes = static_cast<int>(ListaSerieLote::SinReservados(texto.left(cursor)).size());
        TxtEdit->setText(ListaSerieLote::SinReservados(texto));
        TxtEdit->setCursorPosition(antes);
    });

    auto* abajo = new QHBoxLayout;
    abajo->addStretch(1);
    CmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
    // Enter belongs to the grid's editing, never to the button.
    CmdAceptar->setAutoDefault(false);
    CmdAceptar->setDefault(false);
    // Leaves 48 pixels of padding around the caption's width.
    CmdAceptar->setMinimumWidth(CmdAceptar->fontMetrics().horizontalAdvance(QStringLiteral("Aceptar")) + 48);
    connect(CmdAceptar, &QPushButton::clicked, this, &FrmCargaLotesySeries::CmdAceptar_Click);
    abajo->addWidget(CmdAceptar);
    principal->addLayout(abajo);
}

void FrmCargaLotesySeries::Form_Load() {
    Funciones().PreparaFormulario(this, false);
    AplicaEstiloFormulario(this);
}

// --- loading -------------------------------------------------------------------

void FrmCargaLotesySeries::CargaDatos() {
    // Other methods read EsSerieYLote, so CargaDatos must run before the grid is edited or
    // accepted.
    EsSerieYLote = EsSerie && EsLote;
    if (EsSerieYLote) setWindowTitle(QStringLiteral("Números de Serie y Lote"));
    else if (EsSerie) setWindowTitle(QStringLiteral("Números de Serie "));
    else if (EsLote) setWindowTitle(QStringLiteral("Números de Lote"));
    lblArticulo->setText(TextoPropio(ArticuloDescripcion));
    // The rows are filled before the view shows them (one reset, however
    // many stock positions). Whatever the filling meets (a malformed previous
    // list, a database error the operator goes on past), the view shows the
    // grid again: the lists are built from it.
    Vista->EstableceGrilla(nullptr);
    {
        // The guard runs MuestraGrilla both on normal exit and while an exception unwinds. That is
        // why MuestraGrilla is noexcept.
        const auto muestra = qScopeGuard([this] { MuestraGrilla(); });
        InicializaGrid();
        VerificaAnteriores();
    }
    Funciones().PreparaFormulario(this, false);
}

void FrmCargaLotesySeries::MuestraGrilla() noexcept {
    Vista->EstableceGrilla(MSFlexGrid1);
    // Puts the cursor on the first typed column: the quantity in the stock mode, the lot or serial
    // otherwise.
    const int col = EsConsultaDeSerieLote ? 3 : 2;
    // Only when there is at least one data row to land on.
    if (MSFlexGrid1->Rows() > MSFlexGrid1->FixedRows() && col < MSFlexGrid1->Cols()) MueveA(MSFlexGrid1->FixedRows(), col);
    // Serial correlatives make no sense over stock positions, so the third button is off in that
    // mode.
    BotonesToolbar[2]->setEnabled(!EsConsultaDeSerieLote);
    AjustaTamano();
}

void FrmCargaLotesySeries::InicializaGrid() {
    GrillaFlex* g = MSFlexGrid1;
    // Clearing the rows first drops any content from an earlier load before the columns are set.
    g->SetRows(0);
    g->SetCols(4);
    if (EsConsultaDeSerieLote) {
        g->SetRows(1);
        g->SetFixedRows(1);
        const char* const titulos[] = {"LOTE", "SERIE", "CANT. STCK", "CANT. "};
        // Widths in characters, turned into twips by AnchoCaracteres.
        const int anchos[] = {15, 15, 12, 12};
        for (int c = 0; c < 4; ++c) {
            g->SetTextMatrix(0, c, QString::fromLatin1(titulos[c]));
            g->SetColWidth(c, AnchoCaracteres(this, anchos[c]));
        }
        g->SetColAlignment(0, GrillaFlex::CentroCentro);
        g->SetColAlignment(1, GrillaFlex::CentroCentro);
        g->SetColAlignment(2, GrillaFlex::DerechaCentro);
        g->SetColAlignment(3, GrillaFlex::DerechaCentro);
        // The lot or serial column the article does not use is hidden through a zero width.
        if (!EsSerie) g->SetColWidth(1, 0);
        if (!EsLote) g->SetColWidth(0, 0);
        return;
    }
    // One row per unit, numbered as the voucher's 16-bit movement counter
    // numbers them: a quantity beyond it (or no number at all) is refused
    // before any row is made.
    const double filas = RedondeoPar(Cantidad + 1);
    // Written as a negated comparison, so a value that compares false with everything (NaN) is
    // refused too.
    if (!(filas - 1 <= kFilasEntradaMaximas))
        throw ErrorEjecucion(ErrorEjecucion::Desbordamiento,
                             QStringLiteral("Desbordamiento: la cantidad %1 pide más de %2 filas, una por unidad.")
                                 .arg(Numero(Cantidad))
                                 .arg(kFilasEntradaMaximas));
    // A quantity below one unit keeps only the heading row.
    g->SetRows(filas < 1 ? 1 : static_cast<int>(filas));
    g->SetFixedRows(1);
    g->SetTextMatrix(0, 1, QStringLiteral("ITEM"));
    g->SetTextMatrix(0, 2, EsSerie && !EsLote ? QStringLiteral("Número de Serie") : QStringLiteral("Número de Lote"));
    g->SetTextMatrix(0, 3, EsSerieYLote ? QStringLiteral("Número de Serie") : QString());
    // Column 0 is unused in entry mode. Column 3 is shown only when the article has both lots and
    // serials.
    g->SetColWidth(0, 0);
    g->SetColWidth(1, AnchoCaracteres(this, 5));
    g->SetColWidth(2, AnchoCaracteres(this, EsSerieYLote ? 25 : 35));
    g->SetColWidth(3, EsSerieYLote ? AnchoCaracteres(this, 25) : 0);
    g->SetColAlignment(1, GrillaFlex::CentroCentro);
    g->SetColAlignment(2, GrillaFlex::IzquierdaCentro);
    g->SetColAlignment(3, GrillaFlex::IzquierdaCentro);
    // Item numbers 1..n, grey like the other columns the user never types into.
    for (int r = 1; r < g->Rows(); ++r) {
        g->SetTextMatrix(r, 1, QString::number(r));
        g->SetCellBackColor(r, 1, kFija);
    }
}

void FrmCargaLotesySeries::VerificaAnteriores() {
    GrillaFlex* g = MSFlexGrid1;
    if (!EsConsultaDeSerieLote) {
        if (EsSerieYLote) {
            // In entry mode the previous lists hold one value per unit, in the grid's row order.
            LlenaColumna(2, LotesAnteriores);
            LlenaColumna(3, SeriesAnteriores);
        } else {
            // CmdAceptar_Click leaves only one of the two lists non-empty for a single-kind
            // article, so their concatenation is that list.
            LlenaColumna(2, SeriesAnteriores + LotesAnteriores);
        }
        return;
    }

    // Only positions with positive stock are read. Ordering by lot and serial makes equal pairs
    // adjacent, which the merge below relies on.
    const QString sql = QStringLiteral("SELECT * FROM STK_SERIES_Y_LOTES WHERE IdArticulo = ") +
                        SqlLiteral::Texto(Funciones().RellenaTexto(Articulo, 25)) +
                        QStringLiteral(" AND CANTIDAD > 0  ORDER BY NROLOTE, NROSERIE ");
    Recordset rs = Conexion().AbreRecordset(sql, 0, 1, -1);
    struct Posicion {
        QString lote, serie;
        double cantidad;
    };
    std::vector<Posicion> posiciones;
    const ClsFunciones& f = Funciones();
    while (!rs.Eof()) {
        // Lot and serial lose their blanks, so pairs compare and match the lists without padding.
        Posicion p{ListaSerieLote::SinBlancos(f.ValorCampo(rs.Campo(QStringLiteral("NroLote"))).toString()),
                   ListaSerieLote::SinBlancos(f.ValorCampo(rs.Campo(QStringLiteral("NroSerie"))).toString()),
                   f.TextoANumero(f.ValorCampo(rs.Campo(QStringLiteral("CANTIDAD"))))};
        // One row per lot and serial: the same position held in several
        // deposits is one row with their sum, as the lists and the stock
        // check (over every deposit) know it.
        if (!posiciones.empty() && posiciones.back().lote.compare(p.lote, Qt::CaseInsensitive) == 0 &&
            posiciones.back().serie.compare(p.serie, Qt::CaseInsensitive) == 0)
            posiciones.back().cantidad += p.cantidad;
        else
            posiciones.push_back(std::move(p));
        rs.MoveNext();
    }
    rs.Cierra();
    // One data row per merged position, after the heading.
    g->SetRows(1 + static_cast<int>(posiciones.size()));
    for (int i = 0; i < static_cast<int>(posiciones.size()); ++i) {
        const int r = i + 1;
        g->SetTextMatrix(r, 0, posiciones[i].lote);
        g->SetTextMatrix(r, 1, posiciones[i].serie);
        g->SetTextMatrix(r, 2, Numero(posiciones[i].cantidad));
        // Lot, serial and stock are read-only, so they are greyed.
        for (int c = 0; c < 3; ++c) g->SetCellBackColor(r, c, kFija);
    }
    // Without stock there is nothing to propose or restore.
    if (posiciones.empty()) return;

    // No previous choice: CompletaCantidades proposes quantities from the top.
    if (Lotes.isEmpty()) {
        CompletaCantidades();
        return;
    }
    // A previous choice: each row takes the quantity of its pair in it.
    const ListaSerieLote::Piezas pares = ListaSerieLote::Recorre(Lotes);
    QHash<QString, long> primera;
    if (!pares.malformada) {
        // Walking backwards, each insert overwrites later duplicates, so a case-folded key keeps
        // its first 1-based position.
        for (qsizetype i = pares.lista.size() - 1; i >= 0; --i)
            primera.insert(ListaSerieLote::SinBlancos(pares.lista.at(i)).toCaseFolded(), static_cast<long>(i + 1));
    }
    const ListaSerieLote::Piezas cantidades = ListaSerieLote::Recorre(Series);
    for (int r = 1; r < g->Rows(); ++r) {
        const QString clave = ListaSerieLote::ArmaPar(g->TextMatrix(r, 0), g->TextMatrix(r, 1));
        long pos = 0;
        // A malformed list cannot be split into pieces, so Busca_Lotes_Series searches its raw
        // text instead.
        if (pares.malformada) pos = Cmn()->Busca_Lotes_Series(Lotes, clave);
        else if (!pares.lista.isEmpty()) pos = primera.value(clave.toCaseFolded(), static_cast<long>(pares.lista.size() + 1));
        // A quantity piece that is not a number throws a type mismatch to CargaDatos' caller.
        if (pos != 0) g->SetTextMatrix(r, 3, Numero(CantidadDeCelda(cantidades.Pieza(pos))));
    }
}

void FrmCargaLotesySeries::LlenaColumna(int col, const QString& lista) {
    // A list that is blank once ReemplazaTexto has been applied with "|" leaves the column as
    // InicializaGrid made it.
    if (Funciones().ReemplazaTexto(lista, QStringLiteral("|")).trimmed().isEmpty()) return;
    const ListaSerieLote::Piezas piezas = ListaSerieLote::Recorre(lista);
    // Data rows only, without the heading.
    const int filas = MSFlexGrid1->Rows() - 1;
    const int n = static_cast<int>(piezas.lista.size());
    for (int i = 0; i < n && i < filas; ++i) MSFlexGrid1->SetTextMatrix(i + 1, col, piezas.lista.at(i));
    // For example, a 7-value list over 5 rows writes the first 5 and names the last 2 in the
    // message.
    if (n > filas) {
        // The quantity dropped since the list was captured: the first ones
        // stay, the rest are left out, and the user is told which.
        QStringList descartadas = piezas.lista.mid(filas);
        for (QString& d : descartadas) d = ListaSerieLote::SinBlancos(d);
        Dialogos::MsgBox(QStringLiteral("La carga anterior tiene %1 valores y la cantidad es %2.").arg(n).arg(filas) +
                             QStringLiteral("\r\nSe conservan los primeros %1 y se descartan: %2").arg(filas).arg(descartadas.join(QStringLiteral(", "))),
                         Dialogos::Botones::Aceptar, Dialogos::Icono::Exclamacion, kAviso);
    } else if (piezas.malformada) {
        piezas.Pieza(n + 1);  // raises the malformed-list error for the caller's trap
    }
}

void FrmCargaLotesySeries::CompletaCantidades() {
    GrillaFlex* g = MSFlexGrid1;
    // Greedy from the first position. For example, 7.5 units over stocks of 5 and 10 give 5 and
    // 2.5. The loop then stops and later rows stay blank.
    double resto = Cantidad;
    for (int r = 1; r < g->Rows(); ++r) {
        const double stock = Funciones().TextoANumero(g->TextMatrix(r, 2));
        const double toma = std::min(stock, resto);
        g->SetTextMatrix(r, 3, Numero(toma));
        resto -= toma;
        // Also stops on a Cantidad of 0, after giving the first row 0.
        if (!(resto > 0)) break;
    }
}

// MenosCual is a grid row to leave out of the sum; -1 leaves none out.
double FrmCargaLotesySeries::SumaFilas(int MenosCual) {
    double suma = 0;
    for (int r = MSFlexGrid1->FixedRows(); r < MSFlexGrid1->Rows(); ++r)
        if (r != MenosCual) suma += CantidadDeCelda(MSFlexGrid1->TextMatrix(r, 3));
    return suma;
}

bool FrmCargaLotesySeries::ValidaCantidadCantidadPedida() {
    bool r = false;
    // Exact equality of the sum and Cantidad. r stays false unless the trapped step returns true.
    ConTrampa(QString(), [&](Trampa& t) { r = t.Paso([&] { return SumaFilas(-1) == Cantidad; }); });
    return r;
}

// --- acceptance ------------------------------------------------------------------

int FrmCargaLotesySeries::ColumnaSeries() const { return EsSerieYLote ? 3 : 2; }

bool FrmCargaLotesySeries::CompruebaSeriesRepetidas() {
    // The operator is sent to the second occurrence of the repeated serial.
    const EdicionSerieLote::Repetido rep = EdicionSerieLote::BuscaRepetido(*MSFlexGrid1, ColumnaSeries());
    if (!rep.hay) return true;
    Dialogos::MsgBox(QStringLiteral("El Número de Serie %1 está repetido en los ítems %2 y %3.\r\n"
                                    "Cada unidad debe tener su propio número de serie.")
                         .arg(rep.valor)
                         .arg(rep.fila1)
                         .arg(rep.fila2),
                     Dialogos::Botones::Aceptar, Dialogos::Icono::Critico, kAviso);
    MueveA(rep.fila2, ColumnaSeries());
    Vista->setFocus();
    return false;
}

bool FrmCargaLotesySeries::CompruebaReservados() {
    GrillaFlex* g = MSFlexGrid1;
    for (int r = g->FixedRows(); r < g->Rows(); ++r) {
        // Checks the lot or serial columns only: column 2, and column 3 when the article has both.
        for (int col = 2; col <= (EsSerieYLote ? 3 : 2); ++col) {
            const QString texto = g->TextMatrix(r, col);
            const auto c = std::find_if(texto.begin(), texto.end(), [](QChar x) { return ListaSerieLote::EsReservado(x); });
            if (c == texto.end()) continue;
            const QString caracter = *c == ListaSerieLote::Barra ? QStringLiteral("\"|\"") : QStringLiteral("de código 255");
            // The message names the column by its heading text in row 0.
            Dialogos::MsgBox(QStringLiteral("El %1 del ítem %2 contiene el carácter %3, que separa los valores de las listas de "
                                            "lotes y series.\r\nQuítelo antes de Aceptar.")
                                 .arg(g->TextMatrix(0, col), QString::number(r), caracter),
                             Dialogos::Botones::Aceptar, Dialogos::Icono::Critico, kAviso);
            MueveA(r, col);
            Vista->setFocus();
            return false;
        }
    }
    return true;
}

bool FrmCargaLotesySeries::ConfirmaSeriesEnBlanco() {
    GrillaFlex* g = MSFlexGrid1;
    const int col = ColumnaSeries();
    QList<int> filas;
    for (int r = g->FixedRows(); r < g->Rows(); ++r) {
        const QString serie = ListaSerieLote::SinBlancos(g->TextMatrix(r, col));
        // A serial that is blank, or only the list's empty-piece marker, counts as missing.
        if (serie.isEmpty() || serie == ListaSerieLote::PiezaVacia) filas << r;
    }
    if (filas.isEmpty()) return true;
    constexpr qsizetype kNombrados = 10;
    QStringList items;
    for (qsizetype i = 0; i < filas.size() && i < kNombrados; ++i) items << QString::number(filas.at(i));
    // For example, 12 blank rows name the first 10 items and then "2 más". takeLast below makes
    // that the part after "y".
    if (filas.size() > kNombrados) items << QStringLiteral("%1 más").arg(filas.size() - kNombrados);
    const QString ultimo = items.takeLast();
    const QString texto =
        items.isEmpty() ? QStringLiteral("El ítem %1 no tiene Número de Serie.").arg(ultimo)
                        : QStringLiteral("Los ítems %1 y %2 no tienen Número de Serie.").arg(items.join(QStringLiteral(", ")), ultimo);
    // The default answer is No, so Enter does not accept the blank serials.
    const int respuesta = Dialogos::MsgBox(texto + QStringLiteral("\r\nSe registrarán con el Número de Serie \"-\", varias unidades "
                                                                  "bajo un mismo número.\r\n¿Desea Aceptar igualmente?"),
                                           Dialogos::Botones::SiNo, Dialogos::Icono::Pregunta, kAviso, Dialogos::No);
    if (respuesta == Dialogos::Si) return true;
    MueveA(filas.first(), col);
    Vista->setFocus();
    return false;
}

bool FrmCargaLotesySeries::CompruebaCantidades() {
    for (int r = MSFlexGrid1->FixedRows(); r < MSFlexGrid1->Rows(); ++r) {
        const QString texto = MSFlexGrid1->TextMatrix(r, 3).trimmed();
        double v = 0;
        // Blank or zero quantities take nothing from their position and are not checked.
        if (texto.isEmpty() || (ListaSerieLote::LeeCantidad(texto, v) && v == 0)) continue;
        bool valida = true;
        // Reset for each row, because CompruebaCantidad sets it on a refusal and on a type
        // mismatch it throws.
        CantidadInvalida = false;
        // The whole-number rule belongs to typing; what stands in the grid at
        // acceptance (the proposal too: 5 and 2.5 for 7.5 metres) is checked
        // for sign, type and stock.
        ConTrampa(QStringLiteral("CampoValida"),
                  [&](Trampa& t) { valida = t.Paso([&] { return CompruebaCantidad(r, texto, false); }); });
        if (!valida || CantidadInvalida) {
            MueveA(r, 3);
            Vista->setFocus();
            return false;
        }
    }
    return true;
}

void FrmCargaLotesySeries::CmdAceptar_Click() {
    // The open editor is committed first, so the typed value counts in the checks and lists.
    if (TxtEdit->isVisible()) CompletaEdicion();
    ConTrampa(QStringLiteral("CmdAceptar_Click"), [&](Trampa& t) {
        GrillaFlex* g = MSFlexGrid1;
        if (EsConsultaDeSerieLote) {
            if (!CompruebaCantidades()) return;
            if (!ValidaCantidadCantidadPedida()) {
                // The sum is read again under the trap to choose the message and the adjustment.
                const double suma = t.Paso([&] { return SumaFilas(-1); });
                const QString primera =
                    suma > Cantidad
                        ? QStringLiteral("La suma de las cantidades Informadas, supera a la solicitada en el Formulario de Carga de Datos")
                        : QStringLiteral("La suma de las cantidades Informadas, Es Menor a la solicitada en el Formulario de Carga de Datos");
                const int r = Dialogos::MsgBox(primera + QStringLiteral("\r\n¿Desea Ajustar la Cantidad Solicitada en el Formulario?"),
                                               Dialogos::Botones::SiNo, Dialogos::Icono::Pregunta,
                                               QStringLiteral("Aviso al Operador!!!"));
                if (r == Dialogos::Si) {
                    // Yes makes the sum the new requested quantity, and acceptance continues.
                    Cantidad = suma;
                } else {
                    Dialogos::MsgBox(QStringLiteral("Debe Ajustar la suma de las cantidades a :") + Numero(Cantidad),
                                     Dialogos::Botones::Aceptar, Dialogos::Icono::Critico, kAviso);
                    return;
                }
            }
        } else if (!CompruebaReservados() || (EsSerie && (!CompruebaSeriesRepetidas() || !ConfirmaSeriesEnBlanco()))) {
            return;
        }

        // Builds one list from every data row of a column through ListaSerieLote::Arma.
        auto columna = [&](int col, auto&& pieza) {
            QStringList piezas;
            piezas.reserve(g->Rows());
            for (int r = g->FixedRows(); r < g->Rows(); ++r) piezas.append(pieza(r, col));
            return ListaSerieLote::Arma(piezas);
        };
        auto recortada = [&](int r, int col) { return ListaSerieLote::SinBlancos(g->TextMatrix(r, col)); };
        if (EsConsultaDeSerieLote) {
            // Each row's pair goes into Lotes, so VerificaAnteriores can match a row to its
            // earlier quantity.
            Lotes = columna(0, [&](int r, int) { return ListaSerieLote::ArmaPar(g->TextMatrix(r, 0), g->TextMatrix(r, 1)); });
            // Each quantity as the sum read it; a blank row stays blank ("-").
            Series = columna(3, [&](int r, int) {
                const QString texto = ListaSerieLote::SinBlancos(g->TextMatrix(r, 3));
                return texto.isEmpty() ? texto : Numero(CantidadDeCelda(texto));
            });
        } else if (EsSerieYLote) {
            Lotes = columna(2, recortada);
            Series = columna(3, recortada);
        } else {
            Series = columna(2, recortada);
            Lotes = Series;
            if (EsSerie) Lotes.clear();
            else if (EsLote) Series.clear();
        }
        // Set before accept(), so it is already true when the dialog closes.
        aceptado_ = true;
        accept();
    });
}

// --- in-grid editing -------------------------------------------------------------

bool FrmCargaLotesySeries::EsEditable(int col) const {
    // Only the quantity in the stock mode; the lot or serial columns in entry mode.
    if (EsConsultaDeSerieLote) return col == 3;
    return col == 2 || (col == 3 && EsSerieYLote);
}

void FrmCargaLotesySeries::MueveA(int fila, int col) {
    MSFlexGrid1->SetRow(fila);
    MSFlexGrid1->SetCol(col);
    // fila is in grid coordinates, counting the fixed rows. A heading row only moves the grid's
    // Row and Col, not the view.
    const int f = fila - MSFlexGrid1->FixedRows();
    if (f < 0 || !Vista->selectionModel()) return;
    const QModelIndex i = MSFlexGrid1->index(f, col);
    Vista->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    Vista->scrollTo(i);
}

void FrmCargaLotesySeries::Text_Propiedades(QLineEdit* Texto, int Col) {
    Texto->setProperty("DataField", QString());
    // Lots and serials take 25 characters. A quantity in the stock mode gets a 32767-character
    // limit and the DataField that CampoValida checks.
    Texto->setMaxLength(25);
    Texto->setProperty("Tag", QString());
    if (EsConsultaDeSerieLote && (Col == 2 || Col == 3)) {
        Texto->setProperty("DataField", QStringLiteral("Cantidad"));
        Texto->setMaxLength(32767);
    }
}

void FrmCargaLotesySeries::ColocaEditor() {
    const QModelIndex i = MSFlexGrid1->index(filaEdicion_ - MSFlexGrid1->FixedRows(), colEdicion_);
    Vista->scrollTo(i);
    const QRect celda = Vista->visualRect(i);
    // The editor is a child of the dialog, not of the view, so the cell's rectangle is mapped from
    // the viewport into dialog coordinates.
    const QPoint origen = Vista->viewport()->mapTo(this, celda.topLeft());
    TxtEdit->setGeometry(QRect(origen, celda.size()));
}

void FrmCargaLotesySeries::MsflexGridEdt(GrillaFlex* Grilla, QLineEdit* Texto, int KeyAscii) {
    const int col = Grilla->Col();
    const int fila = Grilla->Row();
    // Columns 0 and 1 hold item numbers or lots and serials of stock, never typed.
    if (col == 0 || col == 1) return;
    if (fila < Grilla->FixedRows()) return;
    // Set before the editable check, so the editor's properties always match the current column.
    Text_Propiedades(Texto, col);
    if (!EsEditable(col)) return;
    // A printable key replaces the cell, starting with that character once FiltraTecla lets it
    // through. A refused or reserved character leaves the box empty. Codes 0 to 32 (Backspace 8,
    // Enter 13, double-click 32) open with the cell's text instead.
    if (KeyAscii < 0 || KeyAscii > 32) {
        const int c = Controles().FiltraTecla(Texto, KeyAscii);
        Texto->setText(c > 0 && !ListaSerieLote::EsReservado(QChar(c)) ? QString(QChar(c)) : QString());
        Texto->setCursorPosition(Texto->text().size());
    } else {
        Texto->setText(Grilla->TextMatrix(fila, col));
        Texto->setCursorPosition(Texto->text().size());
    }
    // The cell is remembered, because the grid's Row and Col can move before the edit is committed
    // (CompruebaCantidad moves Col to 2).
    filaEdicion_ = fila;
    colEdicion_ = col;
    ColocaEditor();
    Texto->show();
    Texto->raise();
    Texto->setFocus();
}

void FrmCargaLotesySeries::CompletaEdicion() {
    if (!TxtEdit->isVisible()) return;
    // Hidden before writing, so any isVisible check reached while the cell is written sees the
    // editor closed and does not commit again.
    TxtEdit->hide();
    // The remembered cell is checked against the grid's current size, which a reload can change.
    if (filaEdicion_ >= MSFlexGrid1->FixedRows() && filaEdicion_ < MSFlexGrid1->Rows() && colEdicion_ >= 0)
        MSFlexGrid1->SetTextMatrix(filaEdicion_, colEdicion_, TxtEdit->text());
}

void FrmCargaLotesySeries::EditKeyCode(GrillaFlex* Grilla, QLineEdit* Texto, int KeyCode, int Shift) {
    (void)Shift;
    // Invalid-call errors pass on to the next handler; any other error is reported under this
    // routine's name.
    Trampa trampa(QStringLiteral("EditKeyCode"), [](const ErrorEjecucion& e) {
        if (e.Numero() == ErrorEjecucion::LlamadaNoValida) return Trampa::Siguiente;
        return Funciones().InformaError(e, {}, QStringLiteral("EditKeyCode"));
    });
    ConTrampa(trampa, [&](Trampa& t) {
        auto alaGrilla = [&] {
            CompletaEdicion();
            Vista->setFocus();
            // Lets the focus change, and the commit it triggers, be processed before the cursor
            // moves.
            QApplication::processEvents();
        };
        switch (KeyCode) {
        case 13: {
            t.Paso(alaGrilla);
            const int ultima = EsSerieYLote || EsConsultaDeSerieLote ? 3 : 2;
            int fila = Grilla->Row();
            int col = Grilla->Col();
            // For example, on a single-kind grid Enter on column 2 goes down a row. Both lots and
            // serials go from column 2 to 3 on the same row, then from 3 to column 2 of the next
            // row.
            if (col == ultima) {
                if (fila < Grilla->Rows() - 1) ++fila;
                else col = 1;
                if (EsSerieYLote) col = 2;
            } else if (EsSerieYLote) {
                ++col;
            }
            // The stock mode always lands on the quantity column.
            if (EsConsultaDeSerieLote) col = 3;
            t.Paso([&] { MueveA(fila, col); });
            break;
        }
        case 27:
            // Esc hides the editor without writing its text back.
            Texto->hide();
            Vista->setFocus();
            break;
        case 38:
            t.Paso(alaGrilla);
            if (Grilla->Row() > Grilla->FixedRows()) t.Paso([&] { MueveA(Grilla->Row() - 1, Grilla->Col()); });
            break;
        case 40:
            t.Paso(alaGrilla);
            if (Grilla->Row() < Grilla->Rows() - 1) t.Paso([&] { MueveA(Grilla->Row() + 1, 0); });
            break;
        default:
            break;
        }
        const int f = Grilla->Row() - Grilla->FixedRows();
        // Keeps the grid's current cell in view after any move.
        if (f >= 0) Vista->scrollTo(Grilla->index(f, Grilla->Col()));
    });
}

bool FrmCargaLotesySeries::CompruebaCantidad(int fila, const QString& texto, bool soloEnteras) {
    // A blank quantity is accepted as is.
    if (texto.isEmpty()) return true;  // nothing taken from this position
    double valor = 0;
    try {
        valor = CantidadDeCelda(texto);
    } catch (const ErrorEjecucion&) {
        // A text that is not a number marks the quantity invalid and still reaches the caller's
        // trap.
        CantidadInvalida = true;
        throw;
    }
    QString mensaje;
    if (valor < 0) {
        mensaje = QStringLiteral("La Cantidad no puede ser Menor a Cero");
    } else if (soloEnteras && valor != std::trunc(valor)) {
        mensaje = QStringLiteral("No Puede Informase Cantidades que no Sean Enteras");
    } else {
        // A blank deposit is stored as "Ignorar" and stays so for later checks.
        if (Deposito.trimmed().isEmpty()) Deposito = QStringLiteral("Ignorar");
        QString lote = MSFlexGrid1->TextMatrix(fila, 0);
        QString serie = MSFlexGrid1->TextMatrix(fila, 1);
        // The dimension the article lacks is passed as "Ignorar" to the stock lookup.
        if (EsLote && !EsSerie) serie = QStringLiteral("Ignorar");
        if (EsSerie && !EsLote) lote = QStringLiteral("Ignorar");
        const double stock = Cmn()->ObtieneStock(Articulo, Deposito, lote, serie, QStringLiteral("Ignorar"));
        // Stock shown that differs from the stock read now is refreshed in column 2 and turned
        // yellow, and the operator is warned.
        if (Funciones().TextoANumero(MSFlexGrid1->TextMatrix(fila, 2)) != stock) {
            Dialogos::MsgBox(QStringLiteral("Atención han cambiado los saldos del Articulo Solicitado"), Dialogos::Botones::Aceptar,
                             Dialogos::Icono::Exclamacion, QStringLiteral("Aviso al operador"));
            MSFlexGrid1->SetTextMatrix(fila, 2, Numero(stock));
            // The grid's current column moves to the stock; the open editor
            // stays on the quantity it was opened on.
            MSFlexGrid1->SetRow(fila);
            MSFlexGrid1->SetCol(2);
            MSFlexGrid1->SetCellBackColor(fila, 2, QColor(255, 255, 0));
        }
        // Compared with the stock just read, not with the one shown when the dialog opened.
        if (valor > stock) mensaje = QStringLiteral("La Cantidad supera a la cantidad disponible en Stock");
    }
    if (mensaje.isEmpty()) return true;
    CantidadInvalida = true;
    Dialogos::MsgBox(mensaje, Dialogos::Botones::Aceptar, Dialogos::Icono::Critico, kAviso);
    return false;
}

void FrmCargaLotesySeries::CampoValida(QLineEdit* Texto) {
    CantidadInvalida = false;
    ConTrampa(QStringLiteral("CampoValida"), [&](Trampa& t) {
        const QString texto = Texto->text().trimmed();
        const QString campo = Texto->property("DataField").toString();
        // Only the quantity of the stock mode is validated while typing.
        if (campo.compare(QLatin1String("Cantidad"), Qt::CaseInsensitive) != 0 || !EsConsultaDeSerieLote) return;
        // Typed quantities must be whole; acceptance checks drop that rule.
        t.Paso([&] { CompruebaCantidad(filaEdicion_, texto, true); });
    });
    // A refused value keeps the focus in the editor, so the operator corrects it in place.
    if (CantidadInvalida && Texto->isVisible()) Texto->setFocus();
}

void FrmCargaLotesySeries::Toolbar1_ButtonClick(int indice) {
    if (TxtEdit->isVisible()) CompletaEdicion();
    ConTrampa(QStringLiteral("Toolbar1_ButtonClick"), [&](Trampa& t) {
        GrillaFlex* g = MSFlexGrid1;
        const int fila = g->Row();
        const int col = g->Col();
        // Only the columns the user types into: the item numbers, lots and
        // serials of the stock and its quantities are never overwritten.
        if (fila < g->FixedRows() || !EsEditable(col)) return;
        switch (indice) {
        case 1:
            t.Paso([&] { EdicionSerieLote::LlenaHaciaAbajo(*g, fila, col); });
            break;
        case 2:
            t.Paso([&] { EdicionSerieLote::BlanqueaHaciaAbajo(*g, fila, col); });
            break;
        case 3:
            // Correlatives apply only to typed serials, not to stock quantities.
            if (EsConsultaDeSerieLote) return;
            if (!t.Paso([&] { return EdicionSerieLote::LlenaCorrelativos(*g, fila, col); }))
                Dialogos::MsgBox(QStringLiteral("El valor de la celda seleccionada no termina en un número: "
                                                "no hay números de serie siguientes que completar."),
                                 Dialogos::Botones::Aceptar, Dialogos::Icono::Exclamacion, kAviso);
            break;
        default:
            break;
        }
    });
    Vista->setFocus();
}

void FrmCargaLotesySeries::PegaTexto(const QString& texto) {
    if (TxtEdit->isVisible()) CompletaEdicion();
    ConTrampa(QStringLiteral("PegaTexto"), [&](Trampa& t) {
        GrillaFlex* g = MSFlexGrid1;
        const int fila = g->Row();
        const int col = g->Col();
        if (fila < g->FixedRows() || !EsEditable(col)) return;
        QStringList valores = EdicionSerieLote::LineasPegadas(texto);
        // A paste with no lines changes nothing.
        if (valores.isEmpty()) return;
        if (EsConsultaDeSerieLote) {
            // Quantities pass the same checks as typed ones, row by row; the
            // first refused one stops the paste on its row.
            for (int i = 0; i < valores.size() && fila + i < g->Rows(); ++i) {
                CantidadInvalida = false;
                // Pasted quantities face the whole-number rule as typed ones do.
                t.Paso([&] { CompruebaCantidad(fila + i, valores.at(i), true); });
                if (CantidadInvalida) {
                    MueveA(fila + i, col);
                    return;
                }
                g->SetTextMatrix(fila + i, col, valores.at(i));
            }
        } else {
            // As typed: a lot or serial holds at most 25 characters, never
            // one that would split it in the lists.
            for (QString& v : valores) v = ListaSerieLote::SinReservados(v).left(25);
            t.Paso([&] { EdicionSerieLote::PegaColumna(*g, fila, col, valores); });
        }
        // Values beyond the last row. For example, 11 rows with the paste starting at row 8 and 5
        // values: 5 − 3 = 2 are left over and 3 are pasted.
        const int sobran = static_cast<int>(valores.size()) - (g->Rows() - fila);
        if (sobran > 0)
            Dialogos::MsgBox(QStringLiteral("Se pegaron %1 valores; los %2 restantes no tienen fila en la grilla.")
                                 .arg(valores.size() - sobran)
                                 .arg(sobran),
                             Dialogos::Botones::Aceptar, Dialogos::Icono::Exclamacion, kAviso);
    });
}

// --- size ----------------------------------------------------------------------------

void FrmCargaLotesySeries::AjustaTamano() {
    int ancho = 0;
    const int dpi = Vista->logicalDpiX();
    // Hidden columns have width 0, so they add nothing.
    for (int c = 0; c < MSFlexGrid1->Cols(); ++c) ancho += VistaGrilla::TwipsAPixeles(MSFlexGrid1->ColWidth(c), dpi);
    // Room for the vertical scroll bar, both frame edges and a 4-pixel margin.
    ancho += Vista->verticalScrollBar()->sizeHint().width() + 2 * Vista->frameWidth() + 4;
    const int fila = Vista->verticalHeader()->defaultSectionSize();
    // The dialog opens showing between 6 and 12 rows, as many as there are data rows.
    const int visibles = std::clamp(MSFlexGrid1->Rows() - MSFlexGrid1->FixedRows(), kFilasMinimas, kFilasMaximas);
    const int alto = Vista->horizontalHeader()->sizeHint().height() + visibles * fila + 2 * Vista->frameWidth();
    // The grid never shrinks below all its columns or four rows.
    Vista->setMinimumSize(ancho, fila * 4);
    const QMargins m = layout()->contentsMargins();
    // Toolbar, label, grid and button row are four layout items, so there are three spacings.
    const int total = Toolbar1->sizeHint().height() + lblArticulo->sizeHint().height() + alto +
                      CmdAceptar->sizeHint().height() + 3 * layout()->spacing() + m.top() + m.bottom();
    // Never narrower than 360 pixels, even with few narrow columns.
    resize(std::max(ancho + m.left() + m.right(), 360), total);
}

// --- events -----------------------------------------------------------------------------

bool FrmCargaLotesySeries::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == TxtEdit && evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        const int tecla = k->key();
        if (k->matches(QKeySequence::Paste)) {
            const QString pegado = QApplication::clipboard()->text();
            // A multi-line paste fills rows through PegaTexto. A single line goes into the box
            // without reserved characters.
            if (pegado.contains(QLatin1Char('\n'))) PegaTexto(pegado);
            else TxtEdit->insert(ListaSerieLote::SinReservados(pegado));
            return true;
        }
        if (tecla == Qt::Key_Escape) {
            // The typed text is dropped: nothing to check.
            EditKeyCode(MSFlexGrid1, TxtEdit, 27, 0);
            return true;
        }
        const bool avance = Controles().EsTeclaAvance(tecla);
        if (avance || tecla == Qt::Key_Up || tecla == Qt::Key_Down) {
            // A quantity is validated before the editor leaves its cell, and a refused one keeps
            // the editor where it is.
            CampoValida(TxtEdit);
            if (!CantidadInvalida) EditKeyCode(MSFlexGrid1, TxtEdit, avance ? 13 : (tecla == Qt::Key_Up ? 38 : 40), 0);
            return true;
        }
        const QString texto = k->text();
        // Reserved characters are swallowed, never reaching the box.
        if (texto.size() == 1 && ListaSerieLote::EsReservado(texto.at(0))) return true;  // never part of a lot or serial
        if (texto.size() == 1 && texto.at(0).unicode() >= 32 && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return Controles().FiltraTecla(TxtEdit, texto.at(0).unicode()) == 0;  // dropped characters never reach the box
        return false;
    }
    if (objeto == Vista) {
        if (evento->type() == QEvent::FocusIn) {
            // The view regaining focus commits the open editor.
            if (TxtEdit->isVisible()) CompletaEdicion();
            return false;
        }
        if (evento->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(evento);
            if (k->matches(QKeySequence::Paste)) {
                PegaTexto(QApplication::clipboard()->text());
                return true;
            }
            // Ctrl and Alt keys stay with the view, so its copy shortcut still reaches
            // VistaGrilla.
            if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
            // Enter opens the editor with the cell's current text instead of moving the cursor.
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                MsflexGridEdt(MSFlexGrid1, TxtEdit, 13);
                return true;
            }
            if (k->key() == Qt::Key_Backspace) {
                MsflexGridEdt(MSFlexGrid1, TxtEdit, 8);
                return true;
            }
            const QString texto = k->text();
            // A printable character other than DEL starts editing with that character. Other keys,
            // such as arrows, keep the view's navigation.
            if (texto.size() == 1 && texto.at(0).unicode() >= 32 && texto.at(0).unicode() != 127) {
                MsflexGridEdt(MSFlexGrid1, TxtEdit, texto.at(0).unicode());
                return true;
            }
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
