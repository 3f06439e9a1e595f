/*
 * Builds a `Form1` over a fake drive catalog holding only "/", with the check box named Check2 set
 * on.
 */
#include "tests/window/dragout/RealWindow.h"

#include "tests/fakes/FakeDriveCatalog.h"
#include "window/controls/CheckBox.h"

namespace brimline {

std::unique_ptr<Form1> realWindow() {
    auto drives = std::make_shared<testkit::FakeDriveCatalog>();
    drives->addDrive("/");
    auto window = std::make_unique<Form1>(drives);
    window->findChild<CheckBox*>(QStringLiteral("Check2"))->setValue(CheckState::On);
    return window;
}

} // namespace brimline
