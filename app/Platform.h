#pragma once

// What differs between the desktops the viewer runs on. One implementation per platform, chosen by the build.

#include <QString>

class QWidget;

namespace Platform {

// Before the application object exists: settles what Qt would otherwise pick up from a broken or unusual
// desktop (which window system to use, a session bus that never answers, a missing runtime folder).
void prepare();

// The one line to print when the window system cannot be reached.
QString windowSystemUnavailable();

// Once the window exists, before it is shown: what it may ask of the window manager.
void decorate(QWidget& window);

} // namespace Platform
