#pragma once

#include <tessera/oxrndbtn.h>

namespace tessera {

class TFilterRow;

/// The numbered button in front of a row of the query panel; it knows its row
/// so that the panel can tell, from the clicked button alone, which row its
/// menu commands apply to. The panel creates and owns it with the row's other
/// controls and destroys it before the row goes; applications do not create
/// one. Its objectName is "Button".
class TFilterBtn : public TOxRndBtn
{
    Q_OBJECT

public:
    /// A button for the row, a child of parent.
    explicit TFilterBtn(TFilterRow *row, QWidget *parent = nullptr);

    /// The row the button stands for. Not owned: the row is owned by its
    /// bracket (or the model, for the root) and outlives the button.
    TFilterRow *Row = nullptr;
};

} // namespace tessera
