/*
 * Keeps the grid as a vector of text rows plus a parallel vector of colour rows, with per-column
 * widths and alignments, and shows it to Qt views as a flat table whose model row n is grid row n
 * + fijas_, while the fixed rows become the column headings. Comprueba and CompruebaCol check
 * every subscript and throw ErrorEjecucion. Changes of shape or order go through Reinicia as a
 * model reset, and single-cell edits emit dataChanged or headerDataChanged. While redibuja_ is
 * off, each change only sets pendiente_, and SetRedraw(true) then sends a single reset.
 */
#include "cmncptes/GrillaFlex.h"

#include "session/ErrorEjecucion.h"

#include <QLocale>
#include <algorithm>

namespace {
// Error code passed to ErrorEjecucion for every subscript outside the grid and for an invalid
// fixed-row count.
constexpr int SubindiceFueraDeIntervalo = 381;
} // namespace

// The two default columns are set up before SetRows so that new rows get cols_ cells. With no rows
// yet and fijas_ = 1, SetRows(2) takes the reset path (0 is not >= 1), which gives one heading row
// and one body row.
GrillaFlex::GrillaFlex(QObject* padre) : QAbstractTableModel(padre) {
    anchos_.fill(AnchoPredeterminado, cols_);
    alineaciones_.fill(General, cols_);
    SetRows(2);
}

// Subscripts are grid rows that count the fixed rows, not model rows.
void GrillaFlex::Comprueba(int fila, int col) const {
    if (fila < 0 || fila >= Rows() || col < 0 || col >= cols_)
        throw ErrorEjecucion(SubindiceFueraDeIntervalo,
                             QStringLiteral("Subíndice fuera del intervalo (fila %1, columna %2 de una grilla de %3 x %4).")
                                 .arg(fila)
                                 .arg(col)
                                 .arg(Rows())
                                 .arg(cols_));
}

void GrillaFlex::CompruebaCol(int col) const {
    if (col < 0 || col >= cols_)
        throw ErrorEjecucion(SubindiceFueraDeIntervalo,
                             QStringLiteral("Subíndice fuera del intervalo (columna %1 de una grilla de %2 columnas).")
                                 .arg(col)
                                 .arg(cols_));
}

// While painting is off, the change runs without any announcement. Otherwise it is wrapped in
// beginResetModel/endResetModel, so a view never reads a half-changed grid.
template <typename Cambio> void GrillaFlex::Reinicia(Cambio cambio) {
    if (!redibuja_) {
        cambio();
        pendiente_ = true;
        return;
    }
    beginResetModel();
    cambio();
    endResetModel();
}

// Turning painting off announces nothing; only turning it on with changes pending sends the reset.
void GrillaFlex::SetRedraw(bool v) {
    redibuja_ = v;
    if (v && pendiente_) {
        pendiente_ = false;
        // A reset: a view takes rows, texts, colours and every column width afresh.
        beginResetModel();
        endResetModel();
    }
}

void GrillaFlex::SetRows(int filas) {
    if (filas < 0) filas = 0;
    const int antes = Rows();
    // New rows get cols_ empty texts and invalid (default) colours; shrinking drops rows from the
    // bottom.
    auto agrega = [&] {
        celdas_.resize(filas);
        colores_.resize(filas);
        for (int r = antes; r < filas; ++r) {
            celdas_[r] = QStringList(cols_);
            colores_[r] = QVector<QColor>(cols_);
        }
    };
    // Lines added below the fixed rows are inserted rows for a view (a
    // voucher's lines come one at a time: a reset for each would lay the
    // whole view out again every line).
    if (filas > antes && antes >= fijas_ && redibuja_) {
        // Model rows are grid rows minus fijas_: with fijas_ = 1, antes = 3 and filas = 5, grid
        // rows 3 and 4 become model rows 2 and 3.
        beginInsertRows({}, antes - fijas_, filas - fijas_ - 1);
        agrega();
        endInsertRows();
        return;
    }
    // A reset is used when shrinking, when growing with painting off, or when growing before all
    // fixed rows exist; the fixed-row count and the current row are clamped to the new size.
    Reinicia([&] {
        agrega();
        if (fijas_ > filas) fijas_ = filas;
        if (fila_ >= filas) fila_ = std::max(0, filas - 1);
    });
}

