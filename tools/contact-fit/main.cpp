// Refuses a contact address that would stand out of the contact page's panel. The build runs it before it builds
// the viewer (cmake/ContactAddressCheck.cmake): Label15 keeps its right edge and grows to the left, so a long address
// would run over the frame and off the window. Measured as the window sets it: the embedded faces, Label15's font and
// box, offscreen.
//
//   zorvane-contact-fit             the address the contact page carries
//   zorvane-contact-fit ADDRESS...  these addresses
//
// Exits 0 when every address fits, 1 when one does not, 2 when the page is not as expected.

#include "FontIsolation.h"
#include "FramePicture.h"
#include "PageDescription.h"
#include "Resources.h"
#include "TLabel.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstring>

namespace {

constexpr const char* kPage = "AdvOfficePage5";
constexpr const char* kAddress = "Label15";
constexpr const char* kFrame = "Image9";

const PageDesc* findPage(const char* name)
{
    for (const PageDesc& page : helpPages())
        if (std::strcmp(page.name, name) == 0)
            return &page;
    return nullptr;
}

const ControlDesc* findControl(const PageDesc& page, const char* name)
{
    for (const ControlDesc& control : page.children)
        if (std::strcmp(control.name, name) == 0)
            return &control;
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    // A build tool: never needs a display, and measures with the viewer's faces only.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt asks for a runtime folder, which a build's environment need not have.
    const QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    Platform::isolateFonts();
    QApplication app(argc, argv);
    Resources::registerFonts();
    QTextStream out(stdout), err(stderr);

    const PageDesc* page = findPage(kPage);
    const ControlDesc* label = page ? findControl(*page, kAddress) : nullptr;
    const ControlDesc* frame = page ? findControl(*page, kFrame) : nullptr;
    if (!label || !frame || label->lines.size() != 1) {
        err << "zorvane-contact-fit: no " << kAddress << " and " << kFrame << " on " << kPage << '\n';
        return 2;
    }

    QStringList addresses = app.arguments().mid(1);
    if (addresses.isEmpty())
        addresses << QStringView(label->lines.front()).toString();

    // Page columns: the panel starts where the frame picture's panel lands; the label's right edge stays put.
    const int panelLeft = frame->box.left() + FramePicture::panel.left();
    const int keptRight = label->box.left() + label->box.width();
    const int available = keptRight - panelLeft;
    const QFontInfo face(makeFont(label->font));
    const QString fontName = QStringLiteral("%1, %2 px%3")
                                 .arg(face.family())
                                 .arg(label->font.pixelSize)
                                 .arg(label->font.bold ? QStringLiteral(", bold") : QString());

    int refused = 0;
    for (const QString& address : addresses) {
        const TLabel block(nullptr, QLatin1String(kAddress), label->box, label->font, label->mode, address);
        const int width = block.boundsRect().width();
        if (width <= available) {
            out << "contact address \"" << address << "\" fits the contact page: " << width << " of " << available
                << " px\n";
            continue;
        }
        ++refused;
        err << "The contact address does not fit the contact page's panel:\n"
            << "  address:   " << address << '\n'
            << "  width:     " << width << " px in " << kAddress << "'s font (" << fontName << ")\n"
            << "  available: " << available << " px, from " << kAddress << "'s right edge (page column "
            << keptRight - 1 << ") to the panel's left edge (page column " << panelLeft << ")\n"
            << "Choose a shorter one: -DZORVANE_CONTACT_ADDRESS=...\n";
    }
    return refused ? 1 : 0;
}
