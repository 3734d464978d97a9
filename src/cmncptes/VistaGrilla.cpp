/*
 * Shows a GrillaFlex as a read-only table and keeps the view and the grid in step. EstableceGrilla
 * swaps the model. It reconnects the grid's width signals, so column widths follow the grid's
 * twips. It also ties the view's current cell to the grid's Row and Col. TextoSeleccion and
 * keyPressEvent turn the standard copy shortcut into tab-separated text on the clipboard.
 */
#include "cmncptes/VistaGrilla.h"

#include "cmncptes/GrillaFlex.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMap>
#include <cmath>

VistaGrilla::VistaGrilla(QWidget* padre) : QTableView(padre) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setAlternatingRowColors(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    verticalHeader()->setVisible(false);
    // Rows are sized from the font, six pixels taller than a line of text, so the height follows
    // the widget's font.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setStretchLastSection(false);
}

void VistaGrilla::EstableceGrilla(GrillaFlex* grilla) {
    // Only the old grid's connections to this view are cut, so a grid that is no longer shown
    // cannot resize or hide columns here.
    if (grilla_) disconnect(grilla_, nullptr, this, nullptr);
    grilla_ = grilla;
    setModel(grilla);
    // A null grid leaves the view empty and connects nothing.
    if (!grilla) return;
    connect(grilla, &GrillaFlex::AnchoCambiado, this, &VistaGrilla::AplicaAncho);
    connect(grilla, &GrillaFlex::ColumnasCambiadas, this, &VistaGrilla::AplicaAnchos);
    connect(grilla, &QAbstractItemModel::modelReset, this, &VistaGrilla::AplicaAnchos);
    // The grid's current cell follows the view's (rows counted from the header row).
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& actual) {
        // An index from another model, or an invalid one, must not move this grid's cursor.
        if (!grilla_ || !actual.isValid() || actual.model() != grilla_) return;
        // View rows leave out the fixed rows. With one fixed row, view row 0 is grid row 1.
        grilla_->SetRow(actual.row() + grilla_->FixedRows());
        grilla_->SetCol(actual.column());
    });
    // The signals only report later changes, so the widths the grid already holds are applied at
    // once.
    AplicaAnchos();
}

void VistaGrilla::currentChanged(const QModelIndex& actual, const QModelIndex& anterior) {
    QTableView::currentChanged(actual, anterior);
    emit CeldaActualCambiada(actual, anterior);
}

int VistaGrilla::TwipsAPixeles(int twips, int dpi) {
    // Rounds twips × dpi / 1440 to the nearest pixel. For example, 1800 twips at 96 dpi gives 120
    // pixels.
    return static_cast<int>(std::lround(static_cast<double>(twips) * dpi / 1440.0));
}

int VistaGrilla::PixelesATwips(int pixeles, int dpi) {
    // A dpi of zero or less gives 0 instead of dividing by zero.
    return dpi > 0 ? static_cast<int>(std::lround(static_cast<double>(pixeles) * 1440.0 / dpi)) : 0;
}

int VistaGrilla::AnchoTextoTwips(const QWidget* obj, const QString& texto) {
    // A null widget measures as 0.
    if (!obj) return 0;
    const QFontMetrics fm(obj->font());
    return PixelesATwips(fm.horizontalAdvance(texto), obj->logicalDpiX());
}

void VistaGrilla::AplicaAncho(int col) {
    if (!grilla_ || col < 0 || col >= grilla_->Cols()) return;
    const int twips = grilla_->ColWidth(col);
    // A width of zero or less hides the column instead of giving it a zero-pixel section.
    if (twips <= 0) {
        setColumnHidden(col, true);
        return;
    }
    // The column is shown again explicitly, because an earlier width of 0 may have hidden it.
    setColumnHidden(col, false);
    setColumnWidth(col, TwipsAPixeles(twips, logicalDpiX()));
}

void VistaGrilla::AplicaAnchos() {
    if (!grilla_) return;
    for (int c = 0; c < grilla_->Cols(); ++c) AplicaAncho(c);
}

QString VistaGrilla::TextoSeleccion() const {
    if (!selectionModel()) return {};
    // selectedIndexes() leaves hidden columns out.
    QMap<int, QMap<int, QString>> celdas;
    int colMin = -1, colMax = -1;
    for (const QModelIndex& i : selectedIndexes()) {
        if (isColumnHidden(i.column())) continue;
        celdas[i.row()][i.column()] = i.data(Qt::DisplayRole).toString();
        if (colMin < 0 || i.column() < colMin) colMin = i.column();
        if (i.column() > colMax) colMax = i.column();
    }
    QStringList lineas;
    // Each row spans colMin..colMax, and value(c) gives an empty string for unselected cells. For
    // example, cells (0,0)="a", (0,2)="c" and (1,1)="b" give "a\t\tc" and "\tb". An empty
    // selection gives an empty text.
    for (auto f = celdas.cbegin(); f != celdas.cend(); ++f) {
        QStringList fila;
        for (int c = colMin; c <= colMax; ++c) {
            if (isColumnHidden(c)) continue;
            QString t = f.value().value(c);
            // Tabs and line feeds inside a cell become spaces, so the pasted block keeps its rows
            // and columns.
            t.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
            fila << t;
        }
        lineas << fila.join(QLatin1Char('\t'));
    }
    return lineas.join(QLatin1Char('\n'));
}

void VistaGrilla::CopiaSeleccion() const {
    const QString texto = TextoSeleccion();
    // An empty selection leaves the clipboard's previous content in place.
    if (!texto.isEmpty()) QApplication::clipboard()->setText(texto);
}

void VistaGrilla::keyPressEvent(QKeyEvent* evento) {
    // Matches the platform's copy shortcut. The event is accepted, so the base class does not
    // handle it too.
    if (evento == QKeySequence::Copy) {
        CopiaSeleccion();
        evento->accept();
        return;
    }
    QTableView::keyPressEvent(evento);
}