void GrillaFlex::SetCols(int columnas) {
    if (columnas < 0) columnas = 0;
    Reinicia([&] {
        // Each row is cut or padded to the new column count, and new colour slots stay invalid.
        for (int r = 0; r < Rows(); ++r) {
            while (celdas_[r].size() > columnas) celdas_[r].removeLast();
            while (celdas_[r].size() < columnas) celdas_[r].append(QString());
            colores_[r].resize(columnas);
        }
        // Taken before cols_ changes, so only the added columns get the default width and General
        // alignment.
        const int antes = cols_;
        anchos_.resize(columnas);
        alineaciones_.resize(columnas);
        for (int c = antes; c < columnas; ++c) {
            anchos_[c] = AnchoPredeterminado;
            alineaciones_[c] = General;
        }
        cols_ = columnas;
        if (col_ >= columnas) col_ = std::max(0, columnas - 1);
    });
    // Sent only while painting is on; otherwise the only announcement is the reset sent later by
    // SetRedraw(true).
    if (redibuja_) emit ColumnasCambiadas();
}

// The count may equal Rows(), which leaves the model with no rows; a reset follows because every
// model row and every heading shifts.
void GrillaFlex::SetFixedRows(int filas) {
    if (filas < 0 || filas > Rows())
        throw ErrorEjecucion(SubindiceFueraDeIntervalo, QStringLiteral("Cantidad de filas fijas no válida (%1).").arg(filas));
    Reinicia([&] { fijas_ = filas; });
}

// Fixed rows are cleared as well, so the headings become blank.
void GrillaFlex::Clear() {
    Reinicia([&] {
        for (int r = 0; r < Rows(); ++r) {
            for (QString& t : celdas_[r]) t.clear();
            colores_[r].fill(QColor());
        }
    });
}

void GrillaFlex::AddItem(const QString& textoTabulado, int indice) {
    // An index outside 0..Rows() appends the row. Fields beyond cols_ are dropped and missing ones
    // are padded: with 2 columns, "a\tb\tc" gives a and b, and an empty text gives two empty
    // cells.
    if (indice < 0 || indice > Rows()) indice = Rows();
    QStringList fila = textoTabulado.split(QLatin1Char('\t'));
    while (fila.size() > cols_) fila.removeLast();
    while (fila.size() < cols_) fila.append(QString());
    // Always a reset, even for a row below the fixed rows; an index inside the fixed rows pushes a
    // fixed row down into the body.
    Reinicia([&] {
        celdas_.insert(indice, fila);
        colores_.insert(indice, QVector<QColor>(cols_));
    });
}

void GrillaFlex::RemoveItem(int fila) {
    Comprueba(fila, 0);
    Reinicia([&] {
        celdas_.remove(fila);
        colores_.remove(fila);
        // Removing a row can leave fewer rows than fixed rows, so the fixed-row count and the
        // current row are clamped.
        if (fijas_ > Rows()) fijas_ = Rows();
        if (fila_ >= Rows()) fila_ = std::max(0, Rows() - 1);
    });
}

QString GrillaFlex::TextMatrix(int fila, int col) const {
    Comprueba(fila, col);
    return celdas_[fila][col];
}

void GrillaFlex::SetTextMatrix(int fila, int col, const QString& texto) {
    Comprueba(fila, col);
    celdas_[fila][col] = texto;
    if (!redibuja_) {
        pendiente_ = true;
    } else if (fila < fijas_) {
        emit headerDataChanged(Qt::Horizontal, col, col);
    } else {
        const QModelIndex i = index(fila - fijas_, col);
        emit dataChanged(i, i, {Qt::DisplayRole});
    }
}

QColor GrillaFlex::CellBackColor(int fila, int col) const {
    Comprueba(fila, col);
    return colores_[fila][col];
}

void GrillaFlex::SetCellBackColor(int fila, int col, const QColor& color) {
    Comprueba(fila, col);
    colores_[fila][col] = color;
    if (!redibuja_) {
        pendiente_ = true;
    } else if (fila >= fijas_) {
        const QModelIndex i = index(fila - fijas_, col);
        emit dataChanged(i, i, {Qt::BackgroundRole});
    }
}

int GrillaFlex::ColWidth(int col) const {
    CompruebaCol(col);
    return anchos_[col];
}

void GrillaFlex::SetColWidth(int col, int twips) {
    CompruebaCol(col);
    // A negative width is stored as 0, which hides the column.
    anchos_[col] = twips < 0 ? 0 : twips;
    if (redibuja_) emit AnchoCambiado(col);
    else pendiente_ = true;
}

int GrillaFlex::ColAlignment(int col) const {
    CompruebaCol(col);
    return alineaciones_[col];
}

void GrillaFlex::SetColAlignment(int col, int alineacion) {
    CompruebaCol(col);
    // Any value is stored; data() treats values outside 0..9 as left-aligned and vertically
    // centred.
    alineaciones_[col] = alineacion;
    if (!redibuja_) pendiente_ = true;
    else if (rowCount() > 0) emit dataChanged(index(0, col), index(rowCount() - 1, col), {Qt::TextAlignmentRole});
}

