/*
 * Makes autoreleased touch listeners; whoever keeps one must retain it.
 */
#include "engine/input/TouchListener.h"

namespace engine {

TouchListener* TouchListener::create() {
    TouchListener* listener = new TouchListener();
    listener->autorelease();
    return listener;
}

}  // namespace engine
