#pragma once

class QObject;
class QString;

namespace tessera {

// Makes Qt's accessibility describe the rounded button and the drop-down
// label as what they are (a button, a drop-down) with a press action,
// instead of a plain widget and a static text. Safe to call more than once.
void InstallControlsAccessibility();

// Tells assistive technology that the control's caption, and with it its
// name and value, changed. Does nothing while no assistive tool listens.
void AnnounceCaptionChange(QObject *control, const QString &caption);

} // namespace tessera