void GrillaFlex::SetRow(int fila) {
    Comprueba(fila, 0);
    // Only the current row moves; nothing is announced to a view.
    fila_ = fila;
}

void GrillaFlex::SetCol(int col) {
    CompruebaCol(col);
    col_ = col;
}

bool GrillaFlex::EsNumero(const QString& t, double* v) {
    // Surrounding blanks are ignored, and an empty text is not a number. The C locale is tried
    // first, then the text with every comma turned into a dot, so a comma decimal also reads.
    const QString s = t.trimmed();
    if (s.isEmpty()) return false;
    bool ok = false;
    *v = QLocale::c().toDouble(s, &ok);
    if (!ok) *v = QLocale::c().toDouble(QString(s).replace(QLatin1Char(','), QLatin1Char('.')), &ok);
    return ok;
}

void GrillaFlex::Ordena(int col) {
    CompruebaCol(col);
    // Fewer than two body rows leave nothing to order.
    if (Rows() - fijas_ < 2) return;
    QVector<int> orden;
    for (int r = fijas_; r < Rows(); ++r) orden.append(r);
    // Sorts grid row numbers rather than rows, so texts and colours move together. Keys compare
    // numerically only when both parse as numbers: 9, 10 and b sort as 9, 10, b, with 10 before b
    // by text.
    std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) {
        const QString& ta = celdas_[a][col];
        const QString& tb = celdas_[b][col];
        double va = 0, vb = 0;
        if (EsNumero(ta, &va) && EsNumero(tb, &vb)) return va < vb;
        return ta.compare(tb, Qt::CaseInsensitive) < 0;
    });
    Reinicia([&] {
        // Copies are taken first because rows are written over their own sources.
        QVector<QStringList> celdas = celdas_;
        QVector<QVector<QColor>> colores = colores_;
        for (int i = 0; i < orden.size(); ++i) {
            celdas_[fijas_ + i] = celdas[orden[i]];
            colores_[fijas_ + i] = colores[orden[i]];
        }
    });
}

// Child indexes have no rows, since the model is a flat table.
int GrillaFlex::rowCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : Rows() - fijas_; }

int GrillaFlex::columnCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : cols_; }

QVariant GrillaFlex::data(const QModelIndex& indice, int rol) const {
    if (!indice.isValid()) return {};
    // Converts the model row to a grid row.
    const int fila = indice.row() + fijas_;
    const int col = indice.column();
    if (fila >= Rows() || col >= cols_) return {};
    switch (rol) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
    case Qt::EditRole:
        return celdas_[fila][col];
    case Qt::BackgroundRole: {
        const QColor& c = colores_[fila][col];
        // An invalid colour returns no value, so the view paints its default background.
        return c.isValid() ? QVariant(c) : QVariant();
    }
    case Qt::TextAlignmentRole: {
        const int a = alineaciones_[col];
        int h = Qt::AlignLeft;
        int v = Qt::AlignVCenter;
        if (a == General) {
            double n = 0;
            // General alignment puts a number or a text containing a colon on the right and
            // anything else on the left.
            h = EsNumero(celdas_[fila][col], &n) || celdas_[fila][col].contains(QLatin1Char(':')) ? Qt::AlignRight
                                                                                                   : Qt::AlignLeft;
        } else if (a >= 0 && a <= 8) {
            // The value divided by 3 picks the horizontal side and the remainder picks the
            // vertical: 7 gives right and vertically centred.
            h = a / 3 == 0 ? Qt::AlignLeft : (a / 3 == 1 ? Qt::AlignHCenter : Qt::AlignRight);
            v = a % 3 == 0 ? Qt::AlignTop : (a % 3 == 1 ? Qt::AlignVCenter : Qt::AlignBottom);
        }
        return QVariant::fromValue(Qt::Alignment(h | v));
    }
    default:
        return {};
    }
}

QVariant GrillaFlex::headerData(int seccion, Qt::Orientation orientacion, int rol) const {
    if (orientacion == Qt::Horizontal) {
        if (seccion < 0 || seccion >= cols_) return {};
        if (rol == Qt::DisplayRole) {
            QStringList textos;
            // Joins every fixed row's text for this column, one per line; with no fixed rows the
            // heading is empty.
            for (int r = 0; r < fijas_; ++r) textos << celdas_[r][seccion];
            return textos.join(QLatin1Char('\n'));
        }
        if (rol == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
        return {};
    }
    // Row headings show the grid row number: with one fixed row, model row 0 shows 1.
    if (rol == Qt::DisplayRole) return seccion + fijas_;
    return {};
}

Qt::ItemFlags GrillaFlex::flags(const QModelIndex& indice) const {
    if (!indice.isValid()) return Qt::NoItemFlags;
    // Views are not offered editing; cells change through the setters.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
