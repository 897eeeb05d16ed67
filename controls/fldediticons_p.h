#pragma once

#include <QIcon>

namespace tessera {

// The result fields editor's buttons: a column with a plus (create), with a
// cross (delete), and arrows beside growing bars (sorting). Drawn by the
// toolkit itself, so they look the same under every style.
QIcon MakeFieldIcon();
QIcon DeleteFieldIcon();
QIcon SortFieldIcon();

} // namespace tessera
