// How a report is laid out and painted, page by page.
//
// The layout stays the definition's HTML, shown by Qt's text engine, and each
// page is painted from a text document that holds only the lines around that
// page: the engine's time to read and lay out one document grows faster than
// its table's rows (a voucher of 2,000 lines took seconds), while a document
// of a few pages costs the same wherever it sits in the voucher, so the whole
// run grows with the lines. Painting the definition's bands with a QPainter
// of our own would have meant a second way of drawing the same layout, which
// would drift from the HTML the definitions are written in; a document per
// window of pages keeps the printed voucher exactly as the engine draws it.
//
// How the windows stay exact: a window after the first starts with the first
// line of a page of the printout not taken yet. Its document holds what the
// printout holds before the lines, the column headings included, so that the
// lines table starts where it starts in the printout (Qt rounds a table's
// place to whole pixels when it paints it: a table placed elsewhere would be
// painted a pixel apart at some resolutions). A blank spacer row follows the
// headings and fills their page, so that the window's first line starts the
// next page below the repeated headings, as on a page the table continues on;
// that page and every one after it are laid out and painted as in the
// printout. (Without the spacer the window's first line would be the table's
// first row, drawn with its own top border beside the headings' bottom one: a
// line of pixels darker than on a continued page.) The spacer's height is
// measured once, on a table that holds only it; every window checks that its
// column headings lie where the first window laid them out (so the columns
// are as wide) and that its first line lies where the window before found it,
// cell by cell. When a window does not check out, the whole layout is laid
// out as one document. A window's pages are taken up to, not including, the
// last of them that opens with a whole line, where the next window starts (a
// line split across two pages cannot start a window, and the page the
// window's last line starts on could still change: what follows decides it);
// all of them when it holds the last line and what comes after the table. A
// window that cannot give one page is made again with more lines.
//
// A layout whose lines are not one table with column headings (<thead>) and
// one row per line is laid out as one document, as before.
#include "printing/PaginasReporte.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPointF>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <cmath>


namespace {

qsizetype Busca(const QString& html, QLatin1String que, qsizetype desde = 0) {
    return html.indexOf(que, desde, Qt::CaseInsensitive);
}

// The HTML around the lines table: all that comes before its lines (the
// table's column headings included), one row per line and what follows the
// table.
struct Partes {
    QString prefijo;   // up to the end of the column headings
    QStringList filas; // one <tr>...</tr> per line
    QString sufijo;    // from the end of the lines table
    int filasTitulo = 0;   // rows of the column headings
    int tablasAntes = 0;   // tables that open before the lines table
};

int Cuenta(const QString& texto, QLatin1String que) {
    int n = 0;
    for (qsizetype i = Busca(texto, que); i >= 0; i = Busca(texto, que, i + 1)) ++n;
    return n;
}

bool Separa(const QString& html, Partes& p) {
    const qsizetype thead = Busca(html, QLatin1String("<thead"));
    if (thead < 0) return false;
    const qsizetype finThead = Busca(html, QLatin1String("</thead>"), thead);
    const qsizetype tabla = html.lastIndexOf(QLatin1String("<table"), thead, Qt::CaseInsensitive);
    const qsizetype body = Busca(html, QLatin1String("<body"));
    if (finThead < 0 || tabla < 0 || body < 0 || body > tabla) return false;
    if (Busca(html.mid(tabla, thead - tabla), QLatin1String("</table")) >= 0) return false;
    const qsizetype finBody = html.indexOf(QLatin1Char('>'), body);
    if (finBody < 0 || finBody > tabla) return false;
    const qsizetype finTitulo = finThead + 8;
    p.prefijo = html.left(finTitulo);
    p.filasTitulo = Cuenta(html.mid(tabla, finTitulo - tabla), QLatin1String("<tr"));
    p.tablasAntes = Cuenta(html.left(tabla), QLatin1String("<table"));
    // The table's closing is looked for once: looked for from every row, the
    // search crossed the rest of the table for each line.
    const qsizetype cierre = Busca(html, QLatin1String("</table"), finTitulo);
    if (cierre < 0) return false;
    qsizetype pos = finTitulo;
    for (;;) {
        const qsizetype fila = Busca(html, QLatin1String("<tr"), pos);
        if (fila < 0 || fila > cierre) {
            if (!html.mid(pos, cierre - pos).trimmed().isEmpty()) return false;
            p.sufijo = html.mid(cierre);
            break;
        }
        // Between two rows only blanks: anything else belongs to no row.
        if (!html.mid(pos, fila - pos).trimmed().isEmpty()) return false;
        const qsizetype finFila = Busca(html, QLatin1String("</tr>"), fila);
        if (finFila < 0 || finFila > cierre) return false;
        const QString texto = html.mid(fila, finFila + 5 - fila);
        if (Cuenta(texto, QLatin1String("<tr")) != 1 || Busca(texto, QLatin1String("<table")) >= 0) return false;
        p.filas << texto;
        pos = finFila + 5;
    }
    return p.filasTitulo > 0 && !p.filas.isEmpty();
}

QTextTable* TablaNumero(QTextDocument& doc, int numero) {
    int i = 0;
    for (QTextFrame* f : doc.rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(f)) {
            if (i == numero) return t;
            ++i;
        }
    return nullptr;
}

} // namespace

