/*
 * Encodes a text as a Code 128 symbol with zint and returns only its dark bars as positions along
 * the symbol's width, with the quiet zones counted in. The caller scales these numbers to its
 * device.
 */
#include "Barcode.h"
#include "ReportErrors.h"
#include <zint.h>
#include <memory>

namespace report {

BarcodeBars code128Bars(const QString& data)
{
    if (data.isEmpty())
        fail(OutputFailed, QStringLiteral("El código de barras no tiene texto"));
    // The deleter frees the symbol on every way out, including the fail() calls below, which
    // throw.
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    if (!symbol)
        fail(OutputFailed, QStringLiteral("No se pudo preparar el código de barras"));
    symbol->symbology = BARCODE_CODE128;
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = 0;                        // the template prints the text itself, as text
    symbol->output_options |= BARCODE_QUIET_ZONES; // scanners need ten modules clear on each side
    const QByteArray utf8 = data.toUtf8();
    const int result = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char*>(utf8.constData()), int(utf8.size()), 0);
    // Only results at or above ZINT_ERROR are refused; lower results are kept and the symbol is
    // used.
    if (result >= ZINT_ERROR)
        fail(OutputFailed, QStringLiteral("No se puede codificar \"%1\" en Code 128: %2")
                               .arg(data, QString::fromLatin1(symbol->errtxt)));
    BarcodeBars out;
    out.totalWidth = symbol->vector->width;
    // The rectangles form a linked list. Only those whose colour is -1 become bars; their x and
    // width are in the same units as totalWidth.
    for (const zint_vector_rect* r = symbol->vector->rectangles; r; r = r->next)
        if (r->colour == -1)
            out.bars.push_back({r->x, r->width});
    return out;
}

} // namespace report
