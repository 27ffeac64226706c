#pragma once
// A screen's controls, position and size kept per user in TA_CONFIG_FORM and
// restored the next time it is shown. A prefix keeps several independent sets;
// a prefix holding "@" makes the set common to every user.
//
// Kinds saved (the kind word is stored in TIPOOBJETO): "TextBox" (line edits:
// their text), "CheckBox" (0, 1 or 2), "OptionButton" (radio buttons: "True" or
// "False"), "ComboBox" (the selected index), "ListBox" (list widgets: entries and
// selection, only on request; never restored), "ListView" (tree widgets: column
// widths and positions) and "CvDbGrid" (EstadoCvDbGrid: page size, selected
// fields, column widths). DATAFIELD is the control's "DataField" property; for
// members of a check-box or radio-button array, their "Index".
#include "platform/runtime/Variant.h"
#include <QString>

class QWidget;

namespace ModGlobal {

// Clears the screen's earlier rows (only those of `filtro` when one is given) and
// writes one row per saved property, all in one transaction: on any failure
// nothing changes. With an empty prefix the screen's Top, Left, Width and Height
// follow. `filtro` keeps only rows whose kind or control name equals it.
void GrabarConfigForm(QWidget* formulario, const QString& prefijo = QString(), const QString& filtro = QString(),
                      const Variant& incluirListas = Variant(false));

// Restores what was saved (only the control named `filtro` when one is given; the
// screen's position, and its size when it can be resized, whenever the prefix is
// empty). A window put back is kept whole on the screen it opens on (moved, and
// shrunk only where it is larger than that screen): it may have been left on a
// larger screen of another workstation. A control that cannot be restored is
// left as it is. Restoring a check box or radio button emits its toggled signal,
// not clicked.
void LeerConfigForm(QWidget* formulario, const QString& prefijo = QString(), const QString& filtro = QString());

// Called first by LeerConfigForm; screens have nothing to prepare.
void PrepararConfigForm(QWidget* formulario, const QString& prefijo);

} // namespace ModGlobal