PaginasReporte::PaginasReporte(const QString& html, QPagedPaintDevice* dispositivo, bool unDocumento)
    : dispositivo_(dispositivo) {
    const int resolucion = dispositivo->logicalDpiY();
    const QRectF area = dispositivo->pageLayout().paintRectPixels(resolucion);
    ancho_ = area.width();
    pie_ = resolucion * 0.3;
    // The body a whole number of pixels high (it is, at the usual 150, 300,
    // 600 and 1200 dpi): with a fraction the engine's fixed-point page breaks
    // fall a 64th of a pixel apart from page to page, and a window's pages
    // would not be exactly the printout's.
    alto_ = std::floor(area.height() - pie_);
    if (unDocumento || !PorVentanas(html)) {
        documentos_.clear();
        paginas_.clear();
        UnDocumento(html);
    }
}

PaginasReporte::~PaginasReporte() = default;

QTextDocument* PaginasReporte::NuevoDocumento(const QString& html, bool leidoAparte) {
    QFont letra(QStringLiteral("DejaVu Sans"));
    letra.setPointSizeF(9);
    auto doc = std::make_unique<QTextDocument>();
    doc->documentLayout()->setPaintDevice(dispositivo_);
    doc->setDefaultFont(letra);
    doc->setDocumentMargin(0);
    // The page and the device before the text: the text is then laid out once,
    // as it arrives (a page size set afterwards lays the document out again).
    doc->setPageSize(QSizeF(ancho_, alto_));
    if (leidoAparte) {
        // Read into a document with no layout and copied in as one insertion:
        // the engine lays the copy out in one pass. Text read straight into
        // the document is laid out a few lines ahead at first, and the rest of
        // the layout then starts over from the top, the table included; the
        // copy is the same text with the same formats.
        QTextDocument leido;
        leido.setDefaultFont(letra);
        leido.setDocumentMargin(0);
        leido.setHtml(html);
        QTextCursor(doc.get()).insertFragment(QTextDocumentFragment(&leido));
    } else {
        doc->setHtml(html);
    }
    documentos_.push_back(std::move(doc));
    return documentos_.back().get();
}

// The whole layout as one text document, read straight in: the plain way the
// engine shows the HTML, which the windows are checked against.
void PaginasReporte::UnDocumento(const QString& html) {
    QTextDocument* doc = NuevoDocumento(html);
    const int n = qMax(1, doc->pageCount());
    for (int i = 0; i < n; ++i) paginas_.push_back(Pagina{static_cast<int>(documentos_.size()) - 1, i});
}

