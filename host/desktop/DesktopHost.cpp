/*
 * Gives the host bridge a DesktopTransport, passing ownership along with it.
 */
#include "host/desktop/DesktopHost.h"

#include <memory>

#include "game/app/JNIConnector.h"
#include "host/desktop/DesktopTransport.h"

void installDesktopHost() { JNIConnector::getInstance()->setTransport(std::make_unique<DesktopTransport>()); }
