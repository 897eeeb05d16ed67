#pragma once

#include <tessera/oxrndbtn.h>

namespace tessera {

class TFilterRow;

// The numbered button in front of a row of the query panel; it knows its row
// so that the panel can tell, from the clicked button alone, which row its
// menu commands apply to.
class TFilterBtn : public TOxRndBtn
{
    Q_OBJECT

public:
    explicit TFilterBtn(TFilterRow *row, QWidget *parent = nullptr);

    TFilterRow *Row = nullptr; // Not owned: the row owns the button.
};

} // namespace tessera