bool PaginasReporte::PorVentanas(const QString& html) {
    Partes partes;
    if (!Separa(html, partes)) return false;
    const int n = static_cast<int>(partes.filas.size());
    const QString cierre = QStringLiteral("\n</table>\n</body>\n</html>\n");
    auto pagina = [this](qreal y) { return static_cast<int>(std::floor(y / alto_)); };
    // Device pixels per CSS pixel (the spacer's padding is written in px).
    const qreal escala = dispositivo_->logicalDpiY() / 96.0;
    // Where a point of page q lies on its page.
    auto enSuPagina = [this](QPointF punto, int q) { return punto - QPointF(0, q * alto_); };

    int columnas = 0;
    int relleno = -1;       // the spacer row's top padding in px, once measured
    int paginaRelleno = 0;  // the page of the document the spacer fills
    auto filaRelleno = [&columnas](int px) {
        return QStringLiteral("<tr><td colspan=\"%1\" style=\"padding-top: %2px; padding-bottom: 0px;\"></td></tr>")
            .arg(columnas)
            .arg(px);
    };

    int desde = 0;  // the window's first line
    std::vector<QPointF> esperadas;  // where the window's first line has its cells on its page
    std::vector<QRectF> titulos;     // the column headings as the first window laid them out
    int tamano = 100;  // lines of a window
    for (;;) {
        const bool conRelleno = desde > 0;
        if (conRelleno && relleno < 0) {
            // The spacer's padding: its bottom a few pixels above the foot of
            // its page, where the next row no longer fits and the spacer itself
            // still does.
            QTextDocument* prueba = NuevoDocumento(partes.prefijo + filaRelleno(0) + cierre, true);
            const QTextTable* t = TablaNumero(*prueba, partes.tablasAntes);
            if (!t || t->rows() != partes.filasTitulo + 1) return false;
            const QRectF caja = prueba->documentLayout()->blockBoundingRect(
                t->cellAt(partes.filasTitulo, 0).firstCursorPosition().block());
            documentos_.pop_back();
            paginaRelleno = pagina(caja.top());
            relleno = static_cast<int>(std::floor(((paginaRelleno + 1) * alto_ - 4 * escala - caja.bottom()) / escala));
            if (relleno < 0) return false;
        }
        const int d = conRelleno ? paginaRelleno + 1 : 0;  // pages of the document before the window's first line
        const int hasta = std::min(n, desde + tamano);
        const bool completa = hasta == n;
        QString texto = partes.prefijo + (conRelleno ? filaRelleno(relleno) : QString());
        for (int i = desde; i < hasta; ++i) texto += partes.filas.at(i);
        texto += completa ? partes.sufijo : cierre;
        QTextDocument* doc = NuevoDocumento(texto, true);
        const int indice = static_cast<int>(documentos_.size()) - 1;
        QTextTable* tabla = TablaNumero(*doc, partes.tablasAntes);
        const int lineas = hasta - desde;
        const int primeraFila = partes.filasTitulo + (conRelleno ? 1 : 0);
        if (!tabla || tabla->rows() != primeraFila + lineas) return false;
        if (!conRelleno) columnas = tabla->columns();
        QAbstractTextDocumentLayout* diseno = doc->documentLayout();
        // The column headings: where every column lies and how wide it is.
        std::vector<QRectF> estos;
        for (int c = 0; c < columnas; ++c)
            estos.push_back(diseno->blockBoundingRect(tabla->cellAt(partes.filasTitulo - 1, c).firstCursorPosition().block()));
        if (!conRelleno) titulos = estos;
        else if (estos != titulos) return false;

        // The page each line starts on; the page a line ends on is measured
        // only for the few lines the next window's start is chosen by
        // (measuring a block inside a table costs a search of the table's cells).
        auto celda = [&](int r, int c) {
            return diseno->blockBoundingRect(tabla->cellAt(primeraFila + r, c).firstCursorPosition().block()).topLeft();
        };
        std::vector<int> inicio(static_cast<size_t>(lineas));
        for (int r = 0; r < lineas; ++r) inicio[static_cast<size_t>(r)] = pagina(celda(r, 0).y());
        if (conRelleno)
            for (int c = 0; c < columnas; ++c)
                if (enSuPagina(celda(0, c), d) != esperadas.at(static_cast<size_t>(c))) return false;

        if (completa) {
            for (int q = d; q < std::max(1, doc->pageCount()); ++q) paginas_.push_back(Pagina{indice, q});
            return true;
        }
        // The last page that opens with a whole line, after the window's first.
        auto fin = [&](int r) {
            int ultima = inicio[static_cast<size_t>(r)];
            for (int c = 0; c < tabla->columns(); ++c) {
                const QRectF caja =
                    diseno->blockBoundingRect(tabla->cellAt(primeraFila + r, c).lastCursorPosition().block());
                ultima = std::max(ultima, pagina(caja.bottom() - 0.01));
            }
            return ultima;
        };
        int siguiente = -1;
        int paginaSiguiente = -1;
        for (int q = inicio.back(); q > d && siguiente < 0; --q) {
            const auto it = std::lower_bound(inicio.begin(), inicio.end(), q);
            if (it == inicio.end() || *it != q || it == inicio.begin()) continue;
            const int r = static_cast<int>(it - inicio.begin());
            if (fin(r - 1) < q) {
                siguiente = r;
                paginaSiguiente = q;
            }
        }
        if (siguiente < 0) {
            // Not one page to take yet: the same window with more lines.
            documentos_.pop_back();
            tamano *= 2;
            continue;
        }
        for (int q = d; q < paginaSiguiente; ++q) paginas_.push_back(Pagina{indice, q});
        esperadas.clear();
        for (int c = 0; c < columnas; ++c) esperadas.push_back(enSuPagina(celda(siguiente, c), paginaSiguiente));
        desde += siguiente;
        // Some five pages of lines (as many as the pages just taken held),
        // and a third of a page more, so that the last one starts a sixth.
        const int porPagina = siguiente / (paginaSiguiente - d);
        tamano = std::max(100, 5 * porPagina + porPagina / 3 + 5);
    }
}

