/*
 * A rounded button that keeps its filter row and is named "Button".
 */
#include <tessera/filterbtn.h>

namespace tessera {

TFilterBtn::TFilterBtn(TFilterRow *row, QWidget *parent)
    : TOxRndBtn(parent)
    , Row(row)
{
    setObjectName(QStringLiteral("Button"));
}

} // namespace tessera
