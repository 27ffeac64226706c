/*
 * Supplies Spanish for Qt's own texts. A fixed table of context, English source and Spanish rows
 * is loaded once into a hash keyed by context and source, and translate answers each request from
 * it. Only pairs in the table are translated; any other request, and any null argument, gets an
 * empty string.
 */
#include "TextosEstandar.h"
#include <QHash>

namespace ui {

namespace {

// One row: the context Qt names when it asks for a text (a class such as QFileDialog), the source
// text, and its Spanish.
struct Texto {
    const char* contexto;
    // Must equal Qt's source text byte for byte, including its "&" accelerator marks, "%1"
    // placeholders, line breaks and trailing spaces ("Show "). A text that differs in one
    // character is never found.
    const char* original;
    // Decoded with QString::fromUtf8 when the hash is built, so the bytes must be UTF-8.
    // Placeholders such as "%1" must survive so Qt can fill them in.
    const char* espanol;
};

// Qt's own texts as it asks for them (context and source text, "&" marks the
// accelerator). Key sequences ("Alt+Left") and key names stay as they are.
const Texto kTextos[] = {
    // Standard buttons of message boxes, input boxes and button boxes.
    {"QPlatformTheme", "OK", "Aceptar"},
    {"QPlatformTheme", "Cancel", "Cancelar"},
    {"QPlatformTheme", "Open", "Abrir"},
    {"QPlatformTheme", "Save", "Guardar"},
    {"QPlatformTheme", "Save All", "Guardar todo"},
    {"QPlatformTheme", "Close", "Cerrar"},
    {"QPlatformTheme", "Close without Saving", "Cerrar sin guardar"},
    {"QPlatformTheme", "Discard", "Descartar"},
    {"QPlatformTheme", "&Yes", "&S\u00ed"},
    {"QPlatformTheme", "Yes to &All", "S\u00ed a &todo"},
    {"QPlatformTheme", "&No", "&No"},
    {"QPlatformTheme", "N&o to All", "N&o a todo"},
    {"QPlatformTheme", "Abort", "Anular"},
    {"QPlatformTheme", "Retry", "Reintentar"},
    {"QPlatformTheme", "Ignore", "Omitir"},
    {"QPlatformTheme", "Apply", "Aplicar"},
    {"QPlatformTheme", "Reset", "Restablecer"},
    {"QPlatformTheme", "Restore Defaults", "Restaurar valores predeterminados"},
    {"QPlatformTheme", "Help", "Ayuda"},
    // File dialogs.
    {"QFileDialog", "Open", "Abrir"},
    {"QFileDialog", "Save As", "Guardar como"},
    {"QFileDialog", "Find Directory", "Buscar carpeta"},
    {"QFileDialog", "Look in:", "Buscar en:"},
    {"QFileDialog", "Back", "Atr\u00e1s"},
    {"QFileDialog", "Go back", "Volver a la carpeta anterior"},
    {"QFileDialog", "Forward", "Adelante"},
    {"QFileDialog", "Go forward", "Ir a la carpeta siguiente"},
    {"QFileDialog", "Parent Directory", "Carpeta superior"},
    {"QFileDialog", "Go to the parent directory", "Ir a la carpeta superior"},
    {"QFileDialog", "Create New Folder", "Crear carpeta"},
    {"QFileDialog", "Create a New Folder", "Crear una carpeta nueva"},
    {"QFileDialog", "List View", "Lista"},
    {"QFileDialog", "Change to list view mode", "Ver como lista"},
    {"QFileDialog", "Detail View", "Detalles"},
    {"QFileDialog", "Change to detail view mode", "Ver con detalles"},
    {"QFileDialog", "Sidebar", "Panel de lugares"},
    {"QFileDialog", "List of places and bookmarks", "Lugares y marcadores"},
    {"QFileDialog", "Files", "Archivos"},
    {"QFileDialog", "Files of type:", "Tipo de archivos:"},
    {"QFileDialog", "File &name:", "&Nombre de archivo:"},
    {"QFileDialog", "Directories", "Carpetas"},
    {"QFileDialog", "Directory:", "Carpeta:"},
    {"QFileDialog", "&Open", "&Abrir"},
    {"QFileDialog", "&Save", "&Guardar"},
    {"QFileDialog", "&Choose", "&Elegir"},
    {"QFileDialog", "All Files (*)", "Todos los archivos (*)"},
    {"QFileDialog", "Show ", "Mostrar "},
    {"QFileDialog", "&Rename", "Cambiar &nombre"},
    {"QFileDialog", "&Delete", "&Eliminar"},
    {"QFileDialog", "Show &hidden files", "Mostrar archivos &ocultos"},
    {"QFileDialog", "&New Folder", "&Nueva carpeta"},
    {"QFileDialog", "New Folder", "Nueva carpeta"},
    {"QFileDialog", "Recent Places", "Lugares recientes"},
    {"QFileDialog", "%1 already exists.\nDo you want to replace it?", "%1 ya existe.\n\u00bfDesea reemplazarlo?"},
    {"QFileDialog", "%1\nFile not found.\nPlease verify the correct file name was given.",
     "%1\nNo se encontr\u00f3 el archivo.\nVerifique que el nombre sea correcto."},
    {"QFileDialog", "%1\nDirectory not found.\nPlease verify the correct directory name was given.",
     "%1\nNo se encontr\u00f3 la carpeta.\nVerifique que el nombre sea correcto."},
    {"QFileDialog", "'%1' is write protected.\nDo you want to delete it anyway?",
     "'%1' est\u00e1 protegido contra escritura.\n\u00bfDesea eliminarlo de todos modos?"},
    {"QFileDialog", "Are you sure you want to delete '%1'?", "\u00bfEst\u00e1 seguro de que desea eliminar '%1'?"},
    {"QFileDialog", "Could not delete directory.", "No se pudo eliminar la carpeta."},
    {"QFileSystemModel", "Name", "Nombre"},
    {"QFileSystemModel", "Size", "Tama\u00f1o"},
    {"QFileSystemModel", "Type", "Tipo"},
    {"QFileSystemModel", "Date Modified", "Fecha de modificaci\u00f3n"},
    {"QFileSystemModel", "Computer", "Equipo"},
    {"QFileSystemModel", "My Computer", "Equipo"},
    {"QAbstractFileIconProvider", "Drive", "Unidad"},
    {"QAbstractFileIconProvider", "Folder", "Carpeta"},
    {"QAbstractFileIconProvider", "File Folder", "Carpeta"},
    {"QAbstractFileIconProvider", "File", "Archivo"},
    {"QAbstractFileIconProvider", "%1 File", "Archivo %1"},
    {"QAbstractFileIconProvider", "Unknown", "Desconocido"},
    // Context menus of text boxes and spin boxes.
    {"QLineEdit", "&Undo", "&Deshacer"},
    {"QLineEdit", "&Redo", "&Rehacer"},
    {"QLineEdit", "Cu&t", "Cor&tar"},
    {"QLineEdit", "&Copy", "&Copiar"},
    {"QLineEdit", "&Paste", "&Pegar"},
    {"QLineEdit", "Delete", "Eliminar"},
    {"QLineEdit", "Select All", "Seleccionar todo"},
    {"QWidgetTextControl", "&Undo", "&Deshacer"},
    {"QWidgetTextControl", "&Redo", "&Rehacer"},
    {"QWidgetTextControl", "Cu&t", "Cor&tar"},
    {"QWidgetTextControl", "&Copy", "&Copiar"},
    {"QWidgetTextControl", "Copy &Link Location", "Copiar la &direcci\u00f3n del v\u00ednculo"},
    {"QWidgetTextControl", "&Paste", "&Pegar"},
    {"QWidgetTextControl", "Delete", "Eliminar"},
    {"QWidgetTextControl", "Select All", "Seleccionar todo"},
    {"QAbstractSpinBox", "&Select All", "&Seleccionar todo"},
    {"QAbstractSpinBox", "&Step up", "&Aumentar"},
    {"QAbstractSpinBox", "Step &down", "&Disminuir"},
    {"QUnicodeControlCharacterMenu", "Insert Unicode control character", "Insertar car\u00e1cter de control Unicode"},
    // Context menu of scroll bars.
    {"QScrollBar", "Scroll here", "Desplazar hasta aqu\u00ed"},
    {"QScrollBar", "Left edge", "Borde izquierdo"},
    {"QScrollBar", "Top", "Principio"},
    {"QScrollBar", "Right edge", "Borde derecho"},
    {"QScrollBar", "Bottom", "Final"},
    {"QScrollBar", "Page left", "P\u00e1gina a la izquierda"},
    {"QScrollBar", "Page up", "P\u00e1gina arriba"},
    {"QScrollBar", "Page right", "P\u00e1gina a la derecha"},
    {"QScrollBar", "Page down", "P\u00e1gina abajo"},
    {"QScrollBar", "Scroll left", "Desplazar a la izquierda"},
    {"QScrollBar", "Scroll up", "Desplazar hacia arriba"},
    {"QScrollBar", "Scroll right", "Desplazar a la derecha"},
    {"QScrollBar", "Scroll down", "Desplazar hacia abajo"},
};

// Joins context and text with the 0x1f separator byte, so ("A", "BC") and ("AB", "C") give
// different keys. Likewise, "QFileDialog" + 0x1f + "Open" is a different key from "QPlatformTheme"
// + 0x1f + "Open".
QByteArray clave(const char* contexto, const char* texto)
{
    return QByteArray(contexto) + '\x1f' + QByteArray(texto);
}

const QHash<QByteArray, QString>& tabla()
{
    // Built by the lambda on the first call. A function-local static is initialised once even when
    // several threads reach it together, and every later call returns the same hash.
    static const QHash<QByteArray, QString> t = [] {
        QHash<QByteArray, QString> h;
        // A later row with the same context and text replaces an earlier one. Texts shared by
        // several classes, such as "&Copy", are listed once per context because a key never
        // matches across contexts.
        for (const Texto& x : kTextos)
            h.insert(clave(x.contexto, x.original), QString::fromUtf8(x.espanol));
        return h;
    }();
    // Returned by reference: the hash lives until the program ends.
    return t;
}

} // namespace

// Only the context and source text take part in the lookup. The third and fourth arguments are
// ignored, so a text gets the same Spanish whatever is passed in them.
QString TextosEstandar::translate(const char* contexto, const char* texto, const char*, int) const
{
    // A null context or text gets the empty result without building a key.
    if (!contexto || !texto)
        return QString();
    // value returns an empty QString for a pair not in the table. ("QFileDialog", "Save As") gives
    // "Guardar como", while ("QFileDialog", "Save as") gives empty, since keys compare byte for
    // byte.
    return tabla().value(clave(contexto, texto));
}

} // namespace ui