void PaginasReporte::PintaPagina(QPainter& p, int pagina, int copia, const QString& identificacion) const {
    const Pagina& pg = paginas_.at(static_cast<size_t>(pagina));
    QTextDocument& doc = *documentos_.at(static_cast<size_t>(pg.documento));
    p.save();
    p.translate(0, -pg.numero * alto_);
    doc.drawContents(&p, QRectF(0, pg.numero * alto_, ancho_, alto_));
    p.restore();
    p.save();
    QFont letraPie(QStringLiteral("DejaVu Sans"));
    letraPie.setPointSizeF(7);
    p.setFont(letraPie);
    const QRectF franja(0, alto_, ancho_, pie_);
    p.drawText(franja, Qt::AlignLeft | Qt::AlignBottom, EtiquetaCopia(copia));
    p.drawText(franja, Qt::AlignHCenter | Qt::AlignBottom, identificacion);
    p.drawText(franja, Qt::AlignRight | Qt::AlignBottom, QStringLiteral("Página %1 de %2").arg(pagina + 1).arg(Paginas()));
    p.restore();
}

int PaginasReporte::Pinta(QPagedPaintDevice* dispositivo, const QString& html, const QString& identificacion, int copias,
                          bool unDocumento) {
    QPainter p;
    if (!p.begin(dispositivo)) return -1;
    const PaginasReporte paginas(html, dispositivo, unDocumento);
    for (int c = 0; c < copias; ++c)
        for (int i = 0; i < paginas.Paginas(); ++i) {
            if (c > 0 || i > 0) dispositivo->newPage();
            paginas.PintaPagina(p, i, c, identificacion);
        }
    p.end();
    return paginas.Paginas();
}

QString PaginasReporte::EtiquetaCopia(int copia) {
    switch (copia) {
    case 0: return QStringLiteral("ORIGINAL");
    case 1: return QStringLiteral("DUPLICADO");
    case 2: return QStringLiteral("TRIPLICADO");
    default: return QStringLiteral("COPIA %1").arg(copia + 1);
    }
}
